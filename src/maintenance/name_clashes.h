// Names are matched without regard to case, so a drive may hold a page
// twice (QUILL.002 beside a stale quill.002): a change would read one file
// and replace the other. Such a drive takes no change until its owner
// keeps one file; browsing goes on, on the name that matches exactly.
#pragma once

#include <string>

#include "platform/files.h"

namespace maintenance {

// The refusal when a name that a change reads or writes (a page, the
// parking name, the Move's intent) stands for more than one file in
// \QUILL: "QUILL.002 and quill.002 are the same page: keep one"; empty
// when every such name is one file.
std::string nameClash(platform::Files& files);

}  // namespace maintenance
