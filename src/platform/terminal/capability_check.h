// The terminal's answers to the probe sent after the first frame
// (encoder/terminal_probe.h), and what they show of its description: box
// glyphs two cells wide (a terminal that takes ambiguous-width characters
// as wide), or a repeat sequence that repeats nothing or only ASCII. The
// frame is never held for the answers; the repeats count as wrong unless
// answers within kAnswerMs show them working, and the width is taken from
// its answer whenever it comes.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/encoder/terminal_probe.h"
#include "platform/keys/key_decoder.h"

namespace platform {

// What the answers showed wrong in the description; false where nothing
// did (or nothing was asked).
struct ProbeFindings {
  bool wideBoxes = false;     // a box glyph took two cells
  bool noRepeats = false;     // the repeat of an ASCII character was not shown to work
  bool noBoxRepeats = false;  // nor that of a box glyph
  bool operator==(const ProbeFindings&) const = default;
};

// What a set of queries and the answers so far show, the queries' answers
// in order; an answer still missing shows nothing working.
ProbeFindings findingsOf(const std::vector<ProbeQuery>& queries,
                         const std::vector<PositionReport>& answers);

class CapabilityCheck {
 public:
  static constexpr int kAnswerMs = 100;

  // Waits for the answers to queries sent at nowMs (none: nothing to wait for).
  void start(std::vector<ProbeQuery> queries, int64_t nowMs);
  // The terminal's next answer; any beyond those awaited is dropped.
  void take(const PositionReport& report);
  // What the check found, once it is due: every answer in, or kAnswerMs
  // passed; then, where the box glyph's answer was missing, once more when
  // it comes (with only the width). None at any other time.
  std::optional<ProbeFindings> findings(int64_t nowMs);
  // While answers are awaited within kAnswerMs: when that time is up.
  std::optional<int64_t> deadline() const;
  bool awaitingAnswers() const { return state_ == State::Waiting; }
  bool answered() const { return answers_.size() == queries_.size(); }

 private:
  enum class State { Idle, Waiting, WidthOnly };
  State state_ = State::Idle;
  std::vector<ProbeQuery> queries_;
  std::vector<PositionReport> answers_;
  int64_t sentMs_ = 0;
};

}  // namespace platform
