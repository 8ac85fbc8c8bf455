// Readable names for key texts, for logs and test failures: "Ctrl+Left"
// rather than NUL and 0x73.
#include <array>
#include <cstdio>

#include "platform/key_decoder.h"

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
      {{59, ""}, {84, "Shift+"}, {94, "Ctrl+"}, {104, "Alt+"}}};
  for (const Group& group : groups)
    if (scanCode >= group.first && scanCode < group.first + 10)
      return group.prefix + ("F" + std::to_string(scanCode - group.first + 1));
  return {};
}

std::string extendedName(int scanCode) {
  switch (scanCode) {
    case 71: return "Home";
    case 72: return "Up";
    case 73: return "PgUp";
    case 75: return "Left";
    case 77: return "Right";
    case 79: return "End";
    case 80: return "Down";
    case 81: return "PgDn";
    case 82: return "Ins";
    case 83: return "Del";
    case 115: return "Ctrl+Left";
    case 116: return "Ctrl+Right";
    default: break;
  }
  std::string name = functionKeyName(scanCode);
  return name.empty() ? "Ext+" + std::to_string(scanCode) : name;
}

std::string characterName(uint8_t code) {
  switch (code) {
    case 8: return "Backspace";
    case 9: return "Tab";
    case 13: return "Enter";
    case 27: return "Esc";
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
  if (keyText.size() == 2 && keyText[0] == '\0')
    return extendedName(static_cast<uint8_t>(keyText[1]));
  // Not a key text at all: show its bytes.
  std::string name = "?";
  for (char byte : keyText) name += hexByte(static_cast<uint8_t>(byte));
  return name;
}

}  // namespace platform
