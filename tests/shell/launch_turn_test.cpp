// The launch lock on the scripted console: while another menu on the drive
// holds it, a launch and Quit wait for it 5 seconds by the clock, then show
// the one-line notice in the status rows with the error tones, write no
// batch and come back to the main menu; a lock let go during the wait is
// taken and the launch goes on.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "edition/edition.h"
#include "platform/program_end.h"
#include "platform/scripted/scripted_host.h"
#include "shell/main_loop.h"
#include "support/records.h"
#include "support/temp_drive.h"

namespace shell {
namespace {

constexpr const char* kNotice = "Another menu is launching: try again";

// Counts the time the menu pauses for (it reads no keys meanwhile) and
// lets the other menu's lock go once that reaches letGoAfterMs.
class PausingHost : public platform::ScriptedHost {
 public:
  PausingHost(platform::Files* files, std::unique_ptr<platform::HostFiles>& other,
              int letGoAfterMs)
      : ScriptedHost(files), other_(other), letGoAfterMs_(letGoAfterMs) {}
  void pause(int ms) override {
    if (other_ && paused >= letGoAfterMs_) other_.reset();
    if (other_) paused += ms;
    ScriptedHost::pause(ms);
  }

  int paused = 0;  // while the other menu held the lock

 private:
  std::unique_ptr<platform::HostFiles>& other_;
  int letGoAfterMs_;
};

class LaunchTurnTest : public ::testing::Test {
 protected:
  LaunchTurnTest() {
    drive_.put("QUILL.DAT", test_support::pageOf({test_support::programRecord("^Alpha")}));
    EXPECT_TRUE(other_->tryLaunchLock());
  }
  void typeLater(platform::ScriptedHost& host, std::string_view keys) {
    host.idle(1);
    host.keys(keys);
  }
  // Runs the menu until the script is used up; the end when it ended.
  std::optional<platform::Ending> run(platform::ScriptedHost& host) {
    host.setIdleAllowance(0);
    MenuState state(edition::basic());
    try {
      runMenu(host, state);
    } catch (const platform::ScriptExhausted&) {
      return std::nullopt;
    } catch (const platform::ProgramEnd& end) {
      return end.ending();
    }
    return std::nullopt;
  }
  static bool errorTonesPlayed(const platform::ScriptedHost& host) {
    const std::vector<platform::Tone> tones = {{500, 55}, {1500, 55}};
    for (const auto& sound : host.sounds)
      if (sound == tones) return true;
    return false;
  }

  test_support::TempDrive drive_{"turn"};
  // Another menu on the same drive, between its batch write and its start
  // command's opening of the batch.
  std::unique_ptr<platform::HostFiles> other_ =
      std::make_unique<platform::HostFiles>(drive_.table(), drive_.quill());
};

TEST_F(LaunchTurnTest, LaunchAndQuitWaitFiveSecondsThenSaySoAndWriteNothing) {
  for (const char* keys : {"pa", "q"}) {
    SCOPED_TRACE(keys);
    platform::HostFiles menu(drive_.table(), drive_.quill());
    PausingHost host(&menu, other_, 60000);
    for (const char key : std::string(keys)) typeLater(host, std::string(1, key));
    EXPECT_FALSE(run(host)) << "the menu ended";
    EXPECT_GE(host.paused, 5000);
    EXPECT_LE(host.paused, 5100);
    EXPECT_NE(host.rowText(24).find(kNotice), std::string::npos) << host.rowText(24);
    EXPECT_TRUE(errorTonesPlayed(host));
    EXPECT_EQ(host.rowText(6, 11, 23), "Programs Menu") << "back at the main menu";
    EXPECT_FALSE(drive_.exists("QUILL.BAT"));
  }
}

TEST_F(LaunchTurnTest, ALockLetGoDuringTheWaitIsTaken) {
  for (const char* keys : {"pa", "q"}) {
    SCOPED_TRACE(keys);
    other_ = std::make_unique<platform::HostFiles>(drive_.table(), drive_.quill());
    ASSERT_TRUE(other_->tryLaunchLock());
    platform::HostFiles menu(drive_.table(), drive_.quill());
    PausingHost host(&menu, other_, 1000);
    for (const char key : std::string(keys)) typeLater(host, std::string(1, key));
    const std::optional<platform::Ending> end = run(host);
    EXPECT_EQ(host.paused, 1000);
    ASSERT_TRUE(end) << host.rowText(24);
    EXPECT_EQ(end->status, 0) << end->message;
    EXPECT_TRUE(drive_.exists("QUILL.BAT"));
    EXPECT_TRUE(host.sounds.empty());
    std::filesystem::remove(drive_.path("QUILL.BAT"));
  }
}

}  // namespace
}  // namespace shell
