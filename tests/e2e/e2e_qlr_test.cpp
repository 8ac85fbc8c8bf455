// End to end: the start command in a real terminal on a temporary drive.
// First use, a launch by hot key with typed options, the pause, Quit, and
// a failing menu run that must not run an old batch file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "e2e/tmux_session.h"
#include "store/option_record.h"
#include "support/records.h"
#include "support/temp_dir.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using test_support::readFile;

std::vector<std::string> linesOf(const fs::path& p) {
  std::vector<std::string> lines;
  std::ifstream in(p);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class StartCycle : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!haveTmux()) GTEST_SKIP() << "tmux is not installed: no terminal to test in";
    fs::create_directories(drive_ / "TOOLS");
    // A program that records where it ran and what it was given.
    const fs::path recorder = drive_ / "TOOLS" / "record.sh";
    std::ofstream(recorder) << "#!/bin/sh\npwd > \"$OUT/cwd\"\n"
                               "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$OUT/args\"\n";
    fs::permissions(recorder, fs::perms::owner_all);
    fs::create_directories(drive_ / "OUT");
  }
  void TearDown() override { session_.reset(); }
  void writeMainPage(const std::vector<store::OptionRecord>& records) {
    dir_.file("QUILL/QUILL.DAT", test_support::pageOf(records));
  }
  void start() {
    session_ = std::make_unique<TmuxSession>(
        serverName("quill-qlr"), drive_.string(),
        "QUILL_DRIVE_C=" + quote(drive_.string()) + " OUT=" + quote((drive_ / "OUT").string()),
        quote(std::string(QUILL_BUILD_DIR) + "/qlr"));
    ASSERT_TRUE(session_->waitFor("Quit Menu")) << session_->capture();
  }

  test_support::TempDir dir_{"qlr"};
  const fs::path drive_ = dir_.base();
  std::unique_ptr<TmuxSession> session_;
};

store::OptionRecord entry(const std::string& title, const std::string& path,
                          const std::string& run, bool options, bool pause) {
  return {title, "C", path, run, options ? "Y" : " ", pause ? "y" : " ", std::string(8, ' ')};
}

TEST_F(StartCycle, FirstUseCreatesTheMenuDirectoryWithTheHelpDocument) {
  start();
  EXPECT_EQ(readFile(drive_ / "QUILL" / "QUILL.HLP"),
            readFile(fs::path(QUILL_SOURCE_DIR) / "docs" / "QUILL.HLP"));
  session_->send("q");
  EXPECT_EQ(session_->waitForExit(), 0) << session_->capture();
  EXPECT_EQ(readFile(drive_ / "QUILL" / "QUILL.BAT"), "ECHO OFF\r\nCD\\\r\n");
}

TEST_F(StartCycle, LaunchRunsTheProgramInItsDirectoryWithPlainArgumentsAndComesBack) {
  writeMainPage({entry("^Record", "TOOLS", "record.sh", true, false)});
  start();
  session_->send("p");
  ASSERT_TRUE(session_->waitFor("Record"));
  session_->send("r");
  ASSERT_TRUE(session_->waitFor("] Option ["));
  session_->send("-l ' -x ; touch X $(touch Y) a|b > Z'");
  session_->send("Enter");
  ASSERT_TRUE(session_->waitFor("Quit Menu")) << session_->capture();
  for (int i = 0; i < 100 && !fs::exists(drive_ / "OUT" / "args"); ++i) usleep(20000);
  EXPECT_EQ(linesOf(drive_ / "OUT" / "cwd"), std::vector<std::string>{(drive_ / "TOOLS").string()});
  const std::vector<std::string> expected = {"-x", ";", "touch", "X", "$(touch",
                                             "Y)", "a|b", ">", "Z"};
  EXPECT_EQ(linesOf(drive_ / "OUT" / "args"), expected);
  for (const char* stray : {"X", "Y", "Z"})
    for (const char* dir : {"TOOLS", "QUILL", "OUT", "."})
      EXPECT_FALSE(fs::exists(drive_ / dir / stray)) << dir << "/" << stray;
  session_->send("q");
  EXPECT_EQ(session_->waitForExit(), 0);
}

TEST_F(StartCycle, PauseWaitsForAKeyAfterTheProgram) {
  writeMainPage({entry("^Wait", "", "true", false, true)});
  start();
  session_->send("p");
  ASSERT_TRUE(session_->waitFor("Wait"));
  session_->send("w");
  ASSERT_TRUE(session_->waitFor("Press any key to continue . . .")) << session_->capture();
  usleep(300000);
  EXPECT_EQ(session_->capture().find("Quit Menu"), std::string::npos);
  session_->send("x");
  EXPECT_TRUE(session_->waitFor("Quit Menu")) << session_->capture();
  session_->send("q");
  EXPECT_EQ(session_->waitForExit(), 0);
}

TEST_F(StartCycle, AFailingMenuRunEndsTheCycleWithoutRunningTheOldBatch) {
  fs::create_directories(drive_ / "QUILL" / "QUILL.DAT");  // a page file that is a directory
  std::ofstream(drive_ / "QUILL" / "QUILL.BAT") << "ECHO OFF\r\nCD\\TOOLS\r\nrecord.sh stale\r\n";
  start();
  session_->send("p");
  EXPECT_EQ(session_->waitForExit(), 1) << session_->capture();
  EXPECT_TRUE(session_->waitFor("Is a directory")) << session_->capture();
  EXPECT_FALSE(fs::exists(drive_ / "OUT" / "args"));
}

}  // namespace
}  // namespace e2e
