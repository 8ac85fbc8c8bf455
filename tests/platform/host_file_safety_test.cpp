// Tests of the host file services that keep pages whole: the change lock
// (one holder at a time, let go when its holder dies, its file gone with
// it), a write cut short by the file size limit put back as it was, room
// reserved without a change, and the temporaries: one name pattern, and
// only those no live process holds removed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/files/host_files.h"
#include "platform/file_failure.h"
#include "platform/files/temporary_files.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class HostFileSafetyTest : public ::testing::Test {
 protected:
  HostFiles filesOf() const { return HostFiles(DriveTable({{'C', tree_.base()}}), tree_.base()); }
  std::set<std::string> names() const { return test_support::namesIn(tree_.base()); }

  test_support::TempDir tree_{"safety"};
};

TEST_F(HostFileSafetyTest, OneLockHolderAtATimeAndItsFileGoesWithTheLock) {
  HostFiles first = filesOf(), second = filesOf();
  const FileHandle held = first.tryLock("\\QUILL.LCK");
  ASSERT_NE(held, 0);
  EXPECT_TRUE(fs::exists(tree_.at("QUILL.LCK")));
  EXPECT_EQ(second.tryLock("\\quill.lck"), 0) << "held by the other one";
  EXPECT_EQ(first.tryLock("\\QUILL.LCK"), 0) << "a second open of the same file conflicts too";
  first.unlock(held);
  EXPECT_FALSE(fs::exists(tree_.at("QUILL.LCK")));
  const FileHandle again = second.tryLock("\\QUILL.LCK");
  EXPECT_NE(again, 0);
  second.unlock(again);
  second.unlock(again);  // letting go twice is harmless
  EXPECT_TRUE(names().empty());
}

TEST_F(HostFileSafetyTest, ALockWhoseHolderIsKilledIsFreeAgain) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    HostFiles files = filesOf();
    const char answer = files.tryLock("\\QUILL.LCK") != 0 ? 'y' : 'n';
    (void)!::write(ready[1], &answer, 1);
    ::pause();
    ::_exit(0);
  }
  char answer = 0;
  ASSERT_EQ(::read(ready[0], &answer, 1), 1);
  ASSERT_EQ(answer, 'y');
  HostFiles files = filesOf();
  EXPECT_EQ(files.tryLock("\\QUILL.LCK"), 0);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  const FileHandle taken = files.tryLock("\\QUILL.LCK");
  EXPECT_NE(taken, 0) << "the kernel let the dead holder's lock go";
  files.unlock(taken);
  ::close(ready[0]);
  ::close(ready[1]);
}

// Under a file size limit of 250 bytes (SIGXFSZ ignored, as the programs
// ignore it), a record written at byte 190 of a 202-byte page is cut short
// at the limit: the page is put back to its 202 old bytes before "Disk
// full" is reported. Run in a child, whose limit does not reach the test.
TEST_F(HostFileSafetyTest, AWriteCutShortAtTheFileSizeLimitPutsThePageBack) {
  const std::string page = std::string(101, 'a') + std::string(101, 'b');
  tree_.file("QUILL.DAT", page);
  const int status = test_support::underFileSizeLimit(250, [this] {
    HostFiles files = filesOf();
    const FileHandle handle = files.open("\\QUILL.DAT");
    try {
      files.write(handle, 190, std::string(101, 'n'));
    } catch (const FileFailure& failure) {
      return failure.name == "Disk full" ? 0 : 3;
    }
    return 4;
  });
  EXPECT_EQ(status, 0) << "3: another failure name, 4: the write did not fail";
  EXPECT_EQ(tree_.read("QUILL.DAT"), page);
}

TEST_F(HostFileSafetyTest, ReservingRoomChangesNothingInTheFile) {
  tree_.file("QUILL.DAT", "short");
  HostFiles files = filesOf();
  const FileHandle handle = files.open("\\QUILL.DAT");
  files.reserve(handle, 0, 101);
  files.reserve(handle, 1000, 101);
  EXPECT_EQ(files.length(handle), 5u);
  files.close(handle);
  EXPECT_EQ(tree_.read("QUILL.DAT"), "short");
}

TEST(TemporaryName, IsThePatternAndNothingElse) {
  const std::pair<const char*, bool> cases[] = {
      {".QUILL.BAT.quill-tmp-Ab12Cd", true},  {".QUILL.JNL.quill-tmp-000000", true},
      {".x.quill-tmp-zzzzzz", true},          {"QUILL.BAT.quill-tmp-Ab12Cd", false},
      {".QUILL.BAT.quill-tmp-Ab12C", false},  {".QUILL.BAT.quill-tmp-Ab12Cde", false},
      {".QUILL.BAT.quill-tmp-Ab-2Cd", false}, {"..quill-tmp-Ab12Cd", false},
      {".quill-tmp-Ab12Cd", false},           {".QUILL.BAT.tmpAb12Cd", false},
      {"QUILL.DAT", false},                   {"", false},
  };
  for (const auto& [name, expected] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(isTemporaryName(name), expected);
  }
}

// A temporary its writer still holds is kept; one whose writer is gone is
// removed; nothing else is touched, not even a link or a folder of that
// name.
TEST_F(HostFileSafetyTest, LeftoversGoButHeldTemporariesAndOtherFilesStay) {
  std::string held, left;
  const int writing = createTemporary(tree_.base(), "QUILL.BAT", held);
  ASSERT_GE(writing, 0);
  const int closed = createTemporary(tree_.base(), "QUILL.JNL", left);
  ASSERT_GE(closed, 0);
  ::close(closed);
  const std::string folder = ".QUILL.001.quill-tmp-Folder", link = ".QUILL.002.quill-tmp-Linked";
  tree_.file("QUILL.DAT", "page");
  tree_.file(".QUILL.BAT.tmpOld123", "another program's");
  tree_.dir(folder);
  fs::create_symlink(tree_.at("QUILL.DAT"), tree_.at(link));
  filesOf().removeLeftovers("\\");
  const std::set<std::string> expected = {fs::path(held).filename(), "QUILL.DAT",
                                          ".QUILL.BAT.tmpOld123", folder, link};
  EXPECT_EQ(names(), expected);
  ::close(writing);
  removeStaleTemporaries(tree_.base());
  EXPECT_EQ(names().count(fs::path(held).filename()), 0u) << "its writer let it go";
  EXPECT_EQ(tree_.read("QUILL.DAT"), "page");
}

}  // namespace
}  // namespace platform
