// Readable names for key texts, for logs and test failures: "Ctrl+Left"
// rather than NUL and 0x73; mouse events by what they are and where.
#include <array>
#include <cstdio>

#include "platform/keys.h"
#include "platform/user_input.h"

namespace platform {
namespace {

std::string hexByte(uint8_t byte) {
  std::array<char, 8> text{};
  std::snprintf(text.data(), text.size(), "\\x%02X", static_cast<unsigned>(byte));
  return text.data();
}

// F1 to F10 and their Shift, Ctrl and Alt forms; empty for other codes.
std::string functionKeyName(int scanCode) {
  struct Group {
    int first;
    const char* prefix;
  };
  constexpr std::array<Group, 4> groups = {
      {{kF1, ""}, {kShiftF1, "Shift+"}, {kCtrlF1, "Ctrl+"}, {kAltF1, "Alt+"}}};
  for (const Group& group : groups)
    if (scanCode >= group.first && scanCode < group.first + 10)
      return group.prefix + ("F" + std::to_string(scanCode - group.first + 1));
  return {};
}

std::string extendedName(int scanCode) {
  switch (scanCode) {
    case kHome: return "Home";
    case kUp: return "Up";
    case kPgUp: return "PgUp";
    case kLeft: return "Left";
    case kRight: return "Right";
    case kEnd: return "End";
    case kDown: return "Down";
    case kPgDn: return "PgDn";
    case kIns: return "Ins";
    case kDel: return "Del";
    case kCtrlLeft: return "Ctrl+Left";
    case kCtrlRight: return "Ctrl+Right";
    default: break;
  }
  std::string name = functionKeyName(scanCode);
  return name.empty() ? "Ext+" + std::to_string(scanCode) : name;
}

std::string characterName(uint8_t code) {
  switch (code) {
    case kBackspaceKey: return "Backspace";
    case kTabKey: return "Tab";
    case kEnterKey: return "Enter";
    case kEscKey: return "Esc";
    case 32: return "Space";
    default: break;
  }
  if (code >= 1 && code <= 26) return std::string("Ctrl+") + static_cast<char>('A' + code - 1);
  if (code > 32 && code < 127) return std::string(1, static_cast<char>(code));
  return hexByte(code);
}

}  // namespace

std::string keyName(std::string_view keyText) {
  if (keyText.size() == 1) return characterName(static_cast<uint8_t>(keyText[0]));
  if (isExtended(keyText)) return extendedName(scanCodeOf(keyText));
  // Not a key text at all: show its bytes.
  std::string name = "?";
  for (char byte : keyText) name += hexByte(static_cast<uint8_t>(byte));
  return name;
}

std::string inputName(const UserInput& input) {
  if (input.refused) return "Refused";
  return input.mouse ? mouseEventName(*input.mouse) : keyName(input.key);
}

}  // namespace platform
