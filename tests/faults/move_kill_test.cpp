// Every kind of Move killed (SIGKILL, in a child process) before each of its
// file operations in turn, and once after the last, then the menu started
// once more: the drive is then as before the Move or as after it, as a
// whole. Every link opens the sub-page it opened before or after, nothing is
// left parked or rescued under QUILL.Tnn, and no intent, lock or temporary
// file is left. For one Move the restart itself is killed at each of its
// steps too, and a second restart must still finish the job.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "faults/kill_sweep.h"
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

// The Move as work on the drive's files: its script typed into the menu.
FileWork moveBy(const Script& script) {
  return [script](platform::Files& files) { runMenuWith(files, script); };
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
  const size_t points =
      sweepKills("kill", startingFiles(), moveBy(kind.script),
                 [&](const FileMap& now) { expectBeforeOrAfter(before, after, now); });
  if (HasFailure()) return;
  std::printf("[ kills ] %s: %zu kill points\n", kind.name, points);
}

std::string kindName(const ::testing::TestParamInfo<MoveKind>& param) { return param.param.name; }

INSTANTIATE_TEST_SUITE_P(EveryKind, MoveKilled, ::testing::ValuesIn(moveKinds()), kindName);

// The restart that finishes an exchange of two links, itself killed before
// each of its operations, and then started once more.
TEST(MoveKilledTwice, TheRestartKilledAtEachStepIsFinishedByTheNext) {
  const Script script = moveKinds()[1].script;
  const FileMap before = startingFiles();
  const FileMap after = cleanResult(script);
  const size_t points =
      sweepKilledRestarts("kill", startingFiles(), moveBy(script),
                          [&](const FileMap& now) { expectBeforeOrAfter(before, after, now); });
  if (HasFailure()) return;
  std::printf("[ kills ] restarts of LinkWithLink: %zu kill points\n", points);
}

}  // namespace
}  // namespace faults
