// The sub-page file of a new page link: created when missing, with a small
// window saying whether the page was opened new or already existed.
#pragma once

#include <string>

#include "platform/host.h"

namespace editor {

// The sub-page of that extension ("003"). Waits for no key.
void openSubPageFile(platform::Host& host, const std::string& extension);

}  // namespace editor
