// End to end: the real menu program in a real terminal (tmux), on a
// temporary drive: the start-up screen, the bar, Quit and its batch file,
// and the terminal given back after Quit, a fatal error and SIGTERM.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "e2e/tmux_session.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

class MenuInTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!haveTmux()) GTEST_SKIP() << "tmux is not installed: no terminal to test in";
    drive_ = fs::temp_directory_path() /
             ("quill-e2e-" + std::to_string(getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(drive_);
    fs::create_directories(drive_ / "QUILL");
  }
  void TearDown() override {
    session_.reset();
    if (!drive_.empty()) fs::remove_all(drive_);
  }
  void start(const fs::path& workDir) {
    const std::string socket = "quill-e2e-" + std::to_string(getpid()) + "-" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    session_ = std::make_unique<TmuxSession>(
        socket, workDir.string(), "QUILL_DRIVE_C=" + quote(drive_.string()),
        quote(std::string(QUILL_BUILD_DIR) + "/quill"));
    ASSERT_TRUE(session_->waitFor("Quit Menu")) << session_->capture();
  }
  std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // After the program ended: ordinary modes, main screen, visible cursor.
  void expectTerminalRestored() {
    const std::string stty = slurp(drive_ / "QUILL" / ".stty");
    const std::string stty2 = stty.empty() ? slurp(drive_ / ".stty") : stty;
    EXPECT_NE(stty2.find(" icanon"), std::string::npos) << stty2;
    EXPECT_NE(stty2.find(" echo "), std::string::npos) << stty2;
    EXPECT_EQ(runCommand(session_->tmux() + " display -p -t 0 '#{alternate_on}'"), "0\n");
    EXPECT_EQ(runCommand(session_->tmux() + " display -p -t 0 '#{cursor_flag}'"), "1\n");
  }

  fs::path drive_;
  std::unique_ptr<TmuxSession> session_;
};

TEST_F(MenuInTerminal, StartUpScreenShowsBackdropMenuCreditsAndClock) {
  start(drive_ / "QUILL");
  const auto rows = session_->lines();
  ASSERT_GE(rows.size(), 25u);
  EXPECT_EQ(rows[0].rfind("╔══] ORB [═", 0), 0u) << rows[0];
  EXPECT_EQ(rows[20].rfind("╠══", 0), 0u) << rows[20];
  // The main menu: item 1 at column 11 of row 6 (the marker is not shown).
  EXPECT_EQ(rows[5].find("Programs Menu"), std::string("║▓▓▓▓▓▓▓▓").size()) << rows[5];
  EXPECT_NE(rows[11].find("Quit Menu"), std::string::npos);
  EXPECT_NE(rows[4].find("Menu system courtesy of"), std::string::npos) << rows[4];
  EXPECT_TRUE(std::regex_search(rows[22], std::regex(" [0-9]{2}:[0-9]{2}:[0-9]{2} ")))
      << rows[22];
  EXPECT_TRUE(std::regex_search(rows[22], std::regex(" [0-9]{2}-[0-9]{2}-[0-9]{4} ")));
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
  for (int i = 0; i < 100 && colourRow(6) == editBefore; ++i) usleep(20000);
  EXPECT_NE(colourRow(6), editBefore);
  EXPECT_NE(colourRow(5), programsBefore);
  // The new bar row now looks as the first row did, and the other way round.
  auto strip = [](std::string s) { return std::regex_replace(s, std::regex("Programs Menu|Edit Menu"), "X"); };
  EXPECT_EQ(strip(colourRow(6)).find("X"), strip(programsBefore).find("X"));
}

TEST_F(MenuInTerminal, QuitWritesTheExitBatchAndGivesTheTerminalBack) {
  start(drive_ / "QUILL");
  session_->send("q");
  EXPECT_EQ(session_->waitForExit(), 0) << session_->capture();
  EXPECT_EQ(slurp(drive_ / "QUILL" / "QUILL.BAT"), "ECHO OFF\r\nCD\\\r\n");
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
  const std::string shellPid = session_->panePid();
  runCommand("pkill -TERM -P " + shellPid.substr(0, shellPid.find('\n')));
  EXPECT_EQ(session_->waitForExit(), 128 + 15);
  expectTerminalRestored();
}

}  // namespace
}  // namespace e2e
