// End to end on a pseudo-terminal the test drives: the start cycle holds.
// Ctrl+C and Ctrl+\ held down never end it, the secured cycle outlives a
// failing menu, a hang-up ends it at once, a killed menu's terminal is
// mended, keys typed after a choice reach the program, a failed drive
// change runs nothing, an entry on a drive past J launches nothing, a
// failed launch waits for a key, programs see PWD, and relative drive
// roots work.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "e2e/mouse_reports.h"
#include "e2e/pty_fixture.h"
#include "store/scramble.h"
#include "support/owner_area.h"

namespace e2e {
namespace {

using test_support::readFile;

constexpr const char* kOwner = "Owner7";
constexpr const char* kPressAnyKey = "Press any key to continue . . .";

class CycleOnPty : public OnPty {
 protected:
  // qlr from the drive's root: the build's own, or for the secured cycle
  // copies beside each other with the owner password set.
  PtyOptions qlrOptions(bool secured) const {
    PtyOptions options = OnPty::qlrOptions();
    if (!secured) return options;
    fs::create_directories(bin_);
    fs::copy_file(fs::path(QUILL_BUILD_DIR) / "qlr", bin_ / "qlr");
    test_support::copyWithOwnerPassword(fs::path(QUILL_BUILD_DIR) / "quillpw", bin_ / "quillpw",
                                        kOwner);
    options.argv = {(bin_ / "qlr").string(), "--secured"};
    return options;
  }
  // The secured edition's entries carry a scrambled blank password.
  static store::OptionRecord securedEntry(store::OptionRecord record) {
    record.password = store::scrambleText(test_support::blanks(8));
    return record;
  }
  // Opens the programs list: a hot key in the basic edition, the bar's
  // first item in the secured one.
  void openPrograms(bool secured, const std::string& expect) { press(secured ? "\r" : "p", expect); }
  void quit(bool secured) {
    if (secured) {
      press("q", "Enter Password Please");
      pty_->type(std::string(kOwner) + "\r");
    } else {
      pty_->type("q");
    }
    EXPECT_EQ(pty_->waitForExit().status, 0) << pty_->output();
  }
  std::string out(const std::string& name) const { return readFile(drive_ / "OUT" / name); }

