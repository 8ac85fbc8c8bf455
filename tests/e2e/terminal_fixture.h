// The fixture of the end-to-end tests in tmux: a temporary drive C:, a
// program started on it in a fresh private tmux server, and the steps every
// dialogue takes (a key and what it brings up, a typed line, Quit).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "e2e/tmux_session.h"
#include "support/temp_dir.h"

namespace e2e {

// How InTerminal::start runs a program, set step by step:
// Launch().in(dir).withEnv("A=1").expecting("Ready").sized(70, 20).
struct Launch {
  std::string workDir;               // where it starts; the drive's root when empty
  std::string env;                   // more VAR=value words for its environment
  std::string expect = "Quit Menu";  // what it shows once it is ready for keys
  int columns = 80;
  int rows = 25;

  Launch& in(const std::string& dir) { return workDir = dir, *this; }
  Launch& withEnv(const std::string& words) { return env = words, *this; }
  Launch& expecting(const std::string& text) { return expect = text, *this; }
  Launch& sized(int width, int height) { return columns = width, rows = height, *this; }
};

class InTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!haveTmux()) GTEST_SKIP() << "tmux is not installed: no terminal to test in";
    std::filesystem::create_directories(drive_);
  }
  void TearDown() override { session_.reset(); }

  // The command line of a program of this build: "quill", "quillpw", "qlr".
  static std::string built(const std::string& program) {
    return quote(std::string(QUILL_BUILD_DIR) + "/" + program);
  }
  // Runs command with drive C: on the drive, in a fresh server (the last
  // one may still be going away), and waits until it is ready.
  void start(const std::string& command, const Launch& launch = Launch()) {
    session_ = std::make_unique<TmuxSession>(
        serverName("quill", ++starts_),
        launch.workDir.empty() ? drive_.string() : launch.workDir,
        "QUILL_DRIVE_C=" + quote(drive_.string()) + " " + launch.env, command, launch.columns,
        launch.rows);
    ASSERT_TRUE(session_->waitFor(launch.expect)) << "starting " << command;
  }
  TmuxSession& session() { return *session_; }

  // Writes a file into the drive's \QUILL, making the folder; reads one
  // back ("" when it is missing).
  void putQuillFile(const std::string& name, const std::string& bytes) const {
    std::filesystem::create_directories(quill_);
    std::ofstream(quill_ / name, std::ios::binary) << bytes;
  }
  std::string quillFile(const std::string& name) const {
    return test_support::readFile(quill_ / name);
  }

  // Sends a key and waits for what it should bring up.
  void press(const std::string& key, const std::string& expect) {
    session_->send(key);
    ASSERT_TRUE(session_->waitFor(expect)) << "after " << key;
  }
  // Types the text, then Enter.
  void typeLine(const std::string& text) {
    if (!text.empty()) session_->sendText(text);
    session_->send("Enter");
  }
  // After the program ended (as tmux and stty saw it): ordinary modes, main screen, visible cursor.
  void expectTerminalRestored() {
    const std::string stty = session().sttyAfterExit();
    EXPECT_NE(stty.find(" icanon"), std::string::npos) << stty;
    EXPECT_NE(stty.find(" echo "), std::string::npos) << stty;
    EXPECT_EQ(session().format("#{alternate_on}"), "0");
    EXPECT_EQ(session().format("#{cursor_flag}"), "1");
  }
  // Q in the basic edition's main menu: the program ends as Quit ends it.
  void quit() {
    session_->send("q");
    EXPECT_EQ(session_->waitForExit(), 0) << session_->capture();
  }

  test_support::TempDir dir_{"e2e"};
  const std::filesystem::path root_ = dir_.base();  // beside the drive: program copies
  const std::filesystem::path drive_ = root_ / "drive";
  const std::filesystem::path quill_ = drive_ / "QUILL";
  std::unique_ptr<TmuxSession> session_;

 private:
  int starts_ = 0;
};

}  // namespace e2e
