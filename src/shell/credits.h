// The credits box shown beside the first main menu of a run.
#pragma once

#include "edition/edition.h"
#include "platform/console.h"

namespace shell {

// The box where the edition's columns put its heading and shadow edge.
void showCredits(platform::Console& console, const edition::CreditsColumns& columns);

// The maker's lines, shown in the credits box and on the quit screen.
inline constexpr const char* kMakerNameLine = "The QUILL developers";
inline constexpr const char* kMakerTownLine = "Quill Lane 1, Inkwell";
inline constexpr const char* kMakerTelephoneLine = "Tel. 555-0100";

}  // namespace shell