  test_support::TempDir binDir_{"bin"};
  const fs::path bin_ = fs::path(binDir_.base()) / "bin";
};

// Ctrl+C and Ctrl+\ every 10 ms while entries are launched again and again:
// the interrupts land in the menu at every moment of its run (before its
// terminal is set up and while it gives it back), between the batch's
// lines and in the programs; the cycle is still there at the end.
TEST_F(CycleOnPty, CtrlCAndCtrlBackslashHeldDownNeverEndTheCycle) {
  for (const bool secured : {false, true}) {
    SCOPED_TRACE(secured ? "secured" : "basic");
    const store::OptionRecord zapper = entry("^Zapper Test", "", "true");
    writeMainPage({secured ? securedEntry(zapper) : zapper});
    start(qlrOptions(secured));
    std::atomic<bool> holding{true};
    std::thread burst([&] {
      for (int i = 0; holding; ++i) {
        pty_->type(i % 2 == 0 ? "\x03" : "\x1c");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    });
    for (int cycle = 0; cycle < 6 && !HasFailure(); ++cycle) {
      openPrograms(secured, "apper Test");
      press("z", kMainMenu);
    }
    holding = false;
    burst.join();
    // One more Ctrl+C, answered by the main menu's beep: the menu is reading
    // its keys again when Quit is typed.
    pty_->mark();
    pty_->type("\x03");
    ASSERT_TRUE(pty_->waitFor("\a")) << "no beep for Ctrl+C:\n" << pty_->sinceMark();
    quit(secured);
    pty_.reset();
  }
}

// A page its user may read but not write: browsing and launching work, and
// the write that Edit makes fails; the secured cycle shows the failure,
// waits for a key and starts the menu again.
TEST_F(CycleOnPty, TheSecuredCycleOutlivesAReadOnlyPageFile) {
  const store::OptionRecord zapper = securedEntry(entry("^Zapper Test", "", "true"));
  writeMainPage({zapper});
  const std::string page = readFile(drive_ / "QUILL" / "QUILL.DAT");
  PtyOptions options = qlrOptions(true);
  if (::geteuid() == 0) {
    // Root writes any file: the menu runs as nobody, who owns the drive.
    for (const fs::path& dir : {fs::path(dir_.base()), fs::path(binDir_.base()), bin_})
      fs::permissions(dir, fs::perms(0755));
    for (const auto& item : fs::recursive_directory_iterator(drive_))
      ASSERT_EQ(::chown(item.path().c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chown(drive_.c_str(), 65534, 65534), 0);
    options.asNobody = true;
  }
  fs::permissions(drive_ / "QUILL" / "QUILL.DAT", fs::perms(0444));
  start(options);
  openPrograms(true, "apper Test");
  press("z", kMainMenu);  // launched and back
  press("e", "Enter Password Please");
  press(std::string(kOwner) + "\r", "apper Test");
  press("z", "Program Run Name");
  pty_->mark();
  for (int field = 0; field < 10 && !pty_->waitFor("continue?", kSettle); ++field) pty_->type("\r");
  press("s", kPressAnyKey);
  EXPECT_NE(pty_->sinceMark().find("Permission denied"), std::string::npos) << pty_->sinceMark();
  press("x", kMainMenu);
  quit(true);
  EXPECT_EQ(readFile(drive_ / "QUILL" / "QUILL.DAT"), page);
}

// A sub-page file that cannot be opened (a link to nothing): the secured
// cycle outlives the failure, and only Quit with the owner password ends it.
TEST_F(CycleOnPty, TheSecuredCycleOutlivesAMissingPageFile) {
  writeMainPage({securedEntry(test_support::linkRecord("^Sub Page", test_support::blanks(8)))});
  fs::create_symlink("QUILL.GONE", drive_ / "QUILL" / "QUILL.001");
  start(qlrOptions(true));
  for (int attempt = 0; attempt < 2; ++attempt) {
    openPrograms(true, "ub Page");
    press("s", kPressAnyKey);
    EXPECT_NE(pty_->sinceMark().find("File not found"), std::string::npos) << pty_->sinceMark();
    press("\x03", kMainMenu);  // Ctrl+C is just a key here too
  }
  quit(true);
}

// With SIGHUP ignored qlr still ends when its terminal goes away, whether
// the menu has the terminal or qlr waits at a PAUSE.
TEST_F(CycleOnPty, TheCycleEndsWithinASecondOfItsTerminalGoingAway) {
  writeMainPage({entry("^Wait", "", "true", true)});
  for (const bool atPause : {false, true}) {
    SCOPED_TRACE(atPause ? "at the pause" : "in the menu");
    PtyOptions options = qlrOptions(false);
    options.ignoreHangUp = true;
    start(options);
    if (atPause) {
      openPrograms(false, "ait");
      press("w", kPressAnyKey);
    }
    const auto closed = std::chrono::steady_clock::now();
    pty_->hangUp();
    const PtyExit exit = pty_->waitForExit(Milliseconds(3000));
    const auto took = std::chrono::steady_clock::now() - closed;
    EXPECT_EQ(exit.status, 129);
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 1000);
    pty_.reset();
  }
}

// The menu killed outright cannot give the terminal back: qlr does, before
// it reports (modes, ordinary screen, visible cursor, the whole screen the
// scroll region).
TEST_F(CycleOnPty, QlrMendsTheTerminalAfterAMenuKilledBySigkill) {
  start(qlrOptions(false));
  std::vector<pid_t> menu;
  ASSERT_TRUE(pollUntil([&] { return (menu = childrenOf(pty_->pid())).size() == 1; }));
  ASSERT_TRUE(raw(pty_->modes()));
  pty_->mark();
  ASSERT_EQ(::kill(menu[0], SIGKILL), 0);
  EXPECT_EQ(pty_->waitForExit().status, 128 + SIGKILL);
  EXPECT_TRUE(sameModes(pty_->modes(), pty_->initialModes()));
  const std::string after = pty_->sinceMark();
  const size_t mended = after.find(kLeaveFullScreen);
  EXPECT_NE(mended, std::string::npos) << after;
  EXPECT_NE(after.find("\x1b[?25h"), std::string::npos) << "the cursor stays hidden";
  EXPECT_LT(after.find("\x1b[r"), mended) << "the scroll region is not the whole screen again";
  EXPECT_LT(mended, after.find("ended by signal 9")) << "reported before the terminal was mended";
}

// The key after the one that chose the entry was typed for the program:
// the menu leaves it unread and gives the terminal back without discarding it.
TEST_F(CycleOnPty, AKeyTypedJustAfterChoosingAnEntryReachesTheProgram) {
  script("reader.sh", "head -c 1 > \"$OUT/typed.new\" && mv \"$OUT/typed.new\" \"$OUT/typed\"");
  writeMainPage({entry("^Reader", "", "reader.sh")});
  start(qlrOptions(false));
  openPrograms(false, "eader");
  pty_->mark();
  pty_->type("rh\r");
  ASSERT_TRUE(waitForOut("typed")) << pty_->sinceMark();
  EXPECT_EQ(out("typed"), "h");
  ASSERT_TRUE(pty_->waitFor(kMainMenu));
  quit(false);
}

// An entry on a drive that is not set: neither its drive change nor its CD
// can be made, so its program is not run (it would run in \QUILL), and the
// message says what to set.
TEST_F(CycleOnPty, AFailedDriveChangeDoesNotRunTheProgram) {
  script("QUILL/record.sh", "touch \"$OUT/ran\"");
  store::OptionRecord onD = entry("^Record", "BIN", "record.sh");
  onD.driveSpec = "D";
  writeMainPage({onD});
  PtyOptions options = qlrOptions(false);
  options.env.push_back("QUILL_DRIVE_D=");
  start(options);
  openPrograms(false, "ecord");
  press("r", "Drive D: is not set (set QUILL_DRIVE_D to a directory)");
  ASSERT_TRUE(pty_->waitFor("record.sh was not run")) << pty_->sinceMark();
  ASSERT_TRUE(pty_->waitFor(kPressAnyKey)) << pty_->sinceMark();  // a failure's pause
  press("x", kMainMenu);
  EXPECT_FALSE(fs::exists(drive_ / "OUT" / "ran"));
  quit(false);
}

// An entry reaches drives A to J only: one on K launches nothing although
// QUILL_DRIVE_K is set, nor does one on 1; the bell rings, the main menu
// comes back and no batch is written.
TEST_F(CycleOnPty, AnEntryOnADriveNotAToJLaunchesNothing) {
  script("FAR/record.sh", "touch \"$OUT/ran\"");
  for (const char* drive : {"K", "1"}) {
    SCOPED_TRACE(std::string("drive ") + drive);
    store::OptionRecord far = entry("^Record", "", "record.sh");
    far.driveSpec = drive;
    writeMainPage({far});
    PtyOptions options = qlrOptions(false);
    options.env.push_back("QUILL_DRIVE_K=" + (drive_ / "FAR").string());
    start(options);
    openPrograms(false, "ecord");
    press("r", "\a");
    ASSERT_TRUE(pollUntil([&] { return !screen().shows("Record"); })) << "the list stayed up";
    EXPECT_TRUE(screen().shows("Programs Menu"));
    EXPECT_FALSE(fs::exists(drive_ / "QUILL" / "QUILL.BAT"));
    quit(false);
    EXPECT_FALSE(fs::exists(drive_ / "OUT" / "ran"));
    fs::remove(drive_ / "QUILL" / "QUILL.BAT");
    pty_.reset();
  }
}

// A launch that fails says why and waits for a key before the menu comes
// back, in both cycles: a missing program, a drive that is not set, a
// directory that is missing (a key or a click goes on). A program that ran
// and ended with status 1 brings the menu back at once.
TEST_F(CycleOnPty, ALaunchThatFailsWaitsForAKeyAndOneThatRanDoesNot) {
  script("QUILL/fails.sh", "exit 1");
  struct Case {
    const char* what;
    store::OptionRecord record;
    const char* message;  // empty: the program ran
  };
  store::OptionRecord onD = entry("^Launch Test", "", "fails.sh");
  onD.driveSpec = "D";
  const std::vector<Case> cases = {
      {"a missing program", entry("^Launch Test", "QUILL", "nosuch.sh"), "Bad command or file name"},
      {"a drive not set", onD, "Invalid drive specification"},
      {"a missing directory", entry("^Launch Test", "NOWHERE", "fails.sh"), "Invalid directory"},
      {"a program that exits 1", entry("^Launch Test", "QUILL", "fails.sh"), ""},
  };
  for (const bool secured : {false, true}) {
    PtyOptions options = qlrOptions(secured);
    options.env.push_back("QUILL_DRIVE_D=");
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (secured ? ", secured" : ", basic"));
      writeMainPage({secured ? securedEntry(c.record) : c.record});
      start(options);
      openPrograms(secured, "aunch Test");
      if (*c.message == '\0') {
        press("l", kMainMenu);
        EXPECT_EQ(pty_->sinceMark().find(kPressAnyKey), std::string::npos) << pty_->sinceMark();
      } else {
        press("l", kPressAnyKey);
        EXPECT_NE(pty_->sinceMark().find(c.message), std::string::npos) << pty_->sinceMark();
        EXPECT_FALSE(pty_->waitFor(kMainMenu, kSettle)) << "the menu came back without a key";
        press(secured ? sgrClick(20, 30) : "x", kMainMenu);  // a click counts, as at PAUSE
      }
      quit(secured);
      pty_.reset();
    }
  }
}

TEST_F(CycleOnPty, TheProgramSeesItsDirectoryInPwd) {
  script("TOOLS/where.sh", "printf '%s\\n%s\\n' \"$PWD\" \"$OLDPWD\" > \"$OUT/where\"");
  writeMainPage({entry("^Where", "TOOLS", "where.sh")});
  start(qlrOptions(false));
  openPrograms(false, "here");
  press("w", kMainMenu);
  ASSERT_TRUE(waitForOut("where"));
  EXPECT_EQ(out("where"), (drive_ / "TOOLS").string() + "\n" + (drive_ / "QUILL").string() + "\n");
  quit(false);
}

// A relative drive root is taken against the directory it was given in,
// by qlr (which passes it on absolute) and by the menu started directly.
TEST_F(CycleOnPty, ARelativeDriveRootWorks) {
  struct Case {
    const char* program;
    const char* root;
    const char* startIn;  // below the test's folder
  };
  const fs::path base = dir_.base();
  for (const Case c : {Case{"qlr", "x", ""}, Case{"qlr", ".", "x"}, Case{"quill", "x", ""}}) {
    SCOPED_TRACE(std::string(c.program) + " with QUILL_DRIVE_C=" + c.root);
    fs::remove_all(base / "x");
    fs::create_directories(base / "x" / "QUILL");
    PtyOptions options = optionsFor(c.program);
    options.env = {"QUILL_DRIVE_C=" + std::string(c.root), "HOME=" + (base / "home").string()};
    options.directory = (base / c.startIn).string();
    start(options);
    pty_->type("q");
    EXPECT_EQ(pty_->waitForExit().status, 0) << pty_->output();
    EXPECT_EQ(readFile(base / "x" / "QUILL" / "QUILL.BAT"), "ECHO OFF\r\nCD\\\r\n");
    pty_.reset();
  }
}

}  // namespace
}  // namespace e2e
