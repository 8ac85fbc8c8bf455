// Reading input, the same for every host: keys and mouse events as they
// came, and a run of characters the code page lacks refused aloud once.
#include "platform/host.h"

namespace platform {

UserInput Host::readInput() {
  bool refused = false;
  UserInput input = pendingInput();
  for (; input.refused; input = pendingInput()) refused = true;
  if (refused && !refusalTones_.empty()) playTones(refusalTones_, false);
  // A key (a click, a refused character) ends a standing notice's hold.
  if (refused || !input.none()) console_.endNotice();
  return input;
}

UserInput Host::nextInput() {
  for (UserInput input = readInput();; input = readInput()) {
    if (!input.none()) return input;
    waitForKey(kKeyWaitMs);
  }
}

std::string Host::readKey() {
  for (UserInput input = readInput();; input = readInput())
    if (!input.mouse) return std::move(input.key);
}

std::string Host::nextKey() {
  for (std::string key = readKey();; key = readKey()) {
    if (!key.empty()) return key;
    waitForKey(kKeyWaitMs);
  }
}

}  // namespace platform
