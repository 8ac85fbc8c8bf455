// A fixture for tests on a pseudo-terminal the test drives: a temporary
// drive C: with its \\QUILL and an OUT folder for the programs' traces, the
// programs started on the terminal, and what the tests look for in the bytes
// the programs write, the screen they draw and the modes.
#pragma once

#include <gtest/gtest.h>
#include <termios.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "e2e/pty_job.h"
#include "e2e/screen_model.h"
#include "store/option_record.h"
#include "support/records.h"
#include "support/temp_dir.h"

namespace e2e {

namespace fs = std::filesystem;

// The main menu's last item as the menu draws it (the hot letter Q is
// drawn in its own colour before the rest).
inline constexpr const char* kMainMenu = "uit Menu";
inline constexpr const char* kEnterFullScreen = "\x1b[?1049h";
inline constexpr const char* kLeaveFullScreen = "\x1b[?1049l";

inline bool raw(const termios& modes) { return (modes.c_lflag & (ICANON | ECHO | ISIG)) == 0; }

inline bool sameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// A program entry on drive C: that runs name in the directory path.
inline store::OptionRecord entry(const std::string& title, const std::string& path,
                                 const std::string& name, bool pause = false) {
  return {title, "C", path, name, " ", pause ? "Y" : " ", test_support::blanks(8)};
}

class OnPty : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(drive_ / "QUILL");
    fs::create_directories(drive_ / "OUT");
  }
  PtyOptions optionsFor(const std::string& program) const {
    PtyOptions options;
    options.argv = {std::string(QUILL_BUILD_DIR) + "/" + program};
    options.env = {"QUILL_DRIVE_C=" + drive_.string(), "HOME=" + drive_.string()};
    options.directory = (drive_ / "QUILL").string();
    return options;
  }
  // Starts the program and waits for the main menu.
  void start(const PtyOptions& options) {
    quirks_ = options.quirks;
    pty_ = std::make_unique<PtyJob>(options);
    ASSERT_TRUE(pty_->started());
    ASSERT_TRUE(pty_->waitFor(kMainMenu)) << pty_->output();
  }
  void start(const std::string& program) { start(optionsFor(program)); }
  // qlr from the drive's root, its programs told where OUT is.
  PtyOptions qlrOptions() const {
    PtyOptions options = optionsFor("qlr");
    options.directory = drive_.string();
    options.env.push_back("OUT=" + (drive_ / "OUT").string());
    return options;
  }
  // A shell script in the drive's folder, executable by anyone.
  void script(const std::string& relative, const std::string& body) const {
    const fs::path path = drive_ / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(path, fs::perms(0755));
  }
  bool waitForOut(const std::string& name) const {
    return pollUntil([&] { return fs::exists(drive_ / "OUT" / name); });
  }
  // Types keys (or mouse reports) and waits for what they bring up.
  void press(const std::string& keys, const std::string& expect) {
    pty_->mark();
    pty_->type(keys);
    ASSERT_TRUE(pty_->waitFor(expect)) << "after " << keys << ":\n" << pty_->sinceMark();
  }
  void quit() {
    pty_->type("q");
    EXPECT_EQ(pty_->waitForExit().status, 0) << pty_->output();
  }
  // The test terminal of that size: everything the programs wrote so far.
  ScreenModel screen(int rows = 25, int columns = 80) const {
    ScreenModel model(rows, columns, quirks_);
    model.feed(pty_->output());
    return model;
  }
  void writeMainPage(const std::vector<store::OptionRecord>& records) const {
    std::ofstream(drive_ / "QUILL" / "QUILL.DAT", std::ios::binary) << test_support::pageOf(records);
  }
  // Waits until the program has stopped (state T in /proc).
  bool waitUntilStopped() const {
    return pollUntil([this] {
      ProcessInfo info;
      return processInfo(pty_->pid(), info) && info.state == 'T';
    });
  }

  test_support::TempDir dir_{"sig"};
  const fs::path drive_ = dir_.base();
  std::unique_ptr<PtyJob> pty_;
  TerminalQuirks quirks_;  // the terminal's, as the last start() gave them
};

}  // namespace e2e
