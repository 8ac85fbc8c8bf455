// Tests of the real program runner with real processes: shell characters in
// a batch line reach the program as plain arguments and do nothing, the
// status and signal of a program come back, a program that cannot start is
// told apart, and the child runs in its own process group in the directory
// asked for, with Ctrl+C's signals not ignored and no signal blocked.
#include "qlr/foreground_runner.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <sstream>
#include <string>
#include <vector>

#include "qlr/batch_interpreter.h"
#include "qlr/ignored_signals.h"
#include "qlr_test_support.h"
#include "support/batch_lines.h"

namespace qlr {
namespace {

std::string currentDirectory() { return fs::current_path().string(); }

class ForegroundRunnerTest : public ::testing::Test {
 protected:
  ForegroundRunnerTest() : runner(nullptr, true) {}

  RunResult shell(const std::string& command) {
    return runner.run("/bin/sh", {"sh", "-c", command}, tree.base());
  }

  TempTree tree;
  ForegroundRunner runner;
};

TEST_F(ForegroundRunnerTest, ShellCharactersInABatchLineAreJustArguments) {
  tree.dir("c");
  tree.script("c/args",
              "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + tree.at("args.txt") + "'");
  DosLocation location(platform::DriveTable({{'C', tree.at("c")}}), 'C');
  RecordingConsole console;
  BatchInterpreter interpreter(location, console, runner, "/usr/bin:/bin");
  test_support::runLines(
      interpreter,
      {"@ECHO OFF", "args ; touch X $(touch Y) `touch Z` a|b \"two words\" > out & bg"});
  EXPECT_EQ(console.transcript, "");
  EXPECT_EQ(readFile(tree.at("args.txt")),
            ";\ntouch\nX\n$(touch\nY)\n`touch\nZ`\na|b\ntwo words\n>\nout\n&\nbg\n");
  for (const std::string name : {"X", "Y", "Z", "out", "c/X", "c/Y", "c/Z", "c/out"}) {
    EXPECT_FALSE(fs::exists(tree.at(name))) << name << " was created";
  }
}

TEST_F(ForegroundRunnerTest, ExitStatusAndSignalComeBack) {
  struct Case {
    std::string command;
    RunResult::Kind kind;
    int value;
    int status;
  };
  const std::vector<Case> cases = {
      {"exit 0", RunResult::Kind::Exited, 0, 0},
      {"exit 3", RunResult::Kind::Exited, 3, 3},
      {"kill -TERM $$", RunResult::Kind::Signaled, SIGTERM, 128 + SIGTERM},
      {"kill -INT $$", RunResult::Kind::Signaled, SIGINT, 128 + SIGINT},
  };
  for (const Case& c : cases) {
    const RunResult result = shell(c.command);
    EXPECT_EQ(result.kind, c.kind) << c.command;
    EXPECT_EQ(result.value, c.value) << c.command;
    EXPECT_EQ(result.status(), c.status) << c.command;
  }
}

TEST_F(ForegroundRunnerTest, ProgramsThatCannotStartAreToldApart) {
  const std::string garbage = tree.file("garbage", std::string("\x7f"
                                                               "ELF garbage",
                                                               12));
  ::chmod(garbage.c_str(), 0755);
  const RunResult notExecutable = runner.run(garbage, {"garbage"}, tree.base());
  EXPECT_EQ(notExecutable.kind, RunResult::Kind::NotStarted);
  EXPECT_EQ(notExecutable.value, ENOEXEC);
  const RunResult missing = runner.run(tree.at("missing"), {"missing"}, tree.base());
  EXPECT_EQ(missing.kind, RunResult::Kind::NotStarted);
  EXPECT_EQ(missing.value, ENOENT);
  const RunResult noDirectory = runner.run("/bin/sh", {"sh", "-c", "exit 0"}, tree.at("nowhere"));
  EXPECT_EQ(noDirectory.kind, RunResult::Kind::NotStarted);
  EXPECT_EQ(noDirectory.value, ENOENT);
}

TEST_F(ForegroundRunnerTest, ChildRunsInItsOwnGroupAndDirectoryWithSignalsAtDefault) {
  tree.dir("work");
  const RunResult result =
      runner.run("/bin/sh",
                 {"sh", "-c",
                  "pwd > ../seen; cut -d' ' -f5 /proc/$$/stat >> ../seen; echo $$ >> ../seen;"
                  " grep SigIgn /proc/$$/status | cut -f2 >> ../seen;"
                  " grep SigBlk /proc/$$/status | cut -f2 >> ../seen"},
                 tree.at("work"));
  ASSERT_EQ(result.status(), 0);
  std::istringstream seen(readFile(tree.at("seen")));
  std::string directory, group, pid, ignored, blocked;
  seen >> directory >> group >> pid >> ignored >> blocked;
  EXPECT_EQ(directory, tree.at("work"));
  EXPECT_EQ(group, pid) << "the child leads a process group of its own";
  const unsigned long mask = std::stoul(ignored, nullptr, 16);
  EXPECT_EQ(mask & (1ul << (SIGINT - 1)), 0ul) << "SIGINT ignored in the child";
  EXPECT_EQ(mask & (1ul << (SIGQUIT - 1)), 0ul) << "SIGQUIT ignored in the child";
  EXPECT_EQ(std::stoul(blocked, nullptr, 16), 0ul) << "signals qlr waits on blocked in the child";
}

// As after a shell's cd: PWD is the program's directory, OLDPWD the one
// the run before it was in.
TEST_F(ForegroundRunnerTest, ProgramsSeeTheirDirectoryInPwd) {
  const std::string first = tree.dir("first"), second = tree.dir("second");
  const std::string show = "printf '%s %s\\n' \"$PWD\" \"$OLDPWD\" >> " + tree.at("seen");
  runner.run("/bin/sh", {"sh", "-c", show}, first);
  runner.run("/bin/sh", {"sh", "-c", show}, second);
  runner.run("/bin/sh", {"sh", "-c", show}, second);
  EXPECT_EQ(readFile(tree.at("seen")), first + " " + currentDirectory() + "\n" +
                                           second + " " + first + "\n" + second + " " + first + "\n");
}

// The menu keeps the keys' signals that qlr ignores; a program gets them
// back at their defaults.
TEST_F(ForegroundRunnerTest, TheMenuKeepsCtrlCIgnoredAndAProgramDoesNot) {
  const IgnoredSignals ignored({SIGINT, SIGQUIT});
  const std::string menu = tree.script("menu", "grep SigIgn /proc/$$/status | cut -f2 > " +
                                                   tree.at("menu-ignores"));
  ASSERT_EQ(runner.runMenu(menu, tree.base(), -1).status(), 0);
  ASSERT_EQ(shell("grep SigIgn /proc/$$/status | cut -f2 > " + tree.at("program-ignores")).status(),
            0);
  const unsigned long both = (1ul << (SIGINT - 1)) | (1ul << (SIGQUIT - 1));
  EXPECT_EQ(std::stoul(readFile(tree.at("menu-ignores")), nullptr, 16) & both, both);
  EXPECT_EQ(std::stoul(readFile(tree.at("program-ignores")), nullptr, 16) & both, 0ul);
}

// The start command's mark reaches the menu only: a program launched from
// it (a shell, say, from which a user starts the menu by hand) never has
// it, not even when qlr itself was started with it.
TEST_F(ForegroundRunnerTest, OnlyTheMenuFindsTheStartCommandsMark) {
  ::setenv("QUILL_STARTED_BY_QLR", "1", 1);
  const std::string show = "echo \"[${QUILL_STARTED_BY_QLR-unset}]\" >> " + tree.at("seen");
  ASSERT_EQ(runner.runMenu(tree.script("menu", show), tree.base(), -1).status(), 0);
  ASSERT_EQ(shell(show).status(), 0);
  ::unsetenv("QUILL_STARTED_BY_QLR");
  ASSERT_EQ(runner.runMenu(tree.script("menu2", show), tree.base(), -1).status(), 0);
  EXPECT_EQ(readFile(tree.at("seen")), "[1]\n[unset]\n[1]\n");
}

TEST_F(ForegroundRunnerTest, SignalDispositionsComeBackAfterARun) {
  struct sigaction before {};
  ::sigaction(SIGINT, nullptr, &before);
  shell("exit 0");
  struct sigaction after {};
  ::sigaction(SIGINT, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

}  // namespace
}  // namespace qlr
