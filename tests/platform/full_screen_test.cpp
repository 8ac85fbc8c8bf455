// Full-screen mode as each description has it: the alternate screen only
// where the description has one (the screen cleared on leaving where it
// has none), the cursor shape where the description has Ss or the
// terminal is known to take it, never on a VT100, a VT220 or the Linux
// console; the refusal of a terminal that cannot place the cursor and the
// note for one without a description.
#include "platform/terminal/full_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminfo/terminfo_description.h"
#include "support/shown_bytes.h"

namespace platform {
namespace {

using test_support::shownSequence;

constexpr const char* kNoSuchTerminal = "quill-test-no-such-terminal";

struct ModeCase {
  const char* term;
  std::string enter;  // with the keypad's and nothing else
  std::string leave;
};

TEST(FullScreen, EachDescriptionEntersAndLeavesWithItsOwnStrings) {
  const std::vector<ModeCase> cases = {
      {"xterm-256color", "\x1b[?1049h\x1b[22;0;0t\x1b[?1h\x1b=\x1b[?25l",
       "\x1b[0m\x1b[?25h\x1b[0 q\x1b[?1l\x1b>\x1b[?1049l\x1b[23;0;0t"},
      {"tmux-256color", "\x1b[?1049h\x1b[?1h\x1b=\x1b[?25l",
       "\x1b[0m\x1b[?25h\x1b[0 q\x1b[?1l\x1b>\x1b[?1049l"},
      // No Ss, but GNU screen takes the shapes.
      {"screen-256color", "\x1b[?1049h\x1b[?1h\x1b=\x1b[?25l",
       "\x1b[0m\x1b[?25h\x1b[0 q\x1b[?1l\x1b>\x1b[?1049l"},
      {"rxvt-unicode-256color", "\x1b[?1049h\x1b=\x1b[?25l",
       "\x1b[0m\x1b[?25h\x1b[0 q\x1b>\x1b[r\x1b[?1049l"},
      // No alternate screen and no shapes: the screen is cleared instead,
      // with the description's clear less its padding.
      {"vt100", "\x1b[?1h\x1b=\x1b[?25l", "\x1b[0m\x1b[?25h\x1b[?1l\x1b>\x1b[H\x1b[J"},
      {"vt220", "\x1b[?25l", "\x1b[0m\x1b[?25h\x1b[H\x1b[J"},
      {"linux", "\x1b[?25l", "\x1b[0m\x1b[?25h\x1b[H\x1b[J"},
      // Without a description: the ANSI terminal's, as always.
      {kNoSuchTerminal, "\x1b[?1049h\x1b[?25l", "\x1b[0m\x1b[?25h\x1b[0 q\x1b[?1049l"},
  };
  std::string missing;
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.term);
    if (c.term != std::string(kNoSuchTerminal) && !DescriptionReader(c.term).loaded()) {
      missing += std::string(" ") + c.term;
      continue;
    }
    const FullScreenStrings strings = fullScreenStringsFor(c.term);
    EXPECT_EQ(shownSequence(enterFullScreen(strings)), shownSequence(c.enter));
    EXPECT_EQ(shownSequence(leaveFullScreen(strings)), shownSequence(c.leave));
  }
  if (!missing.empty()) GTEST_SKIP() << "no terminal description for" << missing;
}

TEST(FullScreen, TheShapeGoesWhereTheDescriptionHasSsOrTheTerminalIsKnownToTakeIt) {
  const std::vector<std::pair<const char*, bool>> names = {
      {"xterm", true},         {"xterm-256color", true}, {"xterm-kitty", true},
      {"vte-256color", true},  {"gnome-256color", true}, {"konsole-256color", true},
      {"rxvt-unicode-256color", true}, {"tmux-256color", true}, {"screen.xterm-256color", true},
      {"vt100", false},        {"vt220", false},         {"linux", false},
      {"dumb", false},         {"ansi", false},          {"rxvt", false},
  };
  for (const auto& [name, known] : names) {
    EXPECT_EQ(knownToTakeCursorShapes(name), known) << name;
    EXPECT_EQ(cursorShapeFor(name, ""), known ? kVtCursorShape : "") << name;
    EXPECT_EQ(cursorShapeFor(name, "\x1b[%p1%d q"), "\x1b[%p1%d q") << name;
  }
}

TEST(FullScreen, ATerminalThatCannotPlaceTheCursorIsRefusedNamingTerm) {
  EXPECT_EQ(terminalRefusal(""), "TERM is not set: set TERM to the terminal's name (such as "
                                 "xterm-256color)");
  EXPECT_EQ(terminalRefusal(kNoSuchTerminal), "");
  EXPECT_EQ(assumedTerminalNote(""), "");
  EXPECT_NE(assumedTerminalNote(kNoSuchTerminal).find(std::string("TERM=") + kNoSuchTerminal),
            std::string::npos);
  if (!DescriptionReader("dumb").loaded() || !DescriptionReader("vt100").loaded())
    GTEST_SKIP() << "no terminal description for dumb or vt100";
  EXPECT_EQ(terminalRefusal("dumb"),
            "TERM=dumb cannot place the cursor: set TERM to the terminal's name (such as "
            "xterm-256color)");
  EXPECT_EQ(terminalRefusal("vt100"), "");
  EXPECT_EQ(assumedTerminalNote("dumb"), "");
  EXPECT_EQ(assumedTerminalNote("vt100"), "");
}

}  // namespace
}  // namespace platform
