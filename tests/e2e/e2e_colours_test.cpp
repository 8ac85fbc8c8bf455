// End to end, the colours the menu sends as the terminal's name and its
// announcements say: 256 colours where xterm announces itself under its own
// TERM=xterm, not where GNU screen inherited the announcement; and in the
// sixteen ANSI colours, lists whose items and hot letters can be read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "e2e/pty_session.h"
#include "e2e/screen_model.h"
#include "e2e/tmux_session.h"
#include "store/option_record.h"
#include "support/records.h"
#include "support/shown_bytes.h"
#include "support/temp_dir.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// A cell's colours as SGR set them: "foreground on background".
std::string colours(const ScreenModel& screen, int row, int column) {
  const ScreenModel::Look& look = screen.look(row, column);
  return look.fg + " on " + look.bg;
}

bool haveDescription(const std::string& term) {
  return std::system(("infocmp " + quote(term) + " >/dev/null 2>&1").c_str()) == 0;
}

store::OptionRecord program(const std::string& title) {
  return {title, "C", "TOOLS", "run.sh", " ", " ", std::string(8, ' ')};
}

class Colours : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(drive_ / "QUILL");
    dir_.file("QUILL/QUILL.DAT",
              test_support::pageOf({program("^Record"), program("^Second"),
                                    test_support::linkRecord("^Games", std::string(8, ' '))}));
    dir_.file("QUILL/QUILL.003", test_support::pageOf({program("^Chess"), program("^Draughts")}));
  }
  // The menu under term, with only the announcement given (if any): the
  // others the test runs under are blanked.
  std::unique_ptr<PtySession> start(const std::string& term, const std::string& xtermVersion) {
    auto session = std::make_unique<PtySession>(
        (drive_ / "QUILL").string(),
        std::vector<std::string>{
            "TERM=" + term, "XTERM_VERSION=" + xtermVersion,
            "COLORTERM=", "VTE_VERSION=", "KONSOLE_VERSION=", "KITTY_WINDOW_ID=", "LC_ALL=C.UTF-8",
            "QUILL_DRIVE_C=" + drive_.string()},
        std::string(QUILL_BUILD_DIR) + "/quill");
    EXPECT_TRUE(session->started());
    EXPECT_TRUE(session->waitUntil([&] { return session->screen().shows("Quit Menu"); }))
        << test_support::shownSequence(session->output());
    return session;
  }

  test_support::TempDir dir_{"colours"};
  const fs::path drive_ = dir_.base();
};

bool sends256(const std::string& output) {
  return output.find("38;5;") != std::string::npos || output.find("48;5;") != std::string::npos;
}

TEST_F(Colours, XtermAnnouncingItselfGets256ColoursGnuScreenInheritingItDoesNot) {
  struct Case {
    const char* term;
    const char* xtermVersion;
    bool palette256;
  } cases[] = {
      {"xterm", "XTerm(390)", true}, {"xterm", "", false}, {"screen", "XTerm(390)", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("TERM=") + c.term + " XTERM_VERSION=" + c.xtermVersion);
    if (!haveDescription(c.term)) GTEST_SKIP() << "no terminal description " << c.term;
    auto session = start(c.term, c.xtermVersion);
    EXPECT_EQ(sends256(session->output()), c.palette256)
        << test_support::shownSequence(session->output().substr(0, 300));
    // The backdrop's frame: black on grey, the nearest palette entry or ANSI white.
    EXPECT_EQ(colours(session->screen(), 1, 1), c.palette256 ? "30 on 5,248," : "30 on 47");
  }
}

// Under TERM=xterm without its announcement: the Edit list's hot letters,
// yellow on green, stand black on the terminal's yellow; a sub-page's list,
// grey on brown, goes grey on red, its hot letters yellow.
TEST_F(Colours, InSixteenColoursEveryListReads) {
  if (!haveDescription("xterm")) GTEST_SKIP() << "no terminal description xterm";
  auto session = start("xterm", "");
  session->send("e");
  ASSERT_TRUE(session->waitUntil(
      [&] { return session->screen().row(5).find("Second") != std::string::npos; }));
  EXPECT_EQ(colours(session->screen(), 5, 20), "30 on 43") << "the hot letter S";
  EXPECT_EQ(colours(session->screen(), 5, 21), "30 on 42") << "the rest of the item";
  EXPECT_EQ(colours(session->screen(), 5, 30), "30 on 42") << "a blank of the item";

  session->send("\x1b");
  ASSERT_TRUE(session->waitUntil(
      [&] { return session->screen().row(5).find("Second") == std::string::npos; }));
  session->send("p");
  ASSERT_TRUE(session->waitUntil([&] { return session->screen().shows("Games"); }));
  session->send("g");
  ASSERT_TRUE(session->waitUntil([&] { return session->screen().shows("Draughts"); }));
  EXPECT_EQ(colours(session->screen(), 6, 37), "93 on 41") << "the hot letter D";
  EXPECT_EQ(colours(session->screen(), 6, 38), "37 on 41") << "the rest of the item";
  EXPECT_FALSE(sends256(session->output()));
}

// A terminal without colours is a monochrome display, where no window casts
// a shadow: every cell of the shaded backdrop keeps the backdrop's look. In
// colour the main menu's shadow darkens some of them.
TEST_F(Colours, ATerminalWithoutColoursShowsNoShadow) {
  const struct Case {
    const char* term;
    bool shadowed;
  } cases[] = {{"xterm-mono", false}, {"xterm", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    if (!haveDescription(c.term)) GTEST_SKIP() << "no terminal description " << c.term;
    auto session = start(c.term, "");
    const ScreenModel& screen = session->screen();
    const ScreenModel::Look backdrop = screen.look(2, 2);
    int darkened = 0;
    for (int row = 2; row <= 20; ++row)
      for (int column = 2; column <= 79; ++column)
        if (screen.glyph(row, column) == "▓" && !(screen.look(row, column) == backdrop))
          ++darkened;
    EXPECT_EQ(darkened > 0, c.shadowed) << darkened << " shaded cells darkened";
  }
}

}  // namespace
}  // namespace e2e
