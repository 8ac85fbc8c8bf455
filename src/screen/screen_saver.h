// The screen saver: a blank screen with one moving line until a key.
#pragma once

#include "platform/host.h"

namespace screen {

inline constexpr const char* kSaverMessage = "Press any key to continue!";
// How long the message stays in one place: the span of the saver's 4999
// keyboard polls, fixed in time so the saver sleeps instead of spinning.
inline constexpr int kSaverMoveMs = 5000;

// Returns when a key was pressed; the key is consumed.
void screenSaver(platform::Host& host);

}  // namespace screen
