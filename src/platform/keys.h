// The key texts the menu reads: character codes and the PC scan codes of
// the extended keys (an extended key is NUL followed by its scan code).
#pragma once

#include <string>

namespace platform {

inline constexpr char kEnterKey = 13;
inline constexpr char kEscKey = 27;
inline constexpr char kBackspaceKey = 8;
inline constexpr char kTabKey = 9;

enum ScanCode : int {
  kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79, kDown = 80,
  kPgDn = 81, kIns = 82, kDel = 83, kF1 = 59, kShiftF1 = 84, kCtrlF1 = 94, kAltF1 = 104,
  kCtrlLeft = 115, kCtrlRight = 116,
};

inline bool isExtended(const std::string& key) { return key.size() == 2 && key[0] == '\0'; }

}  // namespace platform
