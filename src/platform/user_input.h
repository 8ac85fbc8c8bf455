// One thing the user did, as the key decoder gives it and the hosts queue
// it: a key text, a mouse event, or a character typed that the code page
// does not hold.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/mouse.h"

namespace platform {

struct UserInput {
  std::string key;                  // empty for a mouse event
  std::optional<MouseEvent> mouse;  // set for a mouse event
  bool refused = false;             // a character outside the code page

  static UserInput ofKey(std::string key) { return {std::move(key), std::nullopt}; }
  static UserInput ofMouse(const MouseEvent& event) { return {"", event}; }
  static UserInput refusedCharacter() { return {"", std::nullopt, true}; }
  // None of them: nothing was pending.
  bool none() const { return key.empty() && !mouse && !refused; }
  bool operator==(const UserInput&) const = default;
};

}  // namespace platform
