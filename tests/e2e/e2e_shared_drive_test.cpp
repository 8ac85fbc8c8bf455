// End to end on a drive that more than one menu uses. Two real users share
// a drive through a group (its \QUILL group-writable, mode 2775): a link
// the second user puts in \QUILL, as the batch file or as a sub-page, to a
// file of the first user's never gets that file written; the menu says
// "Permission denied" with the link's path, the secured cycle shows that,
// waits for a key and starts the menu again, and a link the first user
// owns is written through. Two menus started by hand on one drive and
// quit in the same second each end by the next second.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "e2e/pty_fixture.h"
#include "e2e/tmux_session.h"
#include "store/scramble.h"
#include "support/owner_area.h"
#include "support/records.h"

namespace e2e {
namespace {

using test_support::readFile;

constexpr const char* kTeam = "quill-team";
constexpr const char* kVictim = "quill-victim";
constexpr const char* kIntruder = "quill-intruder";
constexpr const char* kOwner = "Owner7";
constexpr const char* kBashrc = "# the victim's own start-up file\nalias ll='ls -l'\n";
constexpr const char* kPressAnyKey = "Press any key to continue . . .";

// Tests run side by side and may make the same group or user at once: a
// make that fails because another one got there first is no failure, so
// each is made until the name is there.
bool haveGroup(gid_t& gid) {
  return pollUntil([&] {
    if (const group* found = ::getgrnam(kTeam)) return gid = found->gr_gid, true;
    runCommand(std::string("groupadd ") + kTeam);
    return false;
  });
}

bool haveUser(const char* name, uid_t& uid) {
  return pollUntil([&] {
    if (const passwd* found = ::getpwnam(name)) return uid = found->pw_uid, true;
    runCommand(std::string("useradd -M -N -g ") + kTeam + " -s /usr/sbin/nologin " + name);
    return false;
  });
}

// The team's drive D: with its shared \QUILL, the victim's home as drive
// C:, and copies of the programs any user may run.
class SharedDrive : public OnPty {
 protected:
  void SetUp() override {
    OnPty::SetUp();
    if (::geteuid() != 0)
      GTEST_SKIP() << "two users are made with useradd and the menu runs as one: run as root";
    setpriv_ = runCommand("command -v setpriv");
    if (setpriv_.empty() || runCommand("command -v useradd").empty())
      GTEST_SKIP() << "setpriv or useradd is missing (util-linux, passwd)";
    setpriv_.pop_back();  // the line end
    ASSERT_TRUE(haveGroup(team_));
    ASSERT_TRUE(haveUser(kVictim, victim_));
    ASSERT_TRUE(haveUser(kIntruder, intruder_));
    fs::permissions(drive_, fs::perms(0755));
    ASSERT_NO_FATAL_FAILURE(make(home_, 0755, victim_));
    ASSERT_NO_FATAL_FAILURE(make(shared_.parent_path(), 0755, 0));
    ASSERT_NO_FATAL_FAILURE(make(shared_, 02775, victim_));
    ASSERT_NO_FATAL_FAILURE(put(home_ / ".bashrc", kBashrc, 0644));
    fs::create_directories(bin_);
    for (const char* program : {"qlr", "quill"})
      fs::copy_file(fs::path(QUILL_BUILD_DIR) / program, bin_ / program);
    test_support::copyWithOwnerPassword(fs::path(QUILL_BUILD_DIR) / "quillpw", bin_ / "quillpw",
                                        kOwner);
    for (const auto& program : fs::directory_iterator(bin_))
      fs::permissions(program.path(), fs::perms(0755));
  }

