// End to end on a pseudo-terminal the test drives: the mouse, with the
// reports a terminal sends (SGR, and the older X10 form). Clicks choose in
// the lists and launch through qlr, the wheel moves the bar and scrolls the
// help, a right click leaves, a click places the cursor in a form field,
// and a click is PAUSE's key. The reporting modes as the test terminal
// reads them: on while the menu has the terminal, off after Quit, after
// SIGTERM and while a launched program runs, never named under QUILL_MOUSE=0.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "e2e/mouse_reports.h"
#include "e2e/pty_fixture.h"
#include "e2e/screen_model.h"
#include "support/records.h"

namespace e2e {
namespace {

using test_support::readFile;

class MouseOnPty : public OnPty {
 protected:
  bool clicksReported() const {
    const ScreenModel model = screen();
    return model.modeSet(1000) && model.modeSet(1006);
  }
  // Once what was written before now has been read: nothing more is
  // written while a program runs or after the end.
  bool noMouseReported() const {
    return pollUntil([this] {
      const ScreenModel model = screen();
      return !model.modeSet(1000) && !model.modeSet(1002) && !model.modeSet(1003) &&
             !model.modeSet(1006);
    });
  }
  template <typename Seen>
  bool waitForScreen(Seen seen) const {
    return pollUntil([&] { return seen(screen()); });
  }
  bool waitForRow(int row, const std::string& text) const {
    return waitForScreen([&](const ScreenModel& s) { return s.row(row).find(text) != std::string::npos; });
  }
};

// Move Option is item 5 of the main menu, on row 10; its list of entries
// stands from row 4. Clicking the two entries in turn exchanges them.
TEST_F(MouseOnPty, AClickOnTheFifthMainMenuItemOpensItsCommand) {
  const store::OptionRecord alpha = entry("^Alpha", "", "true");
  const store::OptionRecord beta = entry("^Beta", "", "true");
  writeMainPage({alpha, beta});
  start("quill");
  ASSERT_TRUE(clicksReported()) << "the menu did not ask for mouse reports";
  press(sgrClick(10, 14), "lpha");
  pty_->type(sgrClick(4, 22) + sgrClick(5, 22));
  const std::string exchanged = test_support::pageOf({beta, alpha});
  EXPECT_TRUE(pollUntil([&] { return readFile(drive_ / "QUILL" / "QUILL.DAT") == exchanged; }))
      << screen().text();
  ASSERT_TRUE(waitForScreen([](const ScreenModel& s) { return !s.shows("lpha"); }));
  quit();
  EXPECT_TRUE(noMouseReported()) << "the reports are still on after Quit";
}

// Through qlr, in the X10 form: Programs Menu (item 1, row 6), then the
// second entry (row 5). While the program runs the terminal is its own,
// mouse reports off; the menu that comes back asks for them again.
TEST_F(MouseOnPty, AClickOnAProgramsListEntryLaunchesItThroughQlr) {
  script("TOOLS/wait.sh", "touch \"$OUT/started\"; while [ ! -e \"$OUT/go\" ]; do sleep 0.02; done");
  writeMainPage({entry("^Alpha", "TOOLS", "true"), entry("^Wait", "TOOLS", "wait.sh")});
  start(qlrOptions());
  ASSERT_TRUE(clicksReported());
  press(x10Click(6, 14), "ait");
  pty_->type(x10Click(5, 22));
  ASSERT_TRUE(waitForOut("started")) << pty_->output();
  EXPECT_TRUE(noMouseReported()) << "mouse reports on while the program runs";
  pty_->mark();
  std::ofstream(drive_ / "OUT" / "go").put('\n');
  ASSERT_TRUE(pty_->waitFor(kMainMenu));
  EXPECT_TRUE(clicksReported()) << "the menu that came back did not ask for them";
  quit();
  EXPECT_TRUE(noMouseReported());
}

// The wheel moves the bar of the main menu down to Help (item 6); in the
// help window it scrolls three lines a step; a right click leaves it.
TEST_F(MouseOnPty, TheWheelMovesTheBarAndScrollsTheHelp) {
  std::string document;
  for (int line = 1; line <= 60; ++line) document += "Help line " + std::to_string(line) + "\r\n";
  std::ofstream(drive_ / "QUILL" / "QUILL.HLP", std::ios::binary) << document;
  start("quill");
  for (int step = 0; step < 5; ++step) pty_->type(sgrWheel(true));
  press("\r", "] HELP document [");
  ASSERT_TRUE(waitForRow(4, "Help line 1 "));
  pty_->type(sgrWheel(true, 10, 20));
  EXPECT_TRUE(waitForRow(4, "Help line 4 ")) << screen().text();
  pty_->type(sgrWheel(true));
  EXPECT_TRUE(waitForRow(4, "Help line 7 ")) << screen().text();
  pty_->type(sgrWheel(false));
  EXPECT_TRUE(waitForRow(4, "Help line 4 ")) << screen().text();
  press(sgrClick(12, 40, 2), kMainMenu);
  EXPECT_FALSE(screen().shows("Help line")) << screen().text();
  quit();
}

// A page link opens its sub-page; a right click there is Esc: back to the
// main menu.
TEST_F(MouseOnPty, ARightClickLeavesASubPage) {
  writeMainPage({test_support::linkRecord("^Games", test_support::blanks(8))});
  std::ofstream(drive_ / "QUILL" / "QUILL.001", std::ios::binary)
      << test_support::pageOf({entry("^Chess", "", "true")});
  start("quill");
  press("p", "ames");
  press(sgrClick(4, 22), "hess");
  pty_->type(sgrClick(5, 40, 2));
  EXPECT_TRUE(waitForScreen([](const ScreenModel& s) {
    return !s.shows("Chess") && !s.shows("Games") && s.shows("Quit Menu");
  })) << screen().text();
  quit();
}

// The form's title field is row 5 from column 32: a click in it puts the
// terminal's cursor on the column clicked.
TEST_F(MouseOnPty, AClickInAFormFieldMovesTheCursorThere) {
  writeMainPage({entry("^Alpha", "TOOLS", "true")});
  start("quill");
  press("e", "lpha");
  press("\r", "] Menu Parameters [");
  ASSERT_TRUE(waitForScreen([](const ScreenModel& s) {
    return s.cursorRow() == 5 && s.cursorColumn() == 32;
  })) << "the cursor is not at the title's start";
  pty_->type(sgrClick(5, 38));
  EXPECT_TRUE(waitForScreen([](const ScreenModel& s) {
    return s.cursorRow() == 5 && s.cursorColumn() == 38;
  })) << "the cursor stands at " << screen().cursorRow() << "," << screen().cursorColumn();
}

TEST_F(MouseOnPty, SigtermTurnsTheReportsOffWithTheRestOfTheTerminal) {
  start("quill");
  ASSERT_TRUE(clicksReported());
  ASSERT_EQ(::kill(pty_->pid(), SIGTERM), 0);
  EXPECT_EQ(pty_->waitForExit().status, 128 + SIGTERM);
  EXPECT_TRUE(noMouseReported());
}

// PAUSE asks for the reports as the menu does, so that a click is its key,
// and turns them off before the menu comes back.
TEST_F(MouseOnPty, AClickIsTheKeyOfPause) {
  writeMainPage({entry("^Wait", "TOOLS", "true", true)});
  fs::create_directories(drive_ / "TOOLS");
  start(qlrOptions());
  press("p", "ait");
  press("w", "Press any key to continue . . .");
  ASSERT_TRUE(clicksReported()) << "the pause did not ask for mouse reports";
  press(sgrClick(20, 30), kMainMenu);
  quit();
  EXPECT_TRUE(noMouseReported());
}

// A terminal that sends the release of a press after the reports were
// turned off (VTE does) leaves nothing for the shell: the release comes
// 30 ms after the press, and keys typed after it follow. The program ends
// within a script that then reads one line, as a shell's prompt would.
class ClickThenShell : public MouseOnPty {
 protected:
  // Runs command (a line of sh), then reports that it ended and keeps the
  // next line the terminal gives in OUT/left.
  void startThenRead(const std::string& command, const std::string& expect) {
    script("TOOLS/then-read.sh", command + "\necho program-ended\nIFS= read -r line\n" +
                                     "printf '%s' \"$line\" > \"$OUT/left\"");
    PtyOptions options = qlrOptions();
    options.argv = {(drive_ / "TOOLS" / "then-read.sh").string()};
    options.env.push_back("BIN=" + std::string(QUILL_BUILD_DIR));
    options.env.push_back("FAKE=" + (drive_ / "FAKE").string());
    pty_ = std::make_unique<PtyJob>(options);
    ASSERT_TRUE(pty_->started());
    ASSERT_TRUE(pty_->waitFor(expect)) << pty_->output();
  }
  // The press, and 30 ms later its release with keys typed after it.
  void clickAt(int row, int column, const std::string& typedAfter) {
    pty_->type(sgrReport(0, row, column, 'M'));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));  // the terminal's own rhythm
    pty_->type(sgrReport(0, row, column, 'm') + typedAfter);
  }
  // What the shell's next line got once the program ended.
  std::string shellLine() {
    if (!pty_->waitFor("program-ended")) return "(the program did not end)";
    pty_->type("END\r");
    const fs::path left = drive_ / "OUT" / "left";
    if (!pollUntil([&] { return fs::exists(left); })) return "(no line read)";
    return readFile(left);
  }
};

