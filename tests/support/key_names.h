// Key texts by name for tables of expected keys and for failure output:
// several keys (or mouse events) in a row as their names, one blank between.
#pragma once

#include <string>
#include <vector>

#include "platform/keys/key_decoder.h"
#include "platform/user_input.h"

namespace test_support {

// "Up Ctrl+Left a", as platform::keyName names each key.
inline std::string keyNames(const std::vector<std::string>& keys) {
  std::string names;
  for (const auto& key : keys) names += (names.empty() ? "" : " ") + platform::keyName(key);
  return names;
}

// "Left click at 6,11 Enter", as platform::inputName names each.
inline std::string keyNames(const std::vector<platform::UserInput>& inputs) {
  std::string names;
  for (const auto& input : inputs) names += (names.empty() ? "" : " ") + platform::inputName(input);
  return names;
}

}  // namespace test_support
