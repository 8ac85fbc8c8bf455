// Tests of the cycle with stand-in menu programs: small shell scripts that
// end with a chosen status and, when asked, replace \QUILL\QUILL.BAT the way
// the menu does (a new file renamed over the old). Programs in the batch
// files are scripts that note their arguments in a file.
#include "qlr/cycle.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/files/lock_files.h"
#include "qlr/foreground_runner.h"
#include "qlr_test_support.h"

namespace qlr {
namespace {

class CycleTest : public ::testing::Test {
 protected:
  CycleTest() : runner(nullptr, true) {
    tree.dir("c");
    tree.dir("d");
    tree.script("bin/mark", "printf '%s\\n' \"$@\" >> '" + tree.at("marks") + "'");
    setup.drives = platform::DriveTable({{'C', tree.at("c")}, {'D', tree.at("d")}});
    setup.startDrive = 'C';
    setup.helpSources = {tree.file("share/QUILL.HLP", "the help")};
    setup.pathVariable = tree.at("bin") + ":/usr/bin:/bin";
  }

  // A stand-in menu: counts its runs, notes where it ran, writes the batch
  // file prepared for this run (batch1, batch2, ...) when there is one and
  // exits with the status prepared for this run (0 when none).
  void makeMenu() {
    const std::string t = "'" + tree.base() + "'";
    // The count is raised first because it selects the files for this run. The signal comes after
    // the batch file is in place, so a menu can be killed having already written a new batch.
    setup.menuPath =
        tree.script("menu/quill",
                    "n=$(cat " + t + "/count 2>/dev/null || echo 0); n=$((n + 1)); echo $n > " + t +
                        "/count\n"
                        "pwd >> " +
                        t +
                        "/menu-cwd\n"
                        "if [ -f " +
                        t + "/batch$n ]; then cp " + t +
                        "/batch$n QUILL.NEW && mv QUILL.NEW QUILL.BAT; fi\n"
                        "if [ -f " +
                        t +
                        "/signal$n ]; then kill -TERM $$; fi\n"
                        "exit $(cat " +
                        t + "/status$n 2>/dev/null || echo 0)");
  }
  // An empty batch text writes no batch file, which stands for a menu that ends without launching
  // anything; it does not delete one prepared earlier for the same run. The status file is written
  // either way.
  void prepareRun(int run, const std::string& batch, int status = 0) {
    if (!batch.empty()) tree.file("batch" + std::to_string(run), batch);
    tree.file("status" + std::to_string(run), std::to_string(status));
  }
  int runs() const {
    // The menu creates the count file itself, so a missing file means that it did not run.
    return fs::exists(tree.at("count")) ? std::stoi(readFile(tree.at("count"))) : 0;
  }
  std::string marks() const { return readFile(tree.at("marks")); }
  int cycle() { return runCycle(setup, runner, console); }

