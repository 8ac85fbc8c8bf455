// An import of four pages (three replaced, one made new; one page with a
// backup from an earlier import) with each of its file operations refused
// in turn, and killed (SIGKILL, in a child process) before each of them and
// once after the last; then the menu started once more. The drive then
// holds the old pages with the old backups, or the new pages with the old
// pages as their backups: nothing in between, no staged copy, intent or
// lock file left.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "faults/faulty_files.h"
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

size_t operationsOfImport() {
  TempDrive drive("import");
  drive.putAll(startingFiles());
  platform::HostFiles real(drive.table(), drive.quill());
  FaultyFiles files(real);
  importOn(files);
  return files.log().size();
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

// Runs the import in a child process on the drive, killed by SIGKILL just
// before its file operation number killAt (from 1), or after the last.
void importKilled(const TempDrive& drive, size_t killAt) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    platform::HostFiles real(drive.table(), drive.quill());
    FaultyFiles files(real);
    files.beforeEach = [&files, killAt](const LoggedOperation&) {
      if (files.log().size() == killAt) ::raise(SIGKILL);
    };
    importOn(files);
    ::raise(SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
}

TEST(ImportFaults, KilledAtEveryFileOperationThenRestartedIsOldOrNewAsAWhole) {
  const FileMap before = startingFiles();
  const FileMap after = cleanResult();
  const size_t operations = operationsOfImport();
  int old = 0, renewed = 0;
  for (size_t killAt = 1; killAt <= operations + 1; ++killAt) {
    SCOPED_TRACE("killed before operation " + std::to_string(killAt) + " of " +
                 std::to_string(operations));
    TempDrive drive("import");
    drive.putAll(startingFiles());
    importKilled(drive, killAt);
    const RunResult restart = restartOn(drive);
    EXPECT_FALSE(restart.ended) << restart.end.message;
    const FileMap now = drive.snapshot();
    expectOldOrNew(before, after, now);
    (now == before ? old : renewed)++;
    if (HasFailure()) return;
  }
  EXPECT_GT(old, 0);
  EXPECT_GT(renewed, 0);
  std::printf("[ kills ] import of four pages: %zu kill points, %d old, %d new\n", operations + 1,
              old, renewed);
}

// The operations the next start makes on a drive holding these files.
size_t restartOperationsOn(const FileMap& files) {
  TempDrive drive("import");
  drive.putAll(files);
  platform::HostFiles real(drive.table(), drive.quill());
  FaultyFiles counted(real);
  runMenuWith(counted, {});
  return counted.log().size();
}

// Runs the next start of the menu in a child, killed before its file
// operation number killAt.
void restartKilled(const TempDrive& drive, size_t killAt) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    platform::HostFiles real(drive.table(), drive.quill());
    FaultyFiles files(real);
    files.beforeEach = [&files, killAt](const LoggedOperation&) {
      if (files.log().size() == killAt) ::raise(SIGKILL);
    };
    runMenuWith(files, {});
    ::raise(SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
}

// The start that finishes an import cut short, itself killed before each
// of its operations, and then started once more.
TEST(ImportFaults, TheRestartKilledAtEachStepIsFinishedByTheNext) {
  const FileMap before = startingFiles();
  const FileMap after = cleanResult();
  const size_t operations = operationsOfImport();
  size_t points = 0;
  for (size_t killAt = 1; killAt <= operations; ++killAt) {
    FileMap left;
    {
      TempDrive drive("import");
      drive.putAll(startingFiles());
      importKilled(drive, killAt);
      left = drive.snapshot();
    }
    const size_t restartOperations = restartOperationsOn(left);
    for (size_t restartKillAt = 1; restartKillAt <= restartOperations; ++restartKillAt) {
      SCOPED_TRACE("killed before operation " + std::to_string(killAt) +
                   ", the restart before its operation " + std::to_string(restartKillAt));
      TempDrive drive("import");
      drive.putAll(left);
      restartKilled(drive, restartKillAt);
      restartOn(drive);
      expectOldOrNew(before, after, drive.snapshot());
      ++points;
      if (HasFailure()) return;
    }
  }
  std::printf("[ kills ] restarts of a four-page import: %zu kill points\n", points);
}

}  // namespace
}  // namespace faults
