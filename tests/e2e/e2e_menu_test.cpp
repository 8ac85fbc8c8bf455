// End to end: the real menu program in a real terminal (tmux), on a
// temporary drive: the start-up screen, the bar, Quit and its batch file,
// the terminal given back after Quit, a fatal error and SIGTERM, and files
// that are not what they should be (a pipe, a link off the drive).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "e2e/terminal_fixture.h"
#include "store/option_record.h"
#include "support/records.h"
#include "support/temp_dir.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using test_support::readFile;

// True when text holds pattern somewhere, '9' in the pattern standing for
// any digit.
bool holdsPattern(const std::string& text, const std::string& pattern) {
  for (size_t at = 0; at + pattern.size() <= text.size(); ++at) {
    size_t i = 0;
    for (; i < pattern.size(); ++i) {
      const char c = text[at + i];
      if (pattern[i] == '9' ? !(c >= '0' && c <= '9') : c != pattern[i]) break;
    }
    if (i == pattern.size()) return true;
  }
  return false;
}

class MenuInTerminal : public InTerminal {
 protected:
  void SetUp() override {
    InTerminal::SetUp();
    fs::create_directories(quill_);
  }
  void start(const fs::path& workDir, int columns = 80, int rows = 25,
             const std::string& expect = "Quit Menu") {
    InTerminal::start(built("quill"),
                      Launch().in(workDir.string()).expecting(expect).sized(columns, rows));
  }
};

TEST_F(MenuInTerminal, StartUpScreenShowsBackdropMenuCreditsAndClock) {
  start(quill_);
  const auto rows = session().lines();
  ASSERT_GE(rows.size(), 25u);
  EXPECT_EQ(rows[0].rfind("╔══] ORB [═", 0), 0u) << rows[0];
  EXPECT_EQ(rows[20].rfind("╠══", 0), 0u) << rows[20];
  // The main menu: item 1 at column 11 of row 6 (the marker is not shown).
  EXPECT_EQ(columnOf(rows[5], "Programs Menu"), 11) << rows[5];
  EXPECT_EQ(columnOf(rows[11], "Quit Menu"), 11) << rows[11];
  EXPECT_EQ(columnOf(rows[4], "Menu system courtesy of"), 41) << rows[4];
  EXPECT_TRUE(holdsPattern(rows[22], " 99:99:99 ")) << rows[22];
  EXPECT_TRUE(holdsPattern(rows[22], " 99-99-9999 ")) << rows[22];
}

TEST_F(MenuInTerminal, DownMovesTheBarAndColoursShowTheMenu) {
  start(quill_);
  auto colourRow = [&](size_t index) {
    const auto rows = session().lines(true);
    return index < rows.size() ? rows[index] : std::string();
  };
  const std::string editBefore = colourRow(6);
  const std::string programsBefore = colourRow(5);
  session().send("Down");
  EXPECT_TRUE(session().waitUntil([&] { return colourRow(6) != editBefore; }));
  EXPECT_NE(colourRow(5), programsBefore);
  // The bar's colours now stand before "Edit Menu" as they stood before
  // "Programs Menu".
  auto colourBefore = [](const std::string& row, const std::string& text) {
    const size_t at = row.find(text);
    const size_t sgr = row.rfind("\x1b[", at);
    return at == std::string::npos || sgr == std::string::npos ? std::string("?")
                                                                : row.substr(sgr, at - sgr);
  };
  EXPECT_EQ(colourBefore(colourRow(6), "Edit Menu"), colourBefore(programsBefore, "Programs Menu"));
}

TEST_F(MenuInTerminal, QuitWritesTheExitBatchAndGivesTheTerminalBack) {
  start(quill_);
  quit();
  EXPECT_EQ(quillFile("QUILL.BAT"), "ECHO OFF\r\nCD\\\r\n");
  expectTerminalRestored();
}

TEST_F(MenuInTerminal, MissingMenuDirectoryAtQuitIsAFatalErrorOnOneLine) {
  fs::remove_all(quill_);
  start(drive_);
  session().send("Q");
  EXPECT_EQ(session().waitForExit(), 1);
  EXPECT_TRUE(session().waitFor("Path not found"));
  expectTerminalRestored();
}

// A named pipe as the help document would hold Help up in its open, keys
// and clock dead: it is no document, so the notice shows and a key (Esc
// here) brings the menu back.
TEST_F(MenuInTerminal, AHelpDocumentThatIsAPipeShowsTheNoticeAndEscGoesBack) {
  ASSERT_EQ(::mkfifo((quill_ / "QUILL.HLP").c_str(), 0644), 0);
  start(quill_);
  press("h", "QUILL.HLP is not available");
  session().send("Escape");
  ASSERT_TRUE(session().waitUntilGone("QUILL.HLP is not available"));
  EXPECT_TRUE(session().waitFor("Quit Menu"));
  quit();
}

// A sub-page that is a link to a file off the drive is not found, for
// Edit as for every command, and the file it points to stays untouched.
TEST_F(MenuInTerminal, ASubPageLinkedOffTheDriveIsPathNotFoundAndLeftUntouched) {
  const std::string secret = "someone else's file";
  std::ofstream(root_ / "secret") << secret;
  const store::OptionRecord games = test_support::linkRecord("^Games", test_support::blanks(8));
  putQuillFile("QUILL.DAT", games.toBytes());
  fs::create_symlink(root_ / "secret", quill_ / "QUILL.001");
  start(quill_);
  press("e", "Games");
  press("g", "Proceed to Page");
  session().send("p");
  EXPECT_EQ(session().waitForExit(), 1);
  EXPECT_TRUE(session().waitFor("Path not found"));
  EXPECT_EQ(readFile(root_ / "secret"), secret);
  expectTerminalRestored();
}

TEST_F(MenuInTerminal, SigtermEndsTheMenuAndRestoresTheTerminal) {
  start(quill_);
  session().signalProgram("TERM");
  EXPECT_EQ(session().waitForExit(), 128 + 15);
  expectTerminalRestored();
}

TEST_F(MenuInTerminal, ASmallWindowAsksToBeEnlargedThenTheMenuGoesOn) {
  start(quill_, 30, 10, "at least 40 x 12");
  EXPECT_EQ(session().capture().find("Quit Menu"), std::string::npos);
  session().resize(80, 25);
  EXPECT_TRUE(session().waitFor("Quit Menu"));
  EXPECT_TRUE(session().waitFor("] ORB ["));
  quit();
}

TEST_F(MenuInTerminal, ACrashSignalStillGivesTheTerminalBack) {
  start(quill_);
  session().signalProgram("SEGV");
  EXPECT_EQ(session().waitForExit(), 128 + 11);
  expectTerminalRestored();
}

}  // namespace
}  // namespace e2e
