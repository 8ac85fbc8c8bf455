// The drain before mouse reports are turned off, in two steps: the bytes
// that are due (a release, the rest of a report), then the reports that
// follow a report at once.
#include "platform/keys/mouse_drain.h"

#include <algorithm>
#include <string>

namespace platform {
namespace {

// Feeds one byte that came within waitMs, or lets the decoder's delay
// pass; keeps the keys that came of it and drops the mouse events. True
// when a byte came.
bool readOne(KeyDecoder& decoder, const DrainSource& source, int waitMs,
             std::vector<UserInput>& keys) {
  const std::optional<char> byte = source.nextByte(std::max(waitMs, 0));
  if (byte) decoder.feed(std::string(1, *byte), source.nowMs());
  for (UserInput& input : decoder.take(source.nowMs()))
    if (!input.mouse) keys.push_back(std::move(input));
  return byte.has_value();
}

// The release of a press taken, and the rest of what the decoder holds,
// until end or until no byte comes (a wait cut short by a signal or a
// terminal gone ends the drain too). True when the last thing read was a
// report.
bool readWhatIsDue(KeyDecoder& decoder, const DrainSource& source, int64_t end, bool report,
                   std::vector<UserInput>& keys) {
  while ((decoder.buttonHeld() || !decoder.idle()) && keys.empty()) {
    const int64_t now = source.nowMs();
    if (now >= end) break;
    const int64_t until = std::min(end, decoder.deadline().value_or(end));
    if (!readOne(decoder, source, static_cast<int>(until - now), keys)) break;
    if (decoder.idle()) report = keys.empty();
  }
  return report && keys.empty();
}

// The first byte of what is waiting and the rest of its unit: true when
// that was a report (or a press, whose release is then due).
bool readWaitingReport(KeyDecoder& decoder, const DrainSource& source,
                       std::vector<UserInput>& keys) {
  if (!readOne(decoder, source, 0, keys)) return false;
  while (!decoder.idle() && keys.empty())
    if (!readOne(decoder, source, kDefaultEscDelayMs, keys)) break;
  return keys.empty() && decoder.idle();
}

}  // namespace

// One bound for the whole drain, however many presses it meets.
std::vector<UserInput> drainMouseReports(KeyDecoder& decoder, const DrainSource& source,
                                         bool afterReport) {
  const int64_t end = source.nowMs() + kReleaseWaitMs;
  std::vector<UserInput> keys;
  bool report = afterReport;
  do {
    report = readWhatIsDue(decoder, source, end, report, keys);
  } while (report && source.waiting() >= kShortestMouseReport &&
           readWaitingReport(decoder, source, keys));
  return keys;
}

}  // namespace platform