  void make(const fs::path& dir, int mode, uid_t owner) {
    fs::create_directories(dir);
    ASSERT_EQ(::chown(dir.c_str(), owner, team_), 0);
    ASSERT_EQ(::chmod(dir.c_str(), static_cast<mode_t>(mode)), 0);
  }
  // A file of the victim's.
  void put(const fs::path& path, const std::string& bytes, mode_t mode) {
    std::ofstream(path, std::ios::binary) << bytes;
    ASSERT_EQ(::chown(path.c_str(), victim_, team_), 0);
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
  }
  // A link in the shared \QUILL, made by owner.
  fs::path link(const std::string& name, const fs::path& target, uid_t owner) {
    const fs::path path = shared_ / name;
    fs::remove(path);
    fs::create_symlink(target, path);
    EXPECT_EQ(::lchown(path.c_str(), owner, team_), 0);
    return path;
  }
  // The main page: a program entry and a page link at position 2.
  void writeSharedPage(bool secured) {
    store::OptionRecord run = entry("^Run", "", "true");
    if (secured) run.password = store::scrambleText(test_support::blanks(8));
    const std::string pageLink =
        secured ? store::scrambleText(test_support::blanks(8)) : test_support::blanks(8);
    ASSERT_NO_FATAL_FAILURE(
        put(shared_ / "QUILL.DAT",
            test_support::pageOf({run, test_support::linkRecord("^Sub", pageLink)}), 0664));
  }
  // A program of the copies run as the victim on drive D:.
  PtyOptions asVictim(const std::vector<std::string>& command) const {
    PtyOptions options;
    options.argv = {setpriv_, "--reuid=" + std::to_string(victim_),
                    "--regid=" + std::to_string(team_), "--clear-groups"};
    for (const std::string& word : command) options.argv.push_back(word);
    options.env = {"QUILL_DRIVE_C=" + home_.string(),
                   "QUILL_DRIVE_D=" + shared_.parent_path().string(), "HOME=" + home_.string()};
    options.directory = shared_.string();
    return options;
  }
  // The menu run as the victim ends with the refusal of the link.
  void expectRefusedFor(const fs::path& link) {
    EXPECT_EQ(pty_->waitForExit().status, 1) << pty_->output();
    EXPECT_NE(pty_->output().find("Permission denied (" + link.string() + ")"), std::string::npos)
        << pty_->output();
  }
  // The form's fields for a program entry, then S: save.
  void addAnEntry() {
    for (const char* field : {"^Intruded\r", "C\r", "\r", "true\r", "\r", "\r"}) pty_->type(field);
    ASSERT_TRUE(pty_->waitFor("Do you wish to continue?")) << pty_->sinceMark();
    pty_->type("s");
  }

