// End to end on a pseudo-terminal: the menu sends each terminal only what
// its description has, or what the terminal is known to take. The escape
// sequences of a whole run (the main menu, the form's insert and
// overwrite cursor, leaving) are read off the bytes and compared with what
// each description allows; a description that cannot place the cursor is
// refused before anything is drawn, by the menu and by qlr in both
// editions; a TERM without a description is drawn as an ANSI terminal and
// said so once a cycle; qlr mends a killed menu's terminal with the
// description's strings.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "e2e/pty_fixture.h"
#include "e2e/tmux_session.h"
#include "support/shown_bytes.h"

namespace e2e {
namespace {

using test_support::shownSequence;

bool haveDescription(const std::string& term) {
  return std::system(("infocmp " + quote(term) + " >/dev/null 2>&1").c_str()) == 0;
}

// Each escape sequence in the bytes by its kind: a CSI sequence as its
// private marker and intermediates with its final byte ("?1049h", " q",
// "H"; a private mode keeps its number), any other as ESC and its byte.
std::set<std::string> sequenceKinds(const std::string& bytes) {
  std::set<std::string> kinds;
  for (size_t i = bytes.find('\x1b'); i != std::string::npos; i = bytes.find('\x1b', i + 1)) {
    if (i + 1 >= bytes.size()) break;
    if (bytes[i + 1] != '[') {
      kinds.insert(std::string("ESC ") + bytes[i + 1]);
      continue;
    }
    size_t end = i + 2;
    while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
    if (end >= bytes.size()) break;
    const std::string params = bytes.substr(i + 2, end - i - 2);
    std::string kind;
    if (!params.empty() && params[0] == '?') {
      kind = params;
    } else {
      for (char c : params)
        if (c < '0' || c > ';') kind += c;
    }
    kinds.insert(kind + bytes[end]);
  }
  return kinds;
}

// What the encoder always sends: cursor position, step right and down,
// SGR, the clear, the cursor hidden and shown (DECTCEM, which a VT100
// leaves alone).
const std::set<std::string> kFixedSubset = {"H", "C", "B", "m", "J", "?25h", "?25l"};

struct TerminalCase {
  const char* term;
  std::set<std::string> own;  // the kinds its description (or the terminal) has beside
  bool alternateScreen;
  bool cursorShapes;
};

class Descriptions : public OnPty {
 protected:
  void SetUp() override {
    OnPty::SetUp();
    writeMainPage({entry("^Alpha", "", "alpha.sh")});
  }
  PtyOptions withTerm(const std::string& program, const std::string& term) const {
    PtyOptions options = optionsFor(program);
    options.env.push_back("TERM=" + term);
    return options;
  }
  // The main menu, Down, the form of the first entry with a letter typed
  // under its insert cursor (Ins) and one under the overwrite cursor (Ins
  // again), the form left unsaved, then Quit: all the program wrote.
  std::string runThroughTheForm(const std::string& term) {
    start(withTerm("quill", term));
    press("\x1b[B", "Edit Menu");
    press("e", "Alpha");
    press("a", "] Menu Parameters [");
    press("\x1b[2~x", "x");
    press("\x1b[2~y", "y");
    for (int field = 0; field < 5; ++field) pty_->type("\r");
    press("\r", "Do you wish to continue?");
    press("n", kMainMenu);
    quit();
    return pty_->output();
  }
};

TEST_F(Descriptions, EachTerminalGetsOnlyItsOwnStrings) {
  // Each has u7, the query of the cursor's place ("n") behind the first frame.
  const std::vector<TerminalCase> cases = {
      // The keypad mode, the scroll region; no alternate screen, no shapes,
      // no erase of a run (no ech).
      {"vt100", {"?1h", "?1l", "ESC =", "ESC >", "r", "n"}, false, false},
      // ech without bce is not used.
      {"vt220", {"r", "n"}, false, false},
      // The console's description has the mouse key (kmous).
      {"linux", {"r", "X", "?1000h", "?1006h", "?1000l", "?1006l", "n"}, false, false},
      // xterm's alternate screen saves and restores the title.
      {"xterm-256color",
       {"?1049h", "?1049l", "t", "?1h", "?1l", "ESC =", "ESC >", "r", "X", "b", " q", "?1000h",
        "?1006h", "?1000l", "?1006l", "n"},
       true, true},
      // GNU screen's description has no Ss, but screen takes the shapes.
      {"screen-256color",
       {"?1049h", "?1049l", "?1h", "?1l", "ESC =", "ESC >", "r", " q", "?1000h", "?1006h",
        "?1000l", "?1006l", "n"},
       true, true},
  };
  std::string missing;
  for (const TerminalCase& c : cases) {
    SCOPED_TRACE(std::string("TERM=") + c.term);
    if (!haveDescription(c.term)) {
      missing += std::string(" ") + c.term;
      continue;
    }
    const std::string out = runThroughTheForm(c.term);
    if (HasFailure()) return;
    std::set<std::string> allowed = kFixedSubset;
    allowed.insert(c.own.begin(), c.own.end());
    for (const std::string& kind : sequenceKinds(out))
      EXPECT_EQ(allowed.count(kind), 1u) << "sent " << shownSequence(kind);
    EXPECT_EQ(out.find("\x1b[?1049h") != std::string::npos, c.alternateScreen);
    // The form's overwrite and insert cursors, where the terminal takes shapes.
    EXPECT_EQ(out.find("\x1b[2 q") != std::string::npos, c.cursorShapes);
    EXPECT_EQ(out.find("\x1b[4 q") != std::string::npos, c.cursorShapes);
    if (!c.alternateScreen) {
      // Without an alternate screen, leaving clears the menu's picture away.
      ScreenModel screen;
      screen.feed(out);
      EXPECT_EQ(screen.text(), std::string(25, '\n'));
    }
    pty_.reset();
  }
  if (!missing.empty()) GTEST_SKIP() << "no terminal description for" << missing;
}

// TERM=dumb cannot place the cursor, and an empty TERM names no terminal:
// the menu and qlr (both editions) end with status 1 and one line naming
// TERM and what to set, having drawn nothing and started nothing.
TEST_F(Descriptions, ATerminalThatCannotPlaceTheCursorIsRefusedBeforeAnythingIsDrawn) {
  const std::string what = "set TERM to the terminal's name (such as xterm-256color)";
  const std::vector<std::pair<std::string, std::string>> terms = {
      {"dumb", "TERM=dumb cannot place the cursor: " + what}, {"", "TERM is not set: " + what}};
  const std::vector<std::vector<std::string>> programs = {
      {"quill"}, {"quillpw"}, {"qlr"}, {"qlr", "--secured"}, {"qlrpw"}};
  if (!haveDescription("dumb")) GTEST_SKIP() << "no terminal description dumb";
  for (const auto& [term, line] : terms)
    for (const std::vector<std::string>& program : programs) {
      SCOPED_TRACE("TERM=" + term + " " + program[0] +
                   (program.size() > 1 ? " " + program[1] : ""));
      PtyOptions options = withTerm(program[0], term);
      if (program.size() > 1) options.argv.push_back(program[1]);
      if (program[0].starts_with("qlr")) options.directory = drive_.string();
      pty_ = std::make_unique<PtyJob>(options);
      ASSERT_TRUE(pty_->started());
      EXPECT_EQ(pty_->waitForExit().status, 1);
      EXPECT_EQ(pty_->output(), program[0] + ": " + line + "\r\n");
      EXPECT_FALSE(fs::exists(drive_ / "QUILL" / "QUILL.HLP")) << "qlr made its first use";
      pty_.reset();
    }
}

constexpr const char* kUnknown = "quill-test-no-such-terminal";

std::string noteFor(const std::string& program) {
  return program + ": TERM=" + kUnknown +
         " has no terminal description here; assumed a plain ANSI terminal (the sequences xterm "
         "takes)";
}

size_t countOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// A TERM without a description keeps the ANSI terminal: the menu draws,
// and once it has given the terminal back it says what it assumed.
TEST_F(Descriptions, AnUnknownTermIsDrawnAsAnAnsiTerminalAndSaidAfterwards) {
  start(withTerm("quill", kUnknown));
  EXPECT_EQ(pty_->output().find(noteFor("quill")), std::string::npos);
  quit();
  const std::string out = pty_->output();
  EXPECT_NE(out.find("\x1b[?1049h"), std::string::npos);
  const size_t left = out.rfind("\x1b[?1049l");
  ASSERT_NE(left, std::string::npos);
  EXPECT_EQ(out.find(noteFor("quill")), out.find_first_not_of("\r\n", left + 8))
      << shownSequence(out);
  EXPECT_EQ(countOf(out, noteFor("quill")), 1u);
}

// Under qlr it is said once for the whole cycle, not at every return of
// the menu.
TEST_F(Descriptions, UnderQlrAnUnknownTermIsSaidOnceACycle) {
  script("alpha.sh", "touch \"$OUT/alpha\"");
  PtyOptions options = qlrOptions();
  options.env.push_back(std::string("TERM=") + kUnknown);
  start(options);
  press("p", "Alpha");
  press("a", kMainMenu);
  ASSERT_TRUE(waitForOut("alpha"));
  quit();
  EXPECT_EQ(countOf(pty_->output(), noteFor("quill")), 1u) << shownSequence(pty_->output());
}

// A menu killed outright is mended by qlr with the description's strings:
// a VT100 gets its keypad mode off and the screen cleared, and no
// alternate screen or cursor shape it lacks.
TEST_F(Descriptions, QlrMendsAKilledMenusTerminalWithTheDescriptionsStrings) {
  if (!haveDescription("vt100")) GTEST_SKIP() << "no terminal description vt100";
  PtyOptions options = qlrOptions();
  options.env.push_back("TERM=vt100");
  start(options);
  std::vector<pid_t> menu;
  ASSERT_TRUE(pollUntil([&] { return (menu = childrenOf(pty_->pid())).size() == 1; }));
  pty_->mark();
  ASSERT_EQ(::kill(menu[0], SIGKILL), 0);
  EXPECT_EQ(pty_->waitForExit().status, 128 + SIGKILL);
  const std::string after = pty_->sinceMark();
  EXPECT_NE(after.find("\x1b[r\x1b[0m\x1b[?25h\x1b[?1l\x1b>\x1b[H\x1b[J"), std::string::npos)
      << shownSequence(after);
  const std::set<std::string> kinds = sequenceKinds(after);
  EXPECT_EQ(kinds, (std::set<std::string>{"r", "m", "?25h", "?1l", "ESC >", "H", "J"}))
      << shownSequence(after);
}

}  // namespace
}  // namespace e2e
