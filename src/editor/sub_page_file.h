// The sub-page file of a new page link: created when missing, with a small
// window saying whether the page was opened new or already existed.
#pragma once

#include <string>

#include "platform/host.h"
#include "store/page_store.h"

namespace editor {

// page.pageExtension names the sub-page; savedExtension is what it is set
// back to afterwards. Waits for no key.
void openSubPageFile(platform::Host& host, store::PageState& page,
                     const std::string& savedExtension);

}  // namespace editor
