// The credits box shown beside the first main menu of a run.
#pragma once

#include "platform/console.h"

namespace shell {

void showCredits(platform::Console& console);

// The maker's lines, shown in the credits box and on the quit screen.
inline constexpr const char* kMakerNameLine = "The QUILL developers";
inline constexpr const char* kMakerTownLine = "Quill Lane 1, Inkwell";
inline constexpr const char* kMakerTelephoneLine = "Tel. 555-0100";

}  // namespace shell
