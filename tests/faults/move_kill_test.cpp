// Every kind of Move killed (SIGKILL, in a child process) before each of its
// file operations in turn, and once after the last, then the menu started
// once more: the drive is then as before the Move or as after it, as a
// whole. Every link opens the sub-page it opened before or after, nothing is
// left parked or rescued under QUILL.Tnn, and no intent, lock or temporary
// file is left. For one Move the restart itself is killed at each of its
// steps too, and a second restart must still finish the job.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "faults/faulty_files.h"
#include "faults/menu_run.h"
#include "platform/files/host_files.h"
#include "support/temp_drive.h"

namespace faults {
namespace {

using test_support::isSubPageName;
using test_support::TempDrive;

// Links at 2 and 4 with their sub-pages, a link at 5 without one, programs
// at 1 and 3.
FileMap startingFiles() {
  return {
      {"QUILL.DAT", program("^Editor", "C", "EDIT", "EDIT.EXE") + link("^Games") +
                        program("^Tools", "D", "TOOLS", "T.EXE") + link("^Docs") + link("^Web")},
      {"QUILL.002",
       program("^Chess", "C", "CHESS", "CHESS.EXE") + program("^Go", "C", "GO", "GO.EXE")},
      {"QUILL.004", program("^Reader", "C", "READ", "R.EXE")},
  };
}

struct MoveKind {
  const char* name;
  Script script;
};

void PrintTo(const MoveKind& kind, std::ostream* out) { *out << kind.name; }

// "m" picks Move on the main menu and "Move Option and Page" on the
// two-line list of a first-picked link (a second pick exchanges at once);
// "p" proceeds into the link's page.
const std::vector<MoveKind>& moveKinds() {
  static const std::vector<MoveKind> kinds = {
      {"ProgramWithProgram", {"m", "e", "t"}},
      {"LinkWithLink", {"m", "g", "m", "d"}},
      {"LinkWithProgram", {"m", "g", "m", "e"}},
      {"LinkWithoutPageWithProgram", {"m", "w", "m", "t"}},
      {"LinkWithoutPageWithLink", {"m", "w", "m", "d"}},
      {"InsideASubPage", {"m", "g", "p", "c", "g"}},
      {"PickedThenLeft", {"m", "g", "m", "\x1b"}},
  };
  return kinds;
}

// A missing sub-page and an empty one are the same page.
FileMap withoutEmptySubPages(FileMap files) {
  for (auto it = files.begin(); it != files.end();) {
    it = isSubPageName(it->first) && it->second.empty() ? files.erase(it) : std::next(it);
  }
  return files;
}

// Runs the script in a child process on the drive, killed by SIGKILL just
// before its file operation number killAt (from 1) is carried out, or when
// the script is used up (an empty script: the next start of the menu).
void runKilled(const TempDrive& drive, const Script& script, size_t killAt) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    platform::HostFiles real(drive.table(), drive.quill());
    FaultyFiles files(real);
    files.beforeEach = [&files, killAt](const LoggedOperation&) {
      if (files.log().size() == killAt) ::raise(SIGKILL);
    };
    runMenuWith(files, script);
    ::raise(SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
}

// The operations the script makes when nothing stops it.
size_t operationsOf(const Script& script) {
  TempDrive drive("kill");
  drive.putAll(startingFiles());
  platform::HostFiles real(drive.table(), drive.quill());
  FaultyFiles files(real);
  runMenuWith(files, script);
  return files.log().size();
}

FileMap cleanResult(const Script& script) {
  TempDrive drive("kill");
  drive.putAll(startingFiles());
  platform::HostFiles real(drive.table(), drive.quill());
  runMenuWith(real, script);
  return drive.snapshot();
}

void expectBeforeOrAfter(const FileMap& before, const FileMap& after, const FileMap& now) {
  const FileMap shown = withoutEmptySubPages(now);
  EXPECT_TRUE(shown == withoutEmptySubPages(before) || shown == withoutEmptySubPages(after))
      << "before:" << describe(before) << "\nafter:" << describe(after)
      << "\nnow:" << describe(now);
}

class MoveKilled : public ::testing::TestWithParam<MoveKind> {};

TEST_P(MoveKilled, AtEveryFileOperationThenRestartedIsBeforeOrAfterAsAWhole) {
  const MoveKind& kind = GetParam();
  const FileMap before = withoutEmptySubPages(startingFiles());
  const FileMap after = cleanResult(kind.script);
  const bool changes = std::string(kind.name) != "PickedThenLeft";
  ASSERT_EQ(withoutEmptySubPages(after) != before, changes) << "the clean run:" << describe(after);
  const size_t operations = operationsOf(kind.script);
  for (size_t killAt = 1; killAt <= operations + 1; ++killAt) {
    SCOPED_TRACE("killed before operation " + std::to_string(killAt) + " of " +
                 std::to_string(operations));
    TempDrive drive("kill");
    drive.putAll(startingFiles());
    runKilled(drive, kind.script, killAt);
    const RunResult restart = restartOn(drive);
    EXPECT_FALSE(restart.ended) << restart.end.message;
    expectBeforeOrAfter(before, after, drive.snapshot());
    if (HasFailure()) return;
  }
  std::printf("[ kills ] %s: %zu kill points\n", kind.name, operations + 1);
}

std::string kindName(const ::testing::TestParamInfo<MoveKind>& param) { return param.param.name; }

INSTANTIATE_TEST_SUITE_P(EveryKind, MoveKilled, ::testing::ValuesIn(moveKinds()), kindName);

// The operations the next start makes on a drive holding these files.
size_t restartOperationsOn(const FileMap& files) {
  TempDrive drive("kill");
  drive.putAll(files);
  platform::HostFiles real(drive.table(), drive.quill());
  FaultyFiles counted(real);
  runMenuWith(counted, {});
  return counted.log().size();
}

// The restart that finishes an exchange of two links, itself killed before
// each of its operations, and then started once more.
TEST(MoveKilledTwice, TheRestartKilledAtEachStepIsFinishedByTheNext) {
  const Script script = moveKinds()[1].script;
  const FileMap before = startingFiles();
  const FileMap after = cleanResult(script);
  const size_t operations = operationsOf(script);
  size_t points = 0;
  for (size_t killAt = 1; killAt <= operations; ++killAt) {
    FileMap left;  // what the killed Move left
    {
      TempDrive drive("kill");
      drive.putAll(startingFiles());
      runKilled(drive, script, killAt);
      left = drive.snapshot();
    }
    const size_t restartOperations = restartOperationsOn(left);
    for (size_t restartKillAt = 1; restartKillAt <= restartOperations; ++restartKillAt) {
      SCOPED_TRACE("killed before operation " + std::to_string(killAt) +
                   ", the restart before its operation " + std::to_string(restartKillAt));
      TempDrive drive("kill");
      drive.putAll(left);
      runKilled(drive, {}, restartKillAt);
      restartOn(drive);
      expectBeforeOrAfter(before, after, drive.snapshot());
      ++points;
      if (HasFailure()) return;
    }
  }
  std::printf("[ kills ] restarts of LinkWithLink: %zu kill points\n", points);
}

}  // namespace
}  // namespace faults
