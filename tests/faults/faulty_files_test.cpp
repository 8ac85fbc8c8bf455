// The fault-injecting file services themselves: exactly the chosen
// operation is refused, with status 1 and the failure name, before it
// reaches the disk; every other operation is carried out and counted.
#include "faults/faulty_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "support/temp_drive.h"
#include "platform/files/host_files.h"
#include "platform/file_failure.h"

namespace faults {
namespace {

using test_support::FileMap;
using test_support::TempDrive;

// One short session touching every kind of operation, in this order:
// create, write, write, flush, rename, open, read, openRead, read,
// replaceWhole, delete.
void session(platform::Files& files) {
  const platform::FileHandle a = files.create("\\QUILL\\A.DAT");
  files.write(a, 0, "first");
  files.write(a, 5, "second");
  files.flush(a);
  files.close(a);
  files.rename("\\QUILL\\A.DAT", "\\QUILL\\B.DAT");
  const platform::FileHandle b = files.open("\\QUILL\\B.DAT");
  (void)files.read(b, 0, 3);
  files.close(b);
  const platform::FileHandle c = files.openRead("\\QUILL\\B.DAT");
  (void)files.read(c, 0, 3);
  files.close(c);
  files.replaceWhole("\\QUILL\\C.BAT", "whole");
  files.remove("\\QUILL\\B.DAT");
}

TEST(FaultyFiles, CountingRunForwardsEverythingAndLogsEachOperation) {
  TempDrive drive("faulty");
  platform::HostFiles real(drive.table(), drive.quill());
  FaultyFiles files(real);
  session(files);
  EXPECT_FALSE(files.fired());
  EXPECT_EQ(drive.snapshot(), (FileMap{{"C.BAT", "whole"}}));
  std::string kinds;
  for (const LoggedOperation& op : files.log())
    kinds += std::string(operationName(op.kind)) + std::to_string(op.ordinal) + " ";
  EXPECT_EQ(kinds,
            "create1 write1 write2 flush1 rename1 open1 read1 open2 read2 replaceWhole1 delete1 ");
}

TEST(FaultyFiles, TheChosenOperationIsRefusedBeforeItReachesTheDisk) {
  struct Case {
    FileOperation kind;
    int ordinal;
    FileMap left;  // the drive after the refusal
  } cases[] = {
      {FileOperation::Create, 1, {}},
      {FileOperation::Write, 1, {{"A.DAT", ""}}},
      {FileOperation::Write, 2, {{"A.DAT", "first"}}},
      {FileOperation::Flush, 1, {{"A.DAT", "firstsecond"}}},
      {FileOperation::Rename, 1, {{"A.DAT", "firstsecond"}}},
      {FileOperation::Open, 2, {{"B.DAT", "firstsecond"}}},
      {FileOperation::Read, 2, {{"B.DAT", "firstsecond"}}},
      {FileOperation::ReplaceWhole, 1, {{"B.DAT", "firstsecond"}}},
      {FileOperation::Delete, 1, {{"B.DAT", "firstsecond"}, {"C.BAT", "whole"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(operationName(c.kind)) + " #" + std::to_string(c.ordinal));
    TempDrive drive("faulty");
    platform::HostFiles real(drive.table(), drive.quill());
    FaultyFiles files(real, Fault{c.kind, c.ordinal, "Disk full"});
    platform::FileFailure failure{-1, "not refused", ""};
    try {
      session(files);
    } catch (const platform::FileFailure& e) {
      failure = e;
    }
    EXPECT_TRUE(files.fired());
    EXPECT_NE(failure.error, -1) << "refused";
    EXPECT_EQ(failure.name, "Disk full");
    EXPECT_EQ(drive.snapshot(), c.left);
  }
}

}  // namespace
}  // namespace faults