  std::string setpriv_;
  gid_t team_ = 0;
  uid_t victim_ = 0, intruder_ = 0;
  const fs::path home_ = drive_ / "victim";
  const fs::path shared_ = drive_ / "team" / "QUILL";
  const fs::path bin_ = drive_ / "bin";
};

TEST_F(SharedDrive, AnotherUsersLinkAsTheBatchFileLeavesItsTargetAsItWas) {
  ASSERT_NO_FATAL_FAILURE(writeSharedPage(false));
  const fs::path batch = link("QUILL.BAT", home_ / ".bashrc", intruder_);
  for (const bool launch : {true, false}) {
    SCOPED_TRACE(launch ? "a launch" : "Quit");
    start(asVictim({(bin_ / "quill").string()}));
    if (launch) {
      press("p", "un");
      pty_->type("r");
    } else {
      pty_->type("q");
    }
    expectRefusedFor(batch);
    EXPECT_EQ(readFile(home_ / ".bashrc"), kBashrc);
    pty_.reset();
  }

  ASSERT_NO_FATAL_FAILURE(put(home_ / "mine.bat", "", 0644));
  link("QUILL.BAT", home_ / "mine.bat", victim_);
  start(asVictim({(bin_ / "quill").string()}));
  quit();
  EXPECT_EQ(readFile(home_ / "mine.bat"), "ECHO OFF\r\nCD\\\r\n") << "the victim's own link";
  EXPECT_TRUE(fs::is_symlink(shared_ / "QUILL.BAT"));
}

TEST_F(SharedDrive, AnotherUsersLinkAsASubPageTakesNoRecord) {
  ASSERT_NO_FATAL_FAILURE(writeSharedPage(false));
  const std::string notes(2 * store::kRecordLength, 'n');
  ASSERT_NO_FATAL_FAILURE(put(home_ / "notes.txt", notes, 0644));
  ASSERT_NO_FATAL_FAILURE(put(home_ / "mine.002", "", 0644));
  const struct {
    fs::path target;
    uid_t owner;
  } cases[] = {{home_ / "notes.txt", intruder_}, {home_ / "mine.002", victim_}};
  for (const auto& c : cases) {
    const bool theirs = c.owner == intruder_;
    SCOPED_TRACE(theirs ? "the intruder's link" : "the victim's own link");
    const fs::path page = link("QUILL.002", c.target, c.owner);
    start(asVictim({(bin_ / "quill").string()}));
    press("a", "ub");
    press("s", "\u2554\u2550");  // the frame of the sub-page's list, read through the link
    pty_->type("\x1b[F");        // End: the new slot
    press("\r", "] Menu Parameters [");
    ASSERT_NO_FATAL_FAILURE(addAnEntry());
    if (theirs) {
      expectRefusedFor(page);
    } else {
      ASSERT_TRUE(pty_->waitFor(kMainMenu)) << pty_->sinceMark();
      quit();
    }
    pty_.reset();
  }
  EXPECT_EQ(readFile(home_ / "notes.txt"), notes);
  EXPECT_EQ(readFile(home_ / "mine.002").size(), store::kRecordLength);
}

// A link of root's on the way (as /home is on some systems) is no other
// user's: the victim's own link written through it still works.
TEST_F(SharedDrive, ALinkOfRootsOnTheWayIsWrittenThrough) {
  ASSERT_NO_FATAL_FAILURE(writeSharedPage(false));
  ASSERT_NO_FATAL_FAILURE(put(home_ / "mine.bat", "", 0644));
  const fs::path homes = drive_ / "homes-of-roots";
  fs::create_directory_symlink(home_.parent_path(), homes);  // made by root, as the test runs
  link("QUILL.BAT", homes / home_.filename() / "mine.bat", victim_);
  start(asVictim({(bin_ / "quill").string()}));
  quit();
  EXPECT_EQ(readFile(home_ / "mine.bat"), "ECHO OFF\r\nCD\\\r\n") << pty_->output();
}

// The secured cycle outlives the refusal as it outlives every failure: the
// message, a wait for a key, the menu again; only a Quit that writes its
// batch ends it.
TEST_F(SharedDrive, TheSecuredCycleShowsARefusedQuitAndStartsTheMenuAgain) {
  ASSERT_NO_FATAL_FAILURE(writeSharedPage(true));
  const fs::path batch = link("QUILL.BAT", home_ / ".bashrc", intruder_);
  PtyOptions options = asVictim({(bin_ / "qlr").string(), "--secured"});
  options.directory = shared_.parent_path().string();
  start(options);
  press("q", "Enter Password Please");
  press(std::string(kOwner) + "\r", kPressAnyKey);
  EXPECT_NE(pty_->sinceMark().find("Permission denied (" + batch.string() + ")"), std::string::npos)
      << pty_->sinceMark();
  pty_->mark();
  EXPECT_FALSE(pty_->waitFor(kMainMenu, kSettle)) << "the menu came back without a key";
  press("x", kMainMenu);
  EXPECT_EQ(readFile(home_ / ".bashrc"), kBashrc);

  fs::remove(batch);
  press("q", "Enter Password Please");
  pty_->type(std::string(kOwner) + "\r");
  EXPECT_EQ(pty_->waitForExit().status, 0) << pty_->output();
  EXPECT_EQ(readFile(home_ / ".bashrc"), kBashrc);
}

// Each quit screen waits for the clock's next second. A menu started by
// hand holds the launch lock only while it writes its batch, so a second
// one quitting in the same second is not held up until the first has
// ended (which put it a second later).
TEST_F(OnPty, TwoMenusStartedByHandQuitInOneSecondAndEachEndsByTheNext) {
  using Clock = std::chrono::system_clock;
  writeMainPage({entry("^Run", "", "true")});
  PtyJob first(optionsFor("quill")), second(optionsFor("quill"));
  ASSERT_TRUE(first.waitFor(kMainMenu) && second.waitFor(kMainMenu));
  // Early in a second whose next one is the quit screen's plain wait (58
  // and 59 wait for second 1).
  const auto earlyInASecond = [] {
    const auto now = Clock::now().time_since_epoch();
    const auto fraction = std::chrono::duration_cast<Milliseconds>(now % std::chrono::seconds(1));
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now).count() % 60;
    return fraction.count() > 50 && fraction.count() < 300 && seconds < 57;
  };
  const auto briefly = [] { std::this_thread::sleep_for(Milliseconds(5)); };
  ASSERT_TRUE(pollUntil(earlyInASecond, Milliseconds(5000), briefly));
  const auto typed = Clock::now();
  first.type("q");
  second.type("q");
  Clock::time_point ended[2];
  std::thread watch([&] {
    first.waitForExit();
    ended[0] = Clock::now();
  });
  second.waitForExit();
  ended[1] = Clock::now();
  watch.join();
  EXPECT_EQ(first.waitForExit().status, 0);
  EXPECT_EQ(second.waitForExit().status, 0);
  const auto nextSecond = std::chrono::floor<std::chrono::seconds>(typed) + std::chrono::seconds(1);
  for (const Clock::time_point end : ended) {
    const auto late = std::chrono::duration_cast<Milliseconds>(end - nextSecond).count();
    const auto took = std::chrono::duration_cast<Milliseconds>(end - typed).count();
    std::printf("a menu ended %lld ms after Quit, %lld ms after the next second began\n",
                static_cast<long long>(took), static_cast<long long>(late));
    EXPECT_LT(late, 500) << "ended in the second after the next";
  }
}

}  // namespace
}  // namespace e2e
