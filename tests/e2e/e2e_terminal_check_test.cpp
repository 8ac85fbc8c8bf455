// End to end on test terminals that do not do what TERM=xterm-256color
// says: one that ignores the repeat sequence (rxvt-unicode, GNU screen),
// one that repeats only ASCII (tmux reached without its TMUX variable),
// one that draws box glyphs two cells wide (a CJK locale), and one that
// answers no query. The menu asks after its first frame and, where the
// answers show the description wrong, draws the screen again the safe way:
// each shows the main menu and a list as xterm shows them, cell for cell,
// and a key typed before the answers is kept. The answers are swallowed,
// also when they come late.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "e2e/pty_fixture.h"
#include "e2e/screen_model.h"
#include "e2e/tmux_session.h"
#include "support/records.h"
#include "support/shown_bytes.h"

namespace e2e {
namespace {

using test_support::readFile;

const std::string kQuitBatch = "ECHO OFF\r\nCD\\\r\n";
constexpr std::string_view kClear = "\x1b[2J";
constexpr std::string_view kPositionQuery = "\x1b[6n";

struct QuirkTerminal {
  const char* name;
  TerminalQuirks quirks;
};

const std::vector<QuirkTerminal> kQuirkTerminals = {
    {"ignores the repeat", {.ignoresRepeat = true}},
    {"repeats only ASCII", {.repeatsOnlyAscii = true}},
    {"box glyphs two cells wide", {.wideBoxGlyphs = true}},
    {"answers nothing", {.answersNothing = true}},
};

size_t countOf(const std::string& text, std::string_view part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Where the bytes hold a repeat (ESC [ n b), the byte before it; 0 for none.
char byteBeforeRepeat(const std::string& bytes) {
  for (size_t at = bytes.find("\x1b["); at != std::string::npos; at = bytes.find("\x1b[", at + 1)) {
    size_t end = at + 2;
    while (end < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[end]))) ++end;
    if (end > at + 2 && end < bytes.size() && bytes[end] == 'b' && at > 0) return bytes[at - 1];
  }
  return 0;
}

// The first cell two terminals show differently, in words; empty when none.
std::string firstDifference(const ScreenModel& seen, const ScreenModel& meant) {
  for (int r = 1; r <= meant.rows(); ++r)
    for (int c = 1; c <= meant.columns(); ++c)
      if (seen.glyph(r, c) != meant.glyph(r, c) || !(seen.look(r, c) == meant.look(r, c)))
        return "row " + std::to_string(r) + " column " + std::to_string(c) + " shows \"" +
               seen.glyph(r, c) + "\" where xterm shows \"" + meant.glyph(r, c) + "\":\n" +
               seen.text() + "\nxterm:\n" + meant.text();
  return "";
}

class TerminalCheck : public OnPty {
 protected:
  void SetUp() override {
    OnPty::SetUp();
    writeMainPage({entry("^Alpha", "", "alpha.sh"), entry("^Beta", "", "beta.sh")});
  }
  void startOn(const TerminalQuirks& quirks, bool holdAnswers) {
    PtyOptions options = optionsFor("quill");
    options.quirks = quirks;
    options.holdAnswers = holdAnswers;
    start(options);
  }
  // The test terminal and xterm, fed the same bytes, show the same cells,
  // and the rows hold what they should.
  bool showsAsXterm(const std::string& text) const {
    const ScreenModel seen = screen();
    ScreenModel meant;
    meant.feed(pty_->output());
    return seen.shows(text) && firstDifference(seen, meant).empty();
  }
  std::string differenceFromXterm() const {
    ScreenModel meant;
    meant.feed(pty_->output());
    return firstDifference(screen(), meant);
  }
  bool waitForClears(size_t clears) const {
    return pollUntil([&] { return countOf(pty_->output(), kClear) >= clears; });
  }
  // Esc back to the main menu, as xterm shows it, and q to quit.
  void backAndQuit(const char* name) {
    pty_->type("\x1b");
    EXPECT_TRUE(pollUntil([&] { return showsAsXterm("uit Menu") && !showsAsXterm("lpha"); }))
        << name << ": " << differenceFromXterm();
    quit();
    EXPECT_EQ(readFile(drive_ / "QUILL" / "QUILL.BAT"), kQuitBatch) << name;
  }
};

// A terminal that does as its description says is asked after the first
// frame and pays nothing more: no second clear, the repeats still used.
// The first frame with the queries stays within 2.5 KB.
TEST_F(TerminalCheck, ATruthfulTerminalPaysOnlyTheQueries) {
  startOn({}, false);
  ASSERT_TRUE(pollUntil([&] { return pty_->positionQueries() == 3; })) << pty_->positionQueries();
  press("p", "lpha");
  EXPECT_TRUE(showsAsXterm("lpha")) << differenceFromXterm();
  const std::string out = pty_->output();
  EXPECT_EQ(countOf(out, kClear), 1u) << "the screen was drawn again";
  EXPECT_NE(byteBeforeRepeat(out.substr(out.rfind(kPositionQuery))), 0) << "no repeat after the check";
  // The first write: the frame, the queries, the cursor put back (its move's H).
  const size_t firstFrame = out.find('H', out.rfind(kPositionQuery)) + 1;
  EXPECT_LE(firstFrame, 2500u) << test_support::shownSequence(out.substr(0, firstFrame));
  backAndQuit("xterm");
}

// Answers at once: each wrong description is found and the screen drawn
// again the safe way, which stays so for the frames after it.
TEST_F(TerminalCheck, EachQuirkTerminalShowsTheMainMenuAndAListAsXtermDoes) {
  for (const QuirkTerminal& t : kQuirkTerminals) {
    SCOPED_TRACE(t.name);
    startOn(t.quirks, false);
    EXPECT_TRUE(pollUntil([&] { return showsAsXterm("uit Menu"); })) << differenceFromXterm();
    EXPECT_TRUE(waitForClears(2)) << "no second frame";
    press("p", "lpha");
    EXPECT_TRUE(showsAsXterm("lpha")) << differenceFromXterm();
    const std::string out = pty_->output();
    const std::string safe = out.substr(out.rfind(kClear));
    if (t.quirks.wideBoxGlyphs) {
      EXPECT_EQ(screen().row(1).rfind("┌──] ORB [─", 0), 0u) << screen().row(1);
      EXPECT_TRUE(std::none_of(safe.begin(), safe.end(), [](char c) { return (c & 0x80) != 0; }))
          << "a glyph past ASCII after the safe frame";
    } else if (t.quirks.repeatsOnlyAscii) {
      const char before = byteBeforeRepeat(safe);
      EXPECT_TRUE(before == 0 || (before & 0x80) == 0) << "a repeat of a glyph past ASCII";
    } else {
      EXPECT_EQ(byteBeforeRepeat(safe), 0) << test_support::shownSequence(safe);
    }
    backAndQuit(t.name);
  }
}

// Answers held back until after the wait for them: the key typed before
// them is taken at once, the repeats count as wrong at 100 ms and the
// screen is drawn again without them, and the late answers are swallowed
// (no key, no bell), except that a late width still brings the
// line-drawing set. Down and Enter then launch the second entry.
TEST_F(TerminalCheck, AKeyBeforeTheAnswersIsKeptAndLateAnswersAreSwallowed) {
  for (const QuirkTerminal& t : {QuirkTerminal{"xterm", {}}, kQuirkTerminals[0],
                                 kQuirkTerminals[1], kQuirkTerminals[2], kQuirkTerminals[3]}) {
    SCOPED_TRACE(t.name);
    startOn(t.quirks, true);
    press("p", "lpha");
    ASSERT_TRUE(waitForClears(2)) << "no second frame after the wait";
    const int bells = screen().bells();
    pty_->releaseAnswers();
    if (t.quirks.wideBoxGlyphs) {
      ASSERT_TRUE(waitForClears(3)) << "no frame in the line-drawing set";
      EXPECT_TRUE(pollUntil([&] { return screen().row(1).rfind("┌──] ORB [─", 0) == 0; }))
          << screen().row(1);
    }
    EXPECT_TRUE(pollUntil([&] { return showsAsXterm("lpha"); })) << differenceFromXterm();
    EXPECT_EQ(byteBeforeRepeat(pty_->output().substr(pty_->output().rfind(kClear))), 0);
    pty_->type("\x1b[B\r");
    EXPECT_EQ(pty_->waitForExit().status, 0) << pty_->output();
    EXPECT_NE(readFile(drive_ / "QUILL" / "QUILL.BAT").find("beta.sh"), std::string::npos)
        << readFile(drive_ / "QUILL" / "QUILL.BAT");
    EXPECT_EQ(screen().bells(), bells);
  }
}

// tmux itself, reached as xterm without its TMUX variable (as over sudo
// or ssh): it repeats only ASCII, which its answers show, and the menu's
// screen is the one it shows where the variable tells it is in tmux.
TEST_F(TerminalCheck, TmuxWithoutItsVariableShowsWhatItShowsWithIt) {
  if (!haveTmux()) GTEST_SKIP() << "tmux is not installed: no terminal to test in";
  const std::string program = quote(std::string(QUILL_BUILD_DIR) + "/quill");
  const std::string env = "TERM=xterm-256color " + quote("QUILL_DRIVE_C=" + drive_.string());
  std::string shade;
  for (int i = 0; i < 78; ++i) shade += "▓";  // row 2: the backdrop between its sides
  std::vector<std::vector<std::string>> screens;
  for (const std::string& command : {program, "env -u TMUX " + program}) {
    SCOPED_TRACE(command);
    TmuxSession session(serverName("quill-check", static_cast<int>(screens.size())),
                        (drive_ / "QUILL").string(), env, command);
    EXPECT_TRUE(session.waitFor("Quit Menu"));
    session.send("p");
    EXPECT_TRUE(session.waitUntil([&](const std::string& screen) {
      const std::vector<std::string> rows = rowsOf(screen);
      return screen.find("Beta") != std::string::npos && rows.size() > 1 &&
             rows[1] == "║" + shade + "║";
    }));
    screens.push_back(withClockMasked(session.lines()));
  }
  EXPECT_EQ(screens[1], screens[0]);
}

}  // namespace
}  // namespace e2e
