// A fixture for tests on a pseudo-terminal the test drives: a temporary
// drive C: with its \\QUILL, the programs started on the terminal, and what
// the tests look for in the bytes the programs write and in the modes.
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
  void SetUp() override { fs::create_directories(drive_ / "QUILL"); }
  PtyOptions optionsFor(const std::string& program) const {
    PtyOptions options;
    options.argv = {std::string(QUILL_BUILD_DIR) + "/" + program};
    options.env = {"QUILL_DRIVE_C=" + drive_.string(), "HOME=" + drive_.string()};
    options.directory = (drive_ / "QUILL").string();
    return options;
  }
  // Starts the program and waits for the main menu.
  void start(const PtyOptions& options) {
    pty_ = std::make_unique<PtyJob>(options);
    ASSERT_TRUE(pty_->started());
    ASSERT_TRUE(pty_->waitFor(kMainMenu)) << pty_->output();
  }
  void start(const std::string& program) { start(optionsFor(program)); }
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
};

}  // namespace e2e
