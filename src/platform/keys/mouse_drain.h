// What a program that asked the terminal for mouse reports reads before it
// turns them off, so that none is left for whoever reads the terminal
// next (a terminal may send the release of a press after the reports were
// turned off). A terminal's bytes cannot be looked at without being read,
// so the drain reads only where a report is due: the release of a press
// taken (and the rest of a report begun), waited for a bounded time; then,
// right after a report was taken, the reports that follow it at once, one
// by one, while a whole report's worth of bytes is waiting. Keys typed
// ahead stay in the terminal; a report behind one of them stays too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/keys/key_decoder.h"
#include "platform/user_input.h"

namespace platform {

// How long the release of a press that was taken is waited for.
inline constexpr int kReleaseWaitMs = 500;
// The shortest mouse report (the X10 form); the SGR form is longer.
inline constexpr size_t kShortestMouseReport = 6;

// The terminal as the drain reads it.
struct DrainSource {
  std::function<std::optional<char>(int waitMs)> nextByte;  // a byte if one comes in time
  std::function<size_t()> waiting;                          // bytes that can be read at once
  std::function<int64_t()> nowMs;
};

// Reads with decoder (the owner's own, which knows the press it took and
// the bytes it holds) what must go before the reports are turned off;
// afterReport: the last thing the owner read was a mouse report, and it
// has been reading up to now. Mouse events read are dropped; the key that
// ended the drain, when one had to be read, is returned.
std::vector<UserInput> drainMouseReports(KeyDecoder& decoder, const DrainSource& source,
                                         bool afterReport);

}  // namespace platform