  TempTree tree;
  CycleSetup setup;
  ForegroundRunner runner;
  RecordingConsole console;
};

TEST_F(CycleTest, BatchWrittenByTheMenuIsRunInQuill) {
  makeMenu();
  prepareRun(1, "ECHO OFF\r\nECHO hello\r\nmark ran \"in quill\"\r\nCD\\\r\n");
  EXPECT_EQ(cycle(), 0);
  EXPECT_EQ(runs(), 1);
  EXPECT_EQ(readFile(tree.at("menu-cwd")), tree.at("c/QUILL") + "\n");
  EXPECT_EQ(readFile(tree.at("c/QUILL/QUILL.HLP")), "the help");
  EXPECT_EQ(console.transcript, "C:\\QUILL>ECHO OFF\nhello\n");
  EXPECT_EQ(marks(), "ran\nin quill\n");
}

TEST_F(CycleTest, OtherEndsOfTheMenuNeverRunTheBatchFile) {
  for (const int status : {1, 2, 3}) {
    tree.file("c/QUILL/QUILL.BAT", "mark stale\r\n");
    // Without this the second pass would be run 2 and would miss the status prepared for run 1.
    fs::remove(tree.at("count"));
    makeMenu();
    prepareRun(1, "", status);
    EXPECT_EQ(cycle(), status);
    EXPECT_EQ(marks(), "") << "status " << status;
    EXPECT_EQ(console.transcript, "") << "status " << status << ": the menu's message stands alone";
  }
}

TEST_F(CycleTest, StatusZeroWithoutANewBatchFileRunsNothing) {
  tree.file("c/QUILL/QUILL.BAT", "mark stale\r\n");
  makeMenu();
  // Status 0 promises a batch file, but the one present is left from before and was not replaced.
  // Running it would repeat an old launch, so the cycle reports an error and returns 1.
  prepareRun(1, "", 0);
  EXPECT_EQ(cycle(), 1);
  EXPECT_EQ(marks(), "");
  EXPECT_EQ(console.transcript, "<ERROR the menu ended without writing \\QUILL\\QUILL.BAT>\n");
}

TEST_F(CycleTest, MenuEndedByASignalEndsTheCycle) {
  makeMenu();
  prepareRun(1, "mark written before the signal\r\n");
  tree.file("signal1", "");
  // A signal is reported the way shells do, as 128 plus its number, here 128 + 15 = 143. The batch
  // file is new this time and still must not run.
  EXPECT_EQ(cycle(), 128 + SIGTERM);
  EXPECT_EQ(marks(), "");
  // The menu could not give the terminal back: qlr does, then reports.
  EXPECT_EQ(console.transcript.rfind("<RESTORE><ERROR " + setup.menuPath + " ended by signal 15", 0),
            0u)
      << console.transcript;
}

TEST_F(CycleTest, TheSecuredCycleIsLeftOnlyByTheMenusOwnEnd) {
  setup.secured = true;
  makeMenu();
  prepareRun(1, "", 1);  // a failure, its message on the screen
  prepareRun(2, "", 0);  // status 0 without a batch file
  prepareRun(3, "ECHO OFF\r\nmark launched\r\nQLR\r\n");
  prepareRun(4, "", 1);
  prepareRun(5, "ECHO OFF\r\nCD\\\r\n");  // Quit's exit batch
  // Runs 1, 2 and 4 each lead to a pause and another menu. Run 3 comes back through its QLR line.
  // Only run 5, whose batch ends without QLR, finishes the cycle with 0.
  EXPECT_EQ(cycle(), 0);
  EXPECT_EQ(runs(), 5);
  EXPECT_EQ(marks(), "launched\n");
  EXPECT_EQ(console.transcript,
            "<PAUSE><ERROR the menu ended without writing \\QUILL\\QUILL.BAT>\n<PAUSE>"
            "C:\\QUILL>ECHO OFF\n<PAUSE>C:\\QUILL>ECHO OFF\n");
}

TEST_F(CycleTest, TheSecuredCycleEndsAtTheFirstRunOrWhenTheTerminalIsGone) {
  struct Case {
    const char* what;
    int menuStatus;  // of every run
    int keys;        // pauses answered before the terminal is gone
    int status;
    int runs;
  };
  // In the last case the pauses after runs 1 and 2 are answered and the one after run 3 is not,
  // which gives three runs and status 129.
  const std::vector<Case> cases = {
      {"the owner password set", 2, -1, 2, 1},
      {"the menu lost its terminal", 129, -1, 129, 1},
      {"gone at the pause after a failure", 1, 0, 129, 1},
      {"failures, then gone", 1, 2, 129, 3},
  };
  setup.secured = true;
  for (const Case& c : cases) {
    fs::remove(tree.at("count"));
    makeMenu();
    // Three runs are prepared because the longest case needs three; a run without a status file
    // would end with 0 instead.
    for (int run = 1; run <= 3; ++run) prepareRun(run, "", c.menuStatus);
    console.transcript.clear();
    console.pausesLeft = c.keys;
    EXPECT_EQ(cycle(), c.status) << c.what;
    EXPECT_EQ(runs(), c.runs) << c.what;
  }
}

TEST_F(CycleTest, ATerminalGoneAtTheBatchsPauseEndsTheCycle) {
  makeMenu();
  prepareRun(1, "ECHO OFF\r\nPAUSE\r\nmark after the pause\r\nQLR\r\n");
  console.pausesLeft = 0;
  // The same status as for a menu that lost its terminal, this time from the batch's own pause and
  // without the secured setting. The QLR line is not reached, so the menu runs once.
  EXPECT_EQ(cycle(), 129);
  EXPECT_EQ(runs(), 1);
  EXPECT_EQ(marks(), "");
}

TEST_F(CycleTest, QlrLineRunsTheMenuAgain) {
  makeMenu();
  tree.dir("d/WP");
  // The batch leaves C: for D:\WP and returns before QLR, so all three menus run in C:\QUILL. The
  // line after QLR must leave no mark.
  prepareRun(1,
             "ECHO OFF\r\nD:\r\nCD\\WP\r\nmark first\r\nC:\r\nCD\\QUILL\r\nQLR\r\nmark never\r\n");
  prepareRun(2, "ECHO OFF\r\nmark second\r\nQLR\r\n");
  prepareRun(3, "ECHO OFF\r\nCD\\\r\n");
  EXPECT_EQ(cycle(), 0);
  EXPECT_EQ(runs(), 3);
  EXPECT_EQ(marks(), "first\nsecond\n");
  const std::string quill = tree.at("c/QUILL") + "\n";
  EXPECT_EQ(readFile(tree.at("menu-cwd")), quill + quill + quill);
}

TEST_F(CycleTest, QlrOnAnotherDriveRunsTheMenuInThatDrivesQuill) {
  makeMenu();
  // QLR is read while D: is current, so the second menu runs in D's \QUILL. The test does not make
  // that directory: the cycle has to create it and put the help file there.
  prepareRun(1, "ECHO OFF\r\nD:\r\nQLR\r\n");
  prepareRun(2, "", 1);
  EXPECT_EQ(cycle(), 1);
  EXPECT_EQ(readFile(tree.at("menu-cwd")), tree.at("c/QUILL") + "\n" + tree.at("d/QUILL") + "\n");
  EXPECT_EQ(readFile(tree.at("d/QUILL/QUILL.HLP")), "the help");
}

TEST_F(CycleTest, MissingMenuProgramIsReported) {
  // makeMenu() is not called, so this path names a file that does not exist and the start itself
  // fails.
  setup.menuPath = tree.at("menu/quill");
  EXPECT_EQ(cycle(), 1);
  EXPECT_EQ(console.transcript,
            "<ERROR cannot start " + setup.menuPath + ": No such file or directory>\n");
}

TEST_F(CycleTest, DriveWithoutADirectoryIsReported) {
  makeMenu();
  // E: is not in the drive table. The cycle must notice this before it starts the menu, hence the
  // count of zero runs.
  setup.startDrive = 'E';
  EXPECT_EQ(cycle(), 1);
  EXPECT_EQ(runs(), 0);
  EXPECT_EQ(console.transcript, "<ERROR drive E: has no directory: set QUILL_DRIVE_E>\n");
}

// Stands in for the menu's side of the launch lock: it locks the
// descriptor handed down before the stand-in menu runs, as the menu does
// before it writes its batch. What it finds is noted: whether the lock was
// still held once the menu had ended, and free again at every program line.
class LaunchLockWatch : public ProgramRunner {
 public:
  LaunchLockWatch(ProgramRunner& real, std::string lockPath)
      : real_(real), lockPath_(std::move(lockPath)) {}

