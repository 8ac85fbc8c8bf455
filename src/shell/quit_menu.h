// Quit: the exit batch that ends the start cycle, a short credits screen,
// and the end of the program.
#pragma once

#include "platform/host.h"

namespace shell {

inline constexpr const char* kBatchFile = "\\QUILL\\QUILL.BAT";
inline constexpr const char* kExitBatch = "ECHO OFF\r\nCD\\\r\n";

// Writes the exit batch, shows the credits until the next second and ends
// the program with status 0. Does not return. The caller holds the launch
// lock.
[[noreturn]] void quitMenu(platform::Host& host);

}  // namespace shell
