// An import of four pages (three replaced, one made new; one page with a
// backup from an earlier import) with each of its file operations refused
// in turn, and killed (SIGKILL, in a child process) before each of them and
// once after the last; then the menu started once more. The drive then
// holds the old pages with the old backups, or the new pages with the old
// pages as their backups: nothing in between, no staged copy, intent or
// lock file left.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "faults/faulty_files.h"
#include "faults/kill_sweep.h"
#include "faults/menu_run.h"
#include "maintenance/change_lock.h"
#include "maintenance/page_import.h"
#include "platform/file_failure.h"
#include "platform/files/host_files.h"
#include "support/temp_drive.h"

namespace faults {
namespace {

using test_support::TempDrive;

// Links at 2 and 4 with their sub-pages; QUILL.002 was imported before.
FileMap startingFiles() {
  return {
      {"QUILL.DAT", program("^Editor", "C", "EDIT", "EDIT.EXE") + link("^Games") +
                        program("^Tools", "D", "TOOLS", "T.EXE") + link("^Docs")},
      {"QUILL.002", program("^Chess", "C", "CHESS", "CHESS.EXE")},
      {"QUILL.002.bak", program("^Draughts", "C", "DRAUGHTS", "D.EXE")},
      {"QUILL.004", program("^Reader", "C", "READ", "R.EXE")},
      {"QUILL.HLP", "help\r\n"},
  };
}

// The new main page links at 2, 4 and 5; page 5 is new.
const std::vector<menu_text::PageBytes>& importedPages() {
  static const std::vector<menu_text::PageBytes> pages = {
      {"DAT", link("^Games") + program("^Mail", "C", "MAIL", "M.EXE", "NN") + link("^Docs") +
                  link("^News") + link("^Web")},
      {"002", program("^Go", "C", "GO", "GO.EXE") + program("^Chess", "C", "CHESS", "C.EXE")},
      {"004", program("^Viewer", "C", "VIEW", "V.EXE")},
      {"005", program("^Browser", "C", "WEB", "B.EXE")},
  };
  return pages;
}

// The import as the command makes it: under the change lock.
void importOn(platform::Files& files) {
  const maintenance::ChangeLock lock(files);
  ASSERT_TRUE(lock.held());
  maintenance::importPages(files, importedPages());
}

FileMap cleanResult() {
  TempDrive drive("import");
  drive.putAll(startingFiles());
  importOn(drive.files());
  return drive.snapshot();
}

void expectOldOrNew(const FileMap& before, const FileMap& after, const FileMap& now) {
  EXPECT_TRUE(now == before || now == after)
      << "before:" << describe(before) << "\nafter:" << describe(after)
      << "\nnow:" << describe(now);
}

TEST(ImportFaults, TheCleanImportReplacesThePagesAndKeepsTheOldAsBackups) {
  FileMap expected = startingFiles();
  for (const menu_text::PageBytes& page : importedPages())
    expected["QUILL." + page.extension] = page.bytes;
  expected["QUILL.DAT.bak"] = startingFiles().at("QUILL.DAT");
  expected["QUILL.002.bak"] = startingFiles().at("QUILL.002");
  expected["QUILL.004.bak"] = startingFiles().at("QUILL.004");
  EXPECT_EQ(cleanResult(), expected);
}

// Every operation of the import refused in turn (the page writes among
// them, one for each page position), then the menu started again.
TEST(ImportFaults, EachFileOperationRefusedThenRestartedIsOldOrNewAsAWhole) {
  const FileMap before = startingFiles();
  const FileMap after = cleanResult();
  std::vector<LoggedOperation> operations;
  {
    TempDrive drive("import");
    drive.putAll(startingFiles());
    platform::HostFiles real(drive.table(), drive.quill());
    FaultyFiles counted(real);
    importOn(counted);
    operations = counted.log();
  }
  int old = 0, renewed = 0;
  for (const LoggedOperation& operation : operations) {
    SCOPED_TRACE("refused: " + operation.what);
    TempDrive drive("import");
    drive.putAll(startingFiles());
    {
      platform::HostFiles real(drive.table(), drive.quill());
      FaultyFiles files(real, Fault{operation.kind, operation.ordinal, "Permission denied"});
      try {
        importOn(files);
        ADD_FAILURE() << "the import was not refused";
      } catch (const platform::FileFailure& failure) {
        EXPECT_EQ(failure.name, "Permission denied");
      }
      EXPECT_TRUE(files.fired());
    }
    const RunResult restart = restartOn(drive);
    EXPECT_FALSE(restart.ended) << restart.end.message;
    const FileMap now = drive.snapshot();
    expectOldOrNew(before, after, now);
    (now == before ? old : renewed)++;
    if (HasFailure()) return;
  }
  EXPECT_GT(old, 0);
  EXPECT_GT(renewed, 0) << "a refusal after the intent is carried out at the restart";
  std::printf("[ import refusals ] %zu operations: %d left the old set, %d the new\n",
              operations.size(), old, renewed);
}

TEST(ImportFaults, KilledAtEveryFileOperationThenRestartedIsOldOrNewAsAWhole) {
  const FileMap before = startingFiles();
  const FileMap after = cleanResult();
  int old = 0, renewed = 0;
  const size_t points = sweepKills("import", startingFiles(), importOn, [&](const FileMap& now) {
    expectOldOrNew(before, after, now);
    (now == before ? old : renewed)++;
  });
  if (HasFailure()) return;
  EXPECT_GT(old, 0);
  EXPECT_GT(renewed, 0);
  std::printf("[ kills ] import of four pages: %zu kill points, %d old, %d new\n", points, old,
              renewed);
}

// The start that finishes an import cut short, itself killed before each
// of its operations, and then started once more.
TEST(ImportFaults, TheRestartKilledAtEachStepIsFinishedByTheNext) {
  const FileMap before = startingFiles();
  const FileMap after = cleanResult();
  const size_t points =
      sweepKilledRestarts("import", startingFiles(), importOn,
                          [&](const FileMap& now) { expectOldOrNew(before, after, now); });
  if (HasFailure()) return;
  std::printf("[ kills ] restarts of a four-page import: %zu kill points\n", points);
}

}  // namespace
}  // namespace faults
