// Scripts of keys and mouse events in one list, for the tests of what each
// wait makes of the mouse: key("\r"), click(6, 19), click(6, 19, Right),
// wheel(Down) played into a scripted host in order.
#pragma once

#include <string>
#include <vector>

#include "platform/scripted/scripted_host.h"
#include "platform/user_input.h"
#include "support/key_names.h"

namespace test_support {

inline platform::UserInput key(std::string text) { return platform::UserInput::ofKey(std::move(text)); }

inline platform::UserInput click(int row, int column,
                                 platform::MouseButton button = platform::MouseButton::Left) {
  return platform::UserInput::ofMouse({button, row, column});
}

// A wheel step where the pointer is; most waits do not look where.
inline platform::UserInput wheel(platform::MouseButton button, int row = 1, int column = 1) {
  return click(row, column, button);
}

inline void play(platform::ScriptedHost& host, const std::vector<platform::UserInput>& script) {
  for (const platform::UserInput& input : script) {
    if (input.mouse) host.mouse(input.mouse->button, input.mouse->row, input.mouse->column);
    else host.key(input.key);
  }
}

// The script's steps by name, for failure output.
inline std::string scriptNames(const std::vector<platform::UserInput>& script) {
  std::string names;
  for (const auto& input : script) names += (names.empty() ? "" : ", ") + inputName(input);
  return names;
}

}  // namespace test_support
