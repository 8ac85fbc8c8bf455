// What the terminal's answers to the probe show: a table of terminals as
// they answer (xterm, one that ignores the repeat, tmux, one that draws box
// glyphs two cells wide, one that answers nothing or only in part), and
// the check's timing: due once every answer is in or 100 ms have passed,
// with the width still taken from an answer that comes later.
#include "platform/terminal/capability_check.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace platform {
namespace {

// The queries the encoder makes for xterm's description: the box glyph
// and its repeat at window row 2, column 2; an ASCII repeat at 5, 10.
const std::vector<ProbeQuery> kXtermQueries = {
    {ProbeAsk::BoxWidth, 2, 2}, {ProbeAsk::BoxRepeat, 2, 2}, {ProbeAsk::AsciiRepeat, 5, 10}};

struct AnswerCase {
  const char* terminal;
  std::vector<PositionReport> answers;
  ProbeFindings found;
};

TEST(CapabilityCheck, TheAnswersShowWhatTheDescriptionGotWrong) {
  const std::vector<AnswerCase> cases = {
      {"xterm", {{2, 3}, {2, 5}, {5, 12}}, {}},
      {"ignores the repeat", {{2, 3}, {2, 4}, {5, 11}}, {false, true, true}},
      {"repeats only ASCII", {{2, 3}, {2, 4}, {5, 12}}, {false, false, true}},
      {"box glyphs two cells wide", {{2, 4}, {2, 8}, {5, 12}}, {true, false, false}},
      {"wide, and the repeat ignored", {{2, 4}, {2, 6}, {5, 11}}, {true, true, true}},
      {"no answer", {}, {false, true, true}},
      {"only the first answer", {{2, 3}}, {false, true, true}},
      {"answers from elsewhere", {{1, 1}, {1, 1}, {1, 1}}, {false, true, true}},
  };
  for (const AnswerCase& c : cases) {
    const ProbeFindings found = findingsOf(kXtermQueries, c.answers);
    EXPECT_EQ(found.wideBoxes, c.found.wideBoxes) << c.terminal;
    EXPECT_EQ(found.noRepeats, c.found.noRepeats) << c.terminal;
    EXPECT_EQ(found.noBoxRepeats, c.found.noBoxRepeats) << c.terminal;
  }
  // Without the box glyph's repeat asked (tmux's strings), only the ASCII one counts.
  const std::vector<ProbeQuery> insideTmux = {kXtermQueries[0], kXtermQueries[2]};
  EXPECT_EQ(findingsOf(insideTmux, {{2, 3}, {5, 12}}), ProbeFindings{});
}

TEST(CapabilityCheck, IsDueWhenEveryAnswerIsInOrTheTimeIsUp) {
  CapabilityCheck check;
  EXPECT_EQ(check.deadline(), std::nullopt);
  check.start(kXtermQueries, 1000);
  EXPECT_EQ(check.deadline(), 1100);
  check.take({2, 3});
  check.take({2, 5});
  EXPECT_EQ(check.findings(1050), std::nullopt);
  check.take({5, 12});
  EXPECT_EQ(check.findings(1050), ProbeFindings{});
  EXPECT_EQ(check.deadline(), std::nullopt);
  // Answers after the end are dropped.
  check.take({2, 4});
  EXPECT_EQ(check.findings(1200), std::nullopt);

  check.start(kXtermQueries, 2000);
  check.take({2, 3});
  EXPECT_EQ(check.findings(2099), std::nullopt);
  EXPECT_EQ(check.findings(2100), (ProbeFindings{false, true, true}));
  EXPECT_FALSE(check.awaitingAnswers());
  check.take({2, 5});
  EXPECT_EQ(check.findings(2200), std::nullopt);
}

// A terminal slow to answer: the repeats are given up at 100 ms, the width
// waits for its answer, however late.
TEST(CapabilityCheck, TakesTheWidthFromAnAnswerThatComesLate) {
  CapabilityCheck check;
  check.start(kXtermQueries, 0);
  EXPECT_EQ(check.findings(100), (ProbeFindings{false, true, true}));
  EXPECT_EQ(check.findings(5000), std::nullopt);
  check.take({2, 4});
  check.take({2, 8});
  EXPECT_EQ(check.findings(5001), (ProbeFindings{true, false, false}));
  EXPECT_EQ(check.findings(5002), std::nullopt);
}

}  // namespace
}  // namespace platform