// The click that answers PAUSE, as the last line of a batch file (a
// stand-in menu beside a copy of qlr writes it), then qlr ends.
TEST_F(ClickThenShell, AClickThatEndsPauseLeavesOnlyTheKeysTypedAfterIt) {
  fs::create_directories(drive_ / "FAKE");
  fs::copy_file(fs::path(QUILL_BUILD_DIR) / "qlr", drive_ / "FAKE" / "qlr");
  script("FAKE/quill", "printf 'PAUSE\\r\\n' > QUILL.BAT");
  std::ofstream(drive_ / "QUILL" / "QUILL.HLP") << "help\r\n";
  startThenRead("\"$FAKE/qlr\"", "Press any key to continue . . .");
  ASSERT_TRUE(clicksReported()) << "the pause did not ask for mouse reports";
  clickAt(20, 30, "ab");
  EXPECT_EQ(shellLine(), "abEND");
  EXPECT_TRUE(noMouseReported());
}

// The click on Quit Menu (item 7, row 12); no report is asked for while the
// Quit screen holds the menu, so a second click then sends nothing.
TEST_F(ClickThenShell, AClickOnQuitMenuLeavesOnlyTheKeysTypedAfterIt) {
  startThenRead("cd \"$OUT/../QUILL\" && \"$BIN/quill\"", kMainMenu);
  ASSERT_TRUE(clicksReported());
  clickAt(12, 14, "ls");
  ASSERT_TRUE(pty_->waitFor("Menu system produced by"));
  EXPECT_FALSE(clicksReported()) << "reports asked for while the Quit screen stands";
  EXPECT_EQ(shellLine(), "lsEND");
  EXPECT_EQ(pty_->waitForExit().status, 0);
  EXPECT_TRUE(noMouseReported());
}

// Under QUILL_MOUSE=0 no mouse mode is ever named, by the menu or by
// PAUSE, and a report typed anyway is no key.
TEST_F(MouseOnPty, QuillMouseZeroSendsNoMouseModeAtAll) {
  writeMainPage({entry("^Wait", "TOOLS", "true", true)});
  fs::create_directories(drive_ / "TOOLS");
  PtyOptions options = qlrOptions();
  options.env.push_back("QUILL_MOUSE=0");
  start(options);
  press("p", "ait");
  press("w", "Press any key to continue . . .");
  press("x", kMainMenu);
  pty_->mark();
  pty_->type(sgrClick(6, 14));  // Programs Menu, were it a click
  EXPECT_FALSE(pty_->waitFor("ait", kSettle)) << "a report acted as a click";
  quit();
  ASSERT_TRUE(pty_->waitFor(kLeaveFullScreen));
  const ScreenModel model = screen();
  for (int mode : {9, 1000, 1002, 1003, 1005, 1006, 1015})
    EXPECT_FALSE(model.modeNamed(mode)) << "mode " << mode << " was sent";
}

}  // namespace
}  // namespace e2e
