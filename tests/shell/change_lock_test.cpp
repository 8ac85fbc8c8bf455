// The change lock on the scripted console: while another menu holds it,
// Edit, Add, Delete and Move each show the one-line notice in the status
// rows with the error tones and come back to the main menu with the pages
// untouched; browsing and launching go on. At the start the menu removes
// what a killed run left (its temporaries, its lock file) and finishes a
// Move left unfinished, but not one another menu is still making.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>
#include <string>

#include "edition/edition.h"
#include "maintenance/change_lock.h"
#include "maintenance/move_intent.h"
#include "platform/program_end.h"
#include "platform/scripted/scripted_host.h"
#include "platform/files/temporary_files.h"
#include "shell/main_loop.h"
#include "support/records.h"
#include "support/screen_watch.h"
#include "support/temp_drive.h"

namespace shell {
namespace {

using test_support::FileMap;
using test_support::pageOf;

constexpr const char* kNotice = "The menu is being changed in another window.";

const std::string kMain = pageOf({test_support::programRecord("^Alpha"),
                                  test_support::linkRecord("^Beta", test_support::blanks(8))});
const std::string kSub = pageOf({test_support::programRecord("^One")});

class ChangeLockTest : public ::testing::Test {
 protected:
  ChangeLockTest() {
    host_->setIdleAllowance(0);
    drive_.putAll({{"QUILL.DAT", kMain}, {"QUILL.002", kSub}});
  }
  void typeLater(std::string_view keys) {
    host_->idle(1);
    host_->keys(keys);
  }
  // Runs the menu until the script is used up; the end when it ended.
  std::optional<platform::Ending> run() {
    try {
      runMenu(*host_, state_);
    } catch (const platform::ScriptExhausted&) {
      return std::nullopt;
    } catch (const platform::ProgramEnd& end) {
      return end.ending();
    }
    return std::nullopt;
  }
  bool noticeShown() const { return host_->rowText(24).find(kNotice) != std::string::npos; }
  bool errorTonesPlayed() const {
    const std::vector<platform::Tone> tones = {{500, 55}, {1500, 55}};
    for (const auto& sound : host_->sounds)
      if (sound == tones) return true;
    return false;
  }

