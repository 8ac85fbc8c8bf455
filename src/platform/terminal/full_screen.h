// The sequences that enter and leave full-screen mode: the alternate
// screen, the keypad mode from terminfo when given, the line-drawing set
// made ready where it needs that, the cursor hidden and shown again. The
// menu's terminal writes them, also from its crash handler, and qlr writes
// the leaving one after a menu that could not.
#pragma once

#include <string>

namespace platform {

inline std::string enterFullScreen(const std::string& keypadOn, const std::string& charsetOn = "") {
  return "\x1b[?1049h" + keypadOn + charsetOn + "\x1b[?25l";
}

// The character set is put back last, so that it holds on the ordinary
// screen also where the terminal has no alternate one.
inline std::string leaveFullScreen(const std::string& keypadOff, const std::string& charsetOff = "") {
  return "\x1b[0m\x1b[?25h\x1b[0 q" + keypadOff + "\x1b[?1049l" + charsetOff;
}

}  // namespace platform
