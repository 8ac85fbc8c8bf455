// One thing the user did, as the key decoder gives it and the hosts queue
// it: a key text, or a mouse event.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/mouse.h"

namespace platform {

struct UserInput {
  std::string key;                  // empty for a mouse event
  std::optional<MouseEvent> mouse;  // set for a mouse event

  static UserInput ofKey(std::string key) { return {std::move(key), std::nullopt}; }
  static UserInput ofMouse(const MouseEvent& event) { return {"", event}; }
  // Neither: nothing was pending.
  bool none() const { return key.empty() && !mouse; }
  bool operator==(const UserInput&) const = default;
};

// A readable name: the key's name (keyName) or the event's (mouseEventName).
std::string inputName(const UserInput& input);

}  // namespace platform
