// Reading keys, the same for every host: a mouse event is turned into the
// keys of the wait that reads it, and those are handed out before anything
// that came after the event; a run of characters the code page lacks is
// refused aloud once.
#include "platform/host.h"

namespace platform {

std::string Host::readKey(const MouseMap& mouse) {
  bool refused = false;
  const auto refuseOnce = [&] {
    if (refused && !refusalTones_.empty()) playTones(refusalTones_, false);
  };
  while (mouseKeys_.empty()) {
    UserInput input = readInput();
    if (input.refused) {
      refused = true;
      continue;
    }
    refuseOnce();
    if (!input.mouse) return std::move(input.key);
    refused = false;
    for (std::string& key : keysForMouse(*input.mouse, mouse)) mouseKeys_.push_back(std::move(key));
  }
  std::string key = std::move(mouseKeys_.front());
  mouseKeys_.pop_front();
  return key;
}

std::string Host::nextKey(const MouseMap& mouse) {
  for (std::string key = readKey(mouse);; key = readKey(mouse)) {
    if (!key.empty()) return key;
    waitForKey(kKeyWaitMs);
  }
}

}  // namespace platform
