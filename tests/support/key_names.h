// Key texts and mouse events by name, for tables of expected keys and for
// failure output: "Ctrl+Left" rather than NUL and 0x73, "Left click at
// 6,11"; several in a row as their names, one blank between.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys.h"
#include "platform/mouse.h"
#include "platform/user_input.h"

namespace test_support {
namespace key_names {

inline std::string hexByte(uint8_t byte) {
  std::array<char, 8> text{};
  std::snprintf(text.data(), text.size(), "\\x%02X", static_cast<unsigned>(byte));
  return text.data();
}

// F1 to F10 and their Shift, Ctrl and Alt forms; empty for other codes.
inline std::string functionKeyName(int scanCode) {
  struct Group {
    int first;
    const char* prefix;
  };
  constexpr std::array<Group, 4> groups = {{{platform::kF1, ""},
                                            {platform::kShiftF1, "Shift+"},
                                            {platform::kCtrlF1, "Ctrl+"},
                                            {platform::kAltF1, "Alt+"}}};
  for (const Group& group : groups)
    if (scanCode >= group.first && scanCode < group.first + 10)
      return group.prefix + ("F" + std::to_string(scanCode - group.first + 1));
  return {};
}

inline std::string extendedName(int scanCode) {
  switch (scanCode) {
    case platform::kHome: return "Home";
    case platform::kUp: return "Up";
    case platform::kPgUp: return "PgUp";
    case platform::kLeft: return "Left";
    case platform::kRight: return "Right";
    case platform::kEnd: return "End";
    case platform::kDown: return "Down";
    case platform::kPgDn: return "PgDn";
    case platform::kIns: return "Ins";
    case platform::kDel: return "Del";
    case platform::kCtrlLeft: return "Ctrl+Left";
    case platform::kCtrlRight: return "Ctrl+Right";
    default: break;
  }
  std::string name = functionKeyName(scanCode);
  return name.empty() ? "Ext+" + std::to_string(scanCode) : name;
}

inline std::string characterName(uint8_t code) {
  switch (code) {
    case platform::kBackspaceKey: return "Backspace";
    case platform::kTabKey: return "Tab";
    case platform::kEnterKey: return "Enter";
    case platform::kEscKey: return "Esc";
    case 32: return "Space";
    default: break;
  }
  if (code >= 1 && code <= 26) return std::string("Ctrl+") + static_cast<char>('A' + code - 1);
  if (code > 32 && code < 127) return std::string(1, static_cast<char>(code));
  return hexByte(code);
}

}  // namespace key_names

// A readable name for a key text: "Ctrl+Left", "F1", "Enter", "A".
inline std::string keyName(std::string_view keyText) {
  using namespace key_names;
  if (keyText.size() == 1) return characterName(static_cast<uint8_t>(keyText[0]));
  if (platform::isExtended(keyText)) return extendedName(platform::scanCodeOf(keyText));
  // Not a key text at all: show its bytes.
  std::string name = "?";
  for (char byte : keyText) name += hexByte(static_cast<uint8_t>(byte));
  return name;
}

// A readable name for an event: "Left click at 6,11", "Wheel down at 1,1".
inline std::string mouseEventName(const platform::MouseEvent& event) {
  static constexpr const char* kNames[] = {"Left click", "Middle click", "Right click",
                                           "Wheel up", "Wheel down"};
  return std::string(kNames[static_cast<int>(event.button)]) + " at " + std::to_string(event.row) +
         "," + std::to_string(event.column);
}

// The key's name, the event's, or "Refused" for a character outside the
// code page.
inline std::string inputName(const platform::UserInput& input) {
  if (input.refused) return "Refused";
  return input.mouse ? mouseEventName(*input.mouse) : keyName(input.key);
}

// "Up Ctrl+Left a", as keyName names each key.
inline std::string keyNames(const std::vector<std::string>& keys) {
  std::string names;
  for (const auto& key : keys) names += (names.empty() ? "" : " ") + keyName(key);
  return names;
}

// "Left click at 6,11 Enter", as inputName names each.
inline std::string keyNames(const std::vector<platform::UserInput>& inputs) {
  std::string names;
  for (const auto& input : inputs) names += (names.empty() ? "" : " ") + inputName(input);
  return names;
}

}  // namespace test_support
