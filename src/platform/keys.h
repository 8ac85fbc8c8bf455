// The key texts the menu reads, in one vocabulary: character codes, the
// control keys the line editors take, and the PC scan codes of the
// extended keys (an extended key is NUL followed by its scan code).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr char kEnterKey = 13;
inline constexpr char kEscKey = 27;
inline constexpr char kBackspaceKey = 8;
inline constexpr char kTabKey = 9;
inline constexpr char kCtrlD = 4;   // the option line: delete to the end of the text
inline constexpr char kCtrlT = 20;  // the line editors: delete the word at the cursor
inline constexpr char kCtrlY = 25;  // the field editor: blank the whole field

// How long a lone Esc waits for the rest of a sequence, in milliseconds,
// unless ESCDELAY says otherwise.
inline constexpr int kDefaultEscDelayMs = 25;

enum ScanCode : int {
  kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79, kDown = 80,
  kPgDn = 81, kIns = 82, kDel = 83, kF1 = 59, kShiftF1 = 84, kCtrlF1 = 94, kAltF1 = 104,
  kCtrlLeft = 115, kCtrlRight = 116,
};

// True for the key text of an extended key.
inline bool isExtended(std::string_view key) { return key.size() == 2 && key[0] == '\0'; }
// The scan code of an extended key (0 to 255); call only when isExtended.
inline int scanCodeOf(std::string_view key) { return static_cast<unsigned char>(key[1]); }
// True for the one-byte key text of code.
inline bool isKey(std::string_view key, char code) { return key.size() == 1 && key[0] == code; }

// The key text of an extended key, by PC scan code.
inline std::string extendedKey(int scanCode) {
  return std::string{'\0', static_cast<char>(scanCode)};
}

// count presses of an extended key; none for a count below 1.
inline std::vector<std::string> repeatedKey(int count, int scanCode) {
  return std::vector<std::string>(static_cast<size_t>(count > 0 ? count : 0), extendedKey(scanCode));
}

}  // namespace platform