  RunResult runMenu(const std::string& path, const std::string& directory,
                    int launchLock) override {
    lockedByMenu.push_back(launchLock >= 0 && platform::tryWriteLock(launchLock));
    const RunResult result = real_.runMenu(path, directory, launchLock);
    heldAfterMenu.push_back(othersFind() == EAGAIN);
    return result;
  }
  RunResult run(const std::string& path, const std::vector<std::string>& argv,
                const std::string& directory) override {
    freeAtProgram.push_back(othersFind() == 0);
    return real_.run(path, argv, directory);
  }

  std::vector<bool> lockedByMenu, heldAfterMenu, freeAtProgram;

 private:
  // What another menu's attempt at the lock answers (0: it got it, and
  // lets it go again at once).
  int othersFind() const {
    const int fd = ::open(lockPath_.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return errno;
    const int answer = platform::tryWriteLock(fd) ? 0 : errno;
    ::close(fd);
    return answer;
  }

  ProgramRunner& real_;
  std::string lockPath_;
};

// The menu alone inherits the open lock file (named in its environment);
// the lock it takes outlasts it until qlr has opened the batch, and is let
// go before any line of the batch runs, at every pass.
TEST_F(CycleTest, TheLaunchLockHoldsFromTheMenusEndUntilItsBatchIsOpen) {
  tree.script("bin/fds", "ls -l /proc/$$/fd | grep -c QLR.LCK >> '" + tree.at("marks") +
                             "'; echo \"${QUILL_LAUNCH_LOCK-unset}\" >> '" + tree.at("marks") + "'");
  makeMenu();
  prepareRun(1, "ECHO OFF\r\nfds\r\nQLR\r\n");
  prepareRun(2, "ECHO OFF\r\nfds\r\nCD\\\r\n");
  const std::string menu = setup.menuPath;
  setup.menuPath = tree.script("menu/locked", "readlink /proc/$$/fd/$QUILL_LAUNCH_LOCK >> '" +
                                                  tree.at("menu-lock") + "'\nexec '" + menu + "'");
  LaunchLockWatch watch(runner, tree.at("c/QUILL/QLR.LCK"));
  EXPECT_EQ(runCycle(setup, watch, console), 0);
  EXPECT_EQ(runs(), 2);
  const std::string lock = tree.at("c/QUILL/QLR.LCK") + "\n";
  EXPECT_EQ(readFile(tree.at("menu-lock")), lock + lock);
  EXPECT_EQ(marks(), "0\nunset\n0\nunset\n") << "a program inherits the lock";
  EXPECT_EQ(watch.lockedByMenu, (std::vector<bool>{true, true}));
  EXPECT_EQ(watch.heldAfterMenu, (std::vector<bool>{true, true}));
  EXPECT_EQ(watch.freeAtProgram, (std::vector<bool>{true, true}));
  struct stat info {};
  ASSERT_EQ(::stat(tree.at("c/QUILL/QLR.LCK").c_str(), &info), 0);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(info.st_mode & 07777,
            0644u & ~mask & platform::lockFileModeIn(tree.at("c/QUILL")))
      << "made as the page files are, open only to those who may write the folder";
}

}  // namespace
}  // namespace qlr
