// Reading PAUSE's key with the menu's own key decoder, which knows where
// a key's bytes end and which mouse button is held.
#include "qlr/pause_key.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/keys/key_decoder.h"
#include "platform/keys/mouse_drain.h"

namespace qlr {
namespace {

int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// A byte if one comes within waitMs (-1: however long it takes); nothing
// at the end of the terminal or on an error.
std::optional<char> byteWithin(int fd, int waitMs) {
  pollfd ready{fd, POLLIN, 0};
  int polled = 0;
  while ((polled = ::poll(&ready, 1, waitMs)) < 0 && errno == EINTR) {
  }
  if (polled <= 0) return std::nullopt;
  char byte = 0;
  ssize_t got = 0;
  while ((got = ::read(fd, &byte, 1)) < 0 && errno == EINTR) {
  }
  if (got != 1) return std::nullopt;
  return byte;
}

size_t bytesWaiting(int fd) {
  int count = 0;
  return ::ioctl(fd, FIONREAD, &count) == 0 && count > 0 ? static_cast<size_t>(count) : 0;
}

// The rest of a key begun: bytes that come within the Esc delay of the
// last one (without a delay of its own, a sequence's rest comes at once).
void readRestOfKey(int fd, platform::KeyDecoder& decoder, int escDelayMs) {
  while (!decoder.idle() && decoder.take(nowMs()).empty()) {
    const int64_t until = decoder.deadline().value_or(nowMs() + escDelayMs);
    const int waitMs = static_cast<int>(std::max<int64_t>(until - nowMs(), 0));
    const std::optional<char> byte = byteWithin(fd, waitMs);
    if (!byte) return;
    decoder.feed(std::string(1, *byte), nowMs());
  }
}

}  // namespace

bool readPauseKey(int fd, bool mouse) {
  const int escDelayMs = platform::escDelayFrom(std::getenv("ESCDELAY"));
  platform::KeyDecoder decoder(platform::builtinKeyTable(), escDelayMs);
  const std::optional<char> first = byteWithin(fd, -1);
  if (!first) return false;
  decoder.feed(std::string(1, *first), nowMs());
  readRestOfKey(fd, decoder, escDelayMs);
  if (mouse && ::tcgetpgrp(fd) == ::getpgrp()) {
    const platform::DrainSource source{[fd](int waitMs) { return byteWithin(fd, waitMs); },
                                       [fd] { return bytesWaiting(fd); }, nowMs};
    platform::drainMouseReports(decoder, source, decoder.lastWasMouseReport());
  }
  return true;
}

}  // namespace qlr
