// End to end: the secured edition on a copy of its executable (it writes
// its owner password into itself): the first run, the owner check and an
// entry's own password, through the start cycle.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "e2e/tmux_session.h"
#include "store/option_record.h"
#include "store/scramble.h"
#include "support/temp_dir.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

class SecuredEdition : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!haveTmux()) GTEST_SKIP() << "tmux is not installed: no terminal to test in";
    fs::create_directories(root_ / "bin");
    fs::create_directories(root_ / "drive" / "QUILL");
    for (const char* program : {"quillpw", "qlr"})
      fs::copy_file(fs::path(QUILL_BUILD_DIR) / program, root_ / "bin" / program);
  }
  void TearDown() override { session_.reset(); }
  void start(const std::string& program, const std::string& expect,
             const std::string& arguments = "") {
    // A fresh server for each start: the last one may still be going away.
    session_ = std::make_unique<TmuxSession>(
        serverName("quill-sec") + "-" + std::to_string(++starts_), (root_ / "drive").string(),
        "QUILL_DRIVE_C=" + quote((root_ / "drive").string()),
        quote((root_ / "bin" / program).string()) + arguments);
    ASSERT_TRUE(session_->waitFor(expect)) << session_->capture();
  }
  void typeLine(const std::string& text) {
    session_->send("-l " + quote(text));
    session_->send("Enter");
  }
  void firstRun(const std::string& password) {
    start("quillpw", "Please enter your password:");
    typeLine(password);
    ASSERT_TRUE(session_->waitFor("Initialization will terminate at next key press!"));
    EXPECT_EQ(session_->capture().find(password), std::string::npos) << "shown in the clear";
    session_->send("x");
    EXPECT_EQ(session_->waitForExit(), 2);
    session_.reset();
  }

  int starts_ = 0;
  test_support::TempDir dir_{"sec"};
  const fs::path root_ = dir_.base();
  std::unique_ptr<TmuxSession> session_;
};

TEST_F(SecuredEdition, FirstRunSetsTheOwnerPasswordThatGuardsTheCommands) {
  const auto before = fs::status(root_ / "bin" / "quillpw").permissions();
  firstRun("Owner7");
  EXPECT_EQ(fs::status(root_ / "bin" / "quillpw").permissions(), before);

  start("quillpw", "Quit Menu");
  session_->send("q");
  ASSERT_TRUE(session_->waitFor("Enter Password Please"));
  typeLine("owner7");  // case counts: refused, back to the menu
  ASSERT_TRUE(session_->waitFor("Quit Menu"));
  EXPECT_FALSE(fs::exists(root_ / "drive" / "QUILL" / "QUILL.BAT"));
  session_->send("q");
  ASSERT_TRUE(session_->waitFor("Enter Password Please"));
  typeLine("Owner7");
  EXPECT_EQ(session_->waitForExit(), 0) << session_->capture();
}

TEST_F(SecuredEdition, AnEntryWithItsOwnPasswordIsAskedForBeforeTheLaunch) {
  firstRun("Owner7");
  const store::OptionRecord guarded{"^Guarded", "C", "", "true", " ", " ",
                                    store::scrambleText("pw      ")};
  std::ofstream(root_ / "drive" / "QUILL" / "QUILL.DAT", std::ios::binary) << guarded.toBytes();
  start("qlr", "Quit Menu", " --secured");
  session_->send("Down");  // the secured edition's first item has no hot key
  session_->send("Up");
  session_->send("Enter");
  ASSERT_TRUE(session_->waitFor("Guarded"));
  session_->send("g");
  ASSERT_TRUE(session_->waitFor("Enter Password Please"));
  typeLine("nope");
  ASSERT_TRUE(session_->waitFor("Quit Menu"));
  EXPECT_FALSE(fs::exists(root_ / "drive" / "QUILL" / "QUILL.BAT"));
  session_->send("Enter");
  ASSERT_TRUE(session_->waitFor("Guarded"));
  session_->send("g");
  ASSERT_TRUE(session_->waitFor("Enter Password Please"));
  typeLine("pw");
  // Launched: the batch ran "true" and the cycle brought the menu back.
  for (int i = 0; i < 200 && !fs::exists(root_ / "drive" / "QUILL" / "QUILL.BAT"); ++i)
    usleep(20000);
  const std::string text = test_support::readFile(root_ / "drive" / "QUILL" / "QUILL.BAT");
  EXPECT_NE(text.find("\r\ntrue \r\n"), std::string::npos) << text;
  EXPECT_TRUE(session_->waitFor("Quit Menu")) << session_->capture();
}

}  // namespace
}  // namespace e2e
