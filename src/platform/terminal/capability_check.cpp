// Judging the answers to the probe. A box glyph drawn at column c leaves
// the cursor at c + 1 where it takes one cell and at c + 2 where it takes
// two; drawn twice more with the second repeated, at c + 3 cells' worth;
// an ASCII character and its repeat, at c + 2. Anything else (no answer, a
// repeat ignored, an answer from elsewhere) shows the repeats not working.
#include "platform/terminal/capability_check.h"

#include <utility>

namespace platform {
namespace {

// Cells the box glyph took by the first answer: 1 or 2; 0 where the answer
// is missing or shows neither.
int boxWidth(const std::vector<ProbeQuery>& queries, const std::vector<PositionReport>& answers) {
  if (queries.empty() || queries[0].ask != ProbeAsk::BoxWidth || answers.empty()) return 0;
  const ProbeQuery& query = queries[0];
  const int width = answers[0].column - query.column;
  return answers[0].row == query.row && (width == 1 || width == 2) ? width : 0;
}

bool shows(const PositionReport& answer, const ProbeQuery& query, int cells) {
  return answer.row == query.row && answer.column == query.column + cells;
}

}  // namespace

ProbeFindings findingsOf(const std::vector<ProbeQuery>& queries,
                         const std::vector<PositionReport>& answers) {
  ProbeFindings found;
  const int width = boxWidth(queries, answers);
  found.wideBoxes = width == 2;
  for (size_t i = 0; i < queries.size(); ++i) {
    const ProbeQuery& query = queries[i];
    const bool answered = i < answers.size();
    if (query.ask == ProbeAsk::BoxRepeat)
      found.noBoxRepeats = !answered || width == 0 || !shows(answers[i], query, 3 * width);
    if (query.ask == ProbeAsk::AsciiRepeat)
      found.noRepeats = !answered || !shows(answers[i], query, 2);
  }
  return found;
}

void CapabilityCheck::start(std::vector<ProbeQuery> queries, int64_t nowMs) {
  queries_ = std::move(queries);
  answers_.clear();
  sentMs_ = nowMs;
  state_ = queries_.empty() ? State::Idle : State::Waiting;
}

void CapabilityCheck::take(const PositionReport& report) {
  if (state_ != State::Idle && answers_.size() < queries_.size()) answers_.push_back(report);
}

std::optional<ProbeFindings> CapabilityCheck::findings(int64_t nowMs) {
  if (state_ == State::Waiting) {
    if (answers_.size() < queries_.size() && nowMs - sentMs_ < kAnswerMs) return std::nullopt;
    const bool widthMissing = answers_.empty() && queries_[0].ask == ProbeAsk::BoxWidth;
    state_ = widthMissing ? State::WidthOnly : State::Idle;
    return findingsOf(queries_, answers_);
  }
  if (state_ == State::WidthOnly && !answers_.empty()) {
    state_ = State::Idle;
    ProbeFindings found;
    found.wideBoxes = boxWidth(queries_, answers_) == 2;
    return found;
  }
  return std::nullopt;
}

std::optional<int64_t> CapabilityCheck::deadline() const {
  if (state_ != State::Waiting) return std::nullopt;
  return sentMs_ + kAnswerMs;
}

}  // namespace platform
