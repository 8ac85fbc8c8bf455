// Reading input, the same for every host: keys and mouse events as they
// came, a run of characters the code page lacks refused aloud once, and
// the flush of what was typed ahead, which spares what came with an Esc.
#include "platform/host.h"

#include <utility>

namespace platform {

UserInput Host::readInput() {
  bool refused = false;
  UserInput input = pendingInput();
  for (; input.refused; input = pendingInput()) refused = true;
  if (refused && !refusalTones_.empty()) playTones(refusalTones_, false);
  if (isKey(input.key, kEscKey)) lastEscMs_ = lastArrivalMs();
  // A key (a click, a refused character) ends a standing notice's hold.
  if (refused || !input.none()) console_.endNotice();
  return input;
}

void Host::flushKeyboard(FlushKeeps keeps) {
  const std::optional<int64_t> esc = std::exchange(lastEscMs_, std::nullopt);
  const bool keep = esc && keeps == FlushKeeps::WhatCameWithEsc;
  dropPendingInput(keep ? std::optional<int64_t>(*esc + escDelayMs_) : std::nullopt);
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
