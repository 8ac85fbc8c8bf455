// End to end: the real menu program in a real terminal (tmux), on a
// temporary drive: the start-up screen, the bar, Quit and its batch file,
// and the terminal given back after Quit, a fatal error and SIGTERM.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "e2e/tmux_session.h"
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

class MenuInTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!haveTmux()) GTEST_SKIP() << "tmux is not installed: no terminal to test in";
    fs::create_directories(drive_ / "QUILL");
  }
  void TearDown() override { session_.reset(); }
  void start(const fs::path& workDir, int columns = 80, int rows = 25,
             const std::string& expect = "Quit Menu") {
    session_ = std::make_unique<TmuxSession>(
        serverName("quill-e2e"), workDir.string(), "QUILL_DRIVE_C=" + quote(drive_.string()),
        quote(std::string(QUILL_BUILD_DIR) + "/quill"), columns, rows);
    ASSERT_TRUE(session_->waitFor(expect)) << session_->capture();
  }
  // After the program ended: ordinary modes, main screen, visible cursor.
  void expectTerminalRestored() {
    const std::string stty = session_->sttyAfterExit();
    EXPECT_NE(stty.find(" icanon"), std::string::npos) << stty;
    EXPECT_NE(stty.find(" echo "), std::string::npos) << stty;
    EXPECT_EQ(session_->format("#{alternate_on}"), "0");
    EXPECT_EQ(session_->format("#{cursor_flag}"), "1");
  }

  test_support::TempDir dir_{"e2e"};
  const fs::path drive_ = dir_.base();
  std::unique_ptr<TmuxSession> session_;
};

TEST_F(MenuInTerminal, StartUpScreenShowsBackdropMenuCreditsAndClock) {
  start(drive_ / "QUILL");
  const auto rows = session_->lines();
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
  start(drive_ / "QUILL");
  auto colourRow = [&](int index) {
    std::istringstream in(session_->capture(true));
    std::string line;
    for (int i = 0; i <= index && std::getline(in, line); ++i) {}
    return line;
  };
  const std::string editBefore = colourRow(6);
  const std::string programsBefore = colourRow(5);
  session_->send("Down");
  EXPECT_TRUE(session_->waitUntil([&] { return colourRow(6) != editBefore; }));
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
  start(drive_ / "QUILL");
  session_->send("q");
  EXPECT_EQ(session_->waitForExit(), 0) << session_->capture();
  EXPECT_EQ(readFile(drive_ / "QUILL" / "QUILL.BAT"), "ECHO OFF\r\nCD\\\r\n");
  expectTerminalRestored();
}

TEST_F(MenuInTerminal, MissingMenuDirectoryAtQuitIsAFatalErrorOnOneLine) {
  fs::remove_all(drive_ / "QUILL");
  start(drive_);
  session_->send("Q");
  EXPECT_EQ(session_->waitForExit(), 1);
  EXPECT_TRUE(session_->waitFor("Path not found")) << session_->capture();
  expectTerminalRestored();
}

TEST_F(MenuInTerminal, SigtermEndsTheMenuAndRestoresTheTerminal) {
  start(drive_ / "QUILL");
  session_->signalProgram("TERM");
  EXPECT_EQ(session_->waitForExit(), 128 + 15);
  expectTerminalRestored();
}

TEST_F(MenuInTerminal, ASmallWindowAsksToBeEnlargedThenTheMenuGoesOn) {
  start(drive_ / "QUILL", 70, 20, "at least 80 x 25");
  EXPECT_EQ(session_->capture().find("Quit Menu"), std::string::npos);
  session_->resize(80, 25);
  EXPECT_TRUE(session_->waitFor("Quit Menu")) << session_->capture();
  EXPECT_TRUE(session_->waitFor("] ORB ["));
  session_->send("q");
  EXPECT_EQ(session_->waitForExit(), 0);
}

TEST_F(MenuInTerminal, ACrashSignalStillGivesTheTerminalBack) {
  start(drive_ / "QUILL");
  session_->signalProgram("SEGV");
  EXPECT_EQ(session_->waitForExit(), 128 + 11);
  expectTerminalRestored();
}

}  // namespace
}  // namespace e2e
