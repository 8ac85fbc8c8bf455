// Kills for the tests that stop a piece of work on the drive part-way: the
// work run in a child process over counted file services and killed
// (SIGKILL) just before one of its file operations, the sweep that kills it
// before each of them in turn and once after the last, and the sweep that
// kills the next start too, before each of its own operations, on what each
// kill of the work left. After every kill the menu is started once more and
// the test is shown the files then.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

#include "faults/faulty_files.h"
#include "faults/menu_run.h"
#include "platform/files.h"
#include "platform/files/host_files.h"
#include "support/temp_drive.h"

namespace faults {

// What a test does to the drive through its file services: a command, an
// import, the next start of the menu.
using FileWork = std::function<void(platform::Files&)>;
// Given the files of \QUILL after the restart that follows a kill.
using FilesCheck = std::function<void(const FileMap&)>;

// The next start of the menu, as work.
inline void startAgain(platform::Files& files) { runMenuWith(files, {}); }

// The file operations the work makes on a drive holding these files when
// nothing stops it.
inline size_t operationsOn(const std::string& tag, const FileMap& files, const FileWork& work) {
  test_support::TempDrive drive(tag);
  drive.putAll(files);
  platform::HostFiles real(drive.table(), drive.quill());
  FaultyFiles counted(real);
  work(counted);
  return counted.log().size();
}

// Runs the work in a child process on the drive, killed by SIGKILL just
// before its file operation number killAt (from 1) is carried out, or once
// the work is done.
inline void runKilled(const test_support::TempDrive& drive, size_t killAt, const FileWork& work) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    platform::HostFiles real(drive.table(), drive.quill());
    FaultyFiles files(real);
    files.beforeEach = [&files, killAt](const LoggedOperation&) {
      if (files.log().size() == killAt) ::raise(SIGKILL);
    };
    work(files);
    ::raise(SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
}

// The work on a drive holding the starting files, killed before each of its
// file operations and once after the last; after each kill the menu is
// started again, must come up to its main menu, and the files are checked.
// Stops at the first failure. The number of kill points.
inline size_t sweepKills(const std::string& tag, const FileMap& starting, const FileWork& work,
                         const FilesCheck& check) {
  const size_t operations = operationsOn(tag, starting, work);
  for (size_t killAt = 1; killAt <= operations + 1; ++killAt) {
    SCOPED_TRACE("killed before operation " + std::to_string(killAt) + " of " +
                 std::to_string(operations));
    test_support::TempDrive drive(tag);
    drive.putAll(starting);
    runKilled(drive, killAt, work);
    const RunResult restart = restartOn(drive);
    EXPECT_FALSE(restart.ended) << restart.end.message;
    check(drive.snapshot());
    if (::testing::Test::HasFailure()) break;
  }
  return operations + 1;
}

// The work killed before each of its file operations; on what each kill
// left, the next start killed before each of its own operations, then the
// menu started once more and the files checked. Stops at the first failure.
// The number of kill points of the restarts.
inline size_t sweepKilledRestarts(const std::string& tag, const FileMap& starting,
                                  const FileWork& work, const FilesCheck& check) {
  const size_t operations = operationsOn(tag, starting, work);
  size_t points = 0;
  for (size_t killAt = 1; killAt <= operations; ++killAt) {
    FileMap left;  // what the killed work left
    {
      test_support::TempDrive drive(tag);
      drive.putAll(starting);
      runKilled(drive, killAt, work);
      left = drive.snapshot();
    }
    const size_t restartOperations = operationsOn(tag, left, startAgain);
    for (size_t restartKillAt = 1; restartKillAt <= restartOperations; ++restartKillAt) {
      SCOPED_TRACE("killed before operation " + std::to_string(killAt) +
                   ", the restart before its operation " + std::to_string(restartKillAt));
      test_support::TempDrive drive(tag);
      drive.putAll(left);
      runKilled(drive, restartKillAt, startAgain);
      restartOn(drive);
      check(drive.snapshot());
      ++points;
      if (::testing::Test::HasFailure()) return points;
    }
  }
  return points;
}

}  // namespace faults