  test_support::TempDrive drive_{"lock"};
  // Another menu on the same drive, with files of its own.
  platform::HostFiles other_{drive_.table(), drive_.quill()};
  std::unique_ptr<platform::ScriptedHost> host_ =
      std::make_unique<platform::ScriptedHost>(&drive_.files());
  MenuState state_{edition::basic()};
};

TEST_F(ChangeLockTest, EachCommandThatChangesPagesIsRefusedWhileAnotherMenuHoldsTheLock) {
  const platform::FileHandle held = other_.tryLock(maintenance::kChangeLockName);
  ASSERT_NE(held, 0);
  const FileMap before = drive_.snapshot();
  for (const char* command : {"e", "a", "d", "m"}) {
    SCOPED_TRACE(std::string("command ") + command);
    host_ = std::make_unique<platform::ScriptedHost>(&drive_.files());
    host_->setIdleAllowance(0);
    typeLater(command);
    typeLater("a");  // would pick an entry, were the command's list up
    state_ = MenuState(edition::basic());
    ASSERT_FALSE(run());
    EXPECT_TRUE(noticeShown());
    EXPECT_TRUE(errorTonesPlayed());
    EXPECT_EQ(host_->rowText(6, 11, 23), "Programs Menu") << "back at the main menu";
    EXPECT_EQ(drive_.snapshot(), before);
  }
  other_.unlock(held);
}

TEST_F(ChangeLockTest, BrowsingAndLaunchingTakeNoLock) {
  const platform::FileHandle held = other_.tryLock(maintenance::kChangeLockName);
  ASSERT_NE(held, 0);
  typeLater("p");
  typeLater("b");
  typeLater("o");
  const std::optional<platform::Ending> end = run();
  ASSERT_TRUE(end);
  EXPECT_EQ(end->status, 0) << end->message;
  EXPECT_TRUE(drive_.exists("QUILL.BAT"));
  other_.unlock(held);
}

// With no lock taken, browsing writes nothing: a link whose sub-page file
// is missing shows nothing and does not create it.
TEST_F(ChangeLockTest, BrowsingALinkWithoutItsPageCreatesNothing) {
  std::filesystem::remove(drive_.path("QUILL.002"));
  const FileMap before = drive_.snapshot();
  typeLater("p");
  typeLater("b");
  ASSERT_FALSE(run());
  EXPECT_EQ(drive_.snapshot(), before);
}

// Shown at the pass after the refused command, the notice stays until the
// next command's pass redraws the backdrop.
TEST_F(ChangeLockTest, TheNoticeStaysUntilTheNextCommandIsOver) {
  const platform::FileHandle held = other_.tryLock(maintenance::kChangeLockName);
  auto watched = std::make_unique<test_support::WatchedHost>(&drive_.files());
  std::vector<bool> shownAtWaits;
  watched->onWait = [&, host = watched.get()] {
    shownAtWaits.push_back(host->rowText(24).find(kNotice) != std::string::npos);
  };
  host_ = std::move(watched);
  host_->setIdleAllowance(0);
  typeLater("e");     // refused
  typeLater("p");     // the programs list, left with Esc
  typeLater("\x1b");
  ASSERT_FALSE(run());
  ASSERT_EQ(shownAtWaits.size(), 4u);
  EXPECT_EQ(shownAtWaits, (std::vector<bool>{false, true, true, false}));
  other_.unlock(held);
}

// A writer killed mid-way leaves its temporary unheld: the next start
// removes it, and the lock file of a killed command, but nothing else.
TEST_F(ChangeLockTest, TheStartRemovesWhatAKilledRunLeft) {
  std::string temporary;
  ::close(platform::createTemporary(drive_.quill(), "QUILL.BAT", temporary));
  drive_.put("QUILL.LCK", "");
  drive_.put("NOTES.TXT", "mine");
  const FileMap expected = {{"QUILL.DAT", kMain}, {"QUILL.002", kSub}, {"NOTES.TXT", "mine"}};
  ASSERT_FALSE(run());
  EXPECT_EQ(drive_.snapshot(), expected);
}

// A first pick's intent with its file parked: undone at the start, unless
// the other menu holding the lock is the one making that Move.
TEST_F(ChangeLockTest, TheStartUndoesALeftFirstPickUnlessItsMenuStillHoldsTheLock) {
  maintenance::MoveIntent firstPick;
  firstPick.first = 2;
  firstPick.parked = true;
  drive_.putAll({{"QUILL.JNL", maintenance::intentText(firstPick)}, {"QUILL.TMP", kSub}});
  std::filesystem::remove(drive_.path("QUILL.002"));
  const FileMap parked = drive_.snapshot();

  const platform::FileHandle held = other_.tryLock(maintenance::kChangeLockName);
  ASSERT_FALSE(run());
  FileMap withLock = parked;
  withLock["QUILL.LCK"] = "";
  EXPECT_EQ(drive_.snapshot(), withLock) << "another menu's Move under way is left alone";
  other_.unlock(held);

  state_ = MenuState(edition::basic());
  ASSERT_FALSE(run());
  EXPECT_EQ(drive_.snapshot(), (FileMap{{"QUILL.DAT", kMain}, {"QUILL.002", kSub}}));
}

// A local user who may read the lock file a killed Move left flocks it,
// shared or exclusive: the start still finishes the Move (and removes the
// file), and Edit is not refused.
TEST_F(ChangeLockTest, AReadersFlockOnALeftLockFileStopsNeitherTheStartNorACommand) {
  for (const int kind : {LOCK_SH, LOCK_EX}) {
    SCOPED_TRACE(kind == LOCK_SH ? "shared" : "exclusive");
    maintenance::MoveIntent firstPick;
    firstPick.first = 2;
    firstPick.parked = true;
    drive_.putAll({{"QUILL.JNL", maintenance::intentText(firstPick)}, {"QUILL.TMP", kSub},
                   {"QUILL.LCK", ""}});
    std::filesystem::remove(drive_.path("QUILL.002"));
    const int reader = ::open(drive_.path("QUILL.LCK").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    ASSERT_EQ(::flock(reader, kind | LOCK_NB), 0);
    host_ = std::make_unique<platform::ScriptedHost>(&drive_.files());
    host_->setIdleAllowance(0);
    typeLater("e");
    state_ = MenuState(edition::basic());
    ASSERT_FALSE(run());
    EXPECT_FALSE(noticeShown());
    EXPECT_NE(host_->rowText(6, 11, 23), "Programs Menu") << "Edit's list is up";
    ::close(reader);
    EXPECT_EQ(drive_.snapshot(), (FileMap{{"QUILL.DAT", kMain}, {"QUILL.002", kSub}}));
  }
}

// Two files in \QUILL that stand for one name of the page set: every
// command that changes pages is refused with a notice that names them and
// writes nothing; browsing takes the name that matches exactly.
TEST_F(ChangeLockTest, TwoFilesForOneNameStopEveryChangeButNotBrowsing) {
  const struct Case {
    const char* stale;
    const char* notice;
  } cases[] = {
      {"quill.002", "QUILL.002 and quill.002 are the same page: keep one"},
      {"Quill.Dat", "QUILL.DAT and Quill.Dat are the same page: keep one"},
      {"quill.tmp", "QUILL.TMP and quill.tmp are the same page: keep one"},
  };
  for (const Case& c : cases) {
    drive_.putAll({{"QUILL.DAT", kMain}, {"QUILL.002", kSub}, {c.stale, "stale"}});
    if (std::string(c.stale) == "quill.tmp") drive_.put("QUILL.TMP", "parked");
    const FileMap before = drive_.snapshot();
    for (const char* command : {"e", "a", "d", "m"}) {
      SCOPED_TRACE(std::string(c.stale) + ", command " + command);
      host_ = std::make_unique<platform::ScriptedHost>(&drive_.files());
      host_->setIdleAllowance(0);
      typeLater(command);
      typeLater("a");
      state_ = MenuState(edition::basic());
      ASSERT_FALSE(run());
      EXPECT_NE(host_->rowText(24).find(c.notice), std::string::npos) << host_->rowText(24);
      EXPECT_TRUE(errorTonesPlayed());
      EXPECT_EQ(host_->rowText(6, 11, 23), "Programs Menu") << "back at the main menu";
      EXPECT_EQ(drive_.snapshot(), before);
    }
    std::filesystem::remove(drive_.path(c.stale));
    std::filesystem::remove(drive_.path("QUILL.TMP"));
  }
  drive_.put("quill.002", "stale");
  host_ = std::make_unique<platform::ScriptedHost>(&drive_.files());
  host_->setIdleAllowance(0);
  typeLater("p");
  typeLater("b");
  state_ = MenuState(edition::basic());
  ASSERT_FALSE(run());
  std::string shown;
  for (int row = 1; row <= 25; ++row) shown += host_->rowText(row) + "\n";
  EXPECT_NE(shown.find("One"), std::string::npos) << "the exact name's page shows\n" << shown;
}

// A Move left with its sub-page parked, and a stale second name for the
// page it parked: the start neither finishes nor undoes it, but says why;
// once the owner keeps one file, the next start puts it right.
TEST_F(ChangeLockTest, TheStartLeavesAMoveParkedWhileANameStandsForTwoFiles) {
  maintenance::MoveIntent firstPick;
  firstPick.first = 2;
  firstPick.parked = true;
  drive_.putAll({{"QUILL.JNL", maintenance::intentText(firstPick)}, {"QUILL.TMP", kSub},
                 {"quill.002", "stale"}});
  std::filesystem::remove(drive_.path("QUILL.002"));
  drive_.put("Quill.002", "stale too");
  const FileMap parked = drive_.snapshot();
  ASSERT_FALSE(run());
  EXPECT_EQ(drive_.snapshot(), parked);
  EXPECT_NE(host_->rowText(24).find("Quill.002 and quill.002 are the same page: keep one"),
            std::string::npos)
      << host_->rowText(24);

  std::filesystem::remove(drive_.path("Quill.002"));
  std::filesystem::remove(drive_.path("quill.002"));
  host_ = std::make_unique<platform::ScriptedHost>(&drive_.files());
  host_->setIdleAllowance(0);
  state_ = MenuState(edition::basic());
  ASSERT_FALSE(run());
  EXPECT_EQ(drive_.snapshot(), (FileMap{{"QUILL.DAT", kMain}, {"QUILL.002", kSub}}));
}

}  // namespace
}  // namespace shell
