// Tests of the host file services that keep pages whole: the change lock
// (one holder at a time, let go when its holder dies, its file gone with
// it), a write cut short by the file size limit put back as it was, room
// reserved without a change, and the temporaries: one name pattern, and
// only those no live process holds removed. The locks are ones that only
// writers can take: a reader's flock keeps nobody out, and a lock another
// writer holds is waited for five seconds at most.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "platform/files/host_files.h"
#include "platform/file_failure.h"
#include "platform/files/lock_files.h"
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

// A local user who may only read the files takes a flock on them, shared
// or exclusive: on a change lock left by a killed run, or on the
// executable. Neither keeps a writer out, nor makes it wait.
TEST_F(HostFileSafetyTest, AReadersFlockKeepsNoWriterOut) {
  const std::pair<const char*, int> kinds[] = {{"shared", LOCK_SH}, {"exclusive", LOCK_EX}};
  tree_.file("PROG.EXE", "program");
  for (const auto& [kind, operation] : kinds) {
    for (const char* name : {"QUILL.LCK", "PROG.EXE"}) {
      SCOPED_TRACE(std::string(kind) + " flock on " + name);
      if (std::string(name) == "QUILL.LCK") tree_.file(name, "");
      const int reader = ::open(tree_.at(name).c_str(), O_RDONLY | O_CLOEXEC);
      ASSERT_GE(reader, 0);
      ASSERT_EQ(::flock(reader, operation | LOCK_NB), 0);
      HostFiles files = filesOf();
      if (std::string(name) == "QUILL.LCK") {
        const FileHandle lock = files.tryLock("\\QUILL.LCK");
        EXPECT_NE(lock, 0);
        files.unlock(lock);
        ::close(reader);
        continue;
      }
      // Run aside, so that a wait without end shows as a failure here and
      // ends when the reader lets go.
      std::atomic<bool> done{false};
      FileHandle opened = 0;
      std::thread writer([&] {
        opened = files.openLocked("\\PROG.EXE");
        done = true;
      });
      const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(2);
      while (!done && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      EXPECT_TRUE(done) << "the writer waited for the reader";
      ::close(reader);
      writer.join();
      EXPECT_NE(opened, 0);
      files.close(opened);
    }
  }
  EXPECT_EQ(names(), std::set<std::string>{"PROG.EXE"}) << "a lock file was left behind";
}

// A lock file that anyone may read (as runs of an older version made it,
// 0644) lets a reader hold a read lock on it: such a file is replaced by a
// new one, which the reader cannot open, and the reader keeps nobody out.
TEST_F(HostFileSafetyTest, AReadersLockOnALockFileOpenToReadersKeepsNoWriterOut) {
  tree_.file("QUILL.LCK", "");
  fs::permissions(tree_.at("QUILL.LCK"), fs::perms(0644));
  const int reader = ::open(tree_.at("QUILL.LCK").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  struct flock readLock {};
  readLock.l_type = F_RDLCK;
  readLock.l_whence = SEEK_SET;
  ASSERT_EQ(::fcntl(reader, F_OFD_SETLK, &readLock), 0);
  HostFiles files = filesOf();
  const FileHandle lock = files.tryLock("\\QUILL.LCK");
  EXPECT_NE(lock, 0);
  struct stat info {};
  ASSERT_EQ(::stat(tree_.at("QUILL.LCK").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0077, 0u) << "open to others again";
  files.unlock(lock);
  ::close(reader);
  EXPECT_TRUE(names().empty());
}

// The change lock's file can be opened only by those who may write its
// folder, so nobody else can hold any lock on it; the executable's lock
// file is its owner's alone.
TEST_F(HostFileSafetyTest, OnlyThoseWhoMayWriteTheFolderMayOpenTheLockFile) {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  const struct Case {
    unsigned folderMode;
    unsigned lockMode;
  } cases[] = {{0755, 0600}, {0775, 0660}, {0777, 0666}, {0700, 0600}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folderMode);
    fs::permissions(tree_.base(), fs::perms(c.folderMode));
    HostFiles files = filesOf();
    const FileHandle lock = files.tryLock("\\QUILL.LCK");
    ASSERT_NE(lock, 0);
    struct stat info {};
    ASSERT_EQ(::stat(tree_.at("QUILL.LCK").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, c.lockMode & ~mask);
    files.unlock(lock);
  }
  fs::permissions(tree_.base(), fs::perms(0755));
  tree_.file("PROG.EXE", "program");
  HostFiles files = filesOf();
  const FileHandle opened = files.openLocked("\\PROG.EXE");
  ASSERT_NE(opened, 0);
  struct stat info {};
  ASSERT_EQ(::stat(tree_.at(".PROG.EXE.quill-lock").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  files.close(opened);
}

// Another writer's lock is waited for five seconds, then given up on: the
// change lock at once, the executable's after the five seconds.
TEST_F(HostFileSafetyTest, AnotherWritersLockIsWaitedForFiveSecondsAtMost) {
  tree_.file("PROG.EXE", "program");
  HostFiles holder = filesOf(), files = filesOf();
  const FileHandle held = holder.openLocked("\\PROG.EXE");
  ASSERT_NE(held, 0);
  const FileHandle change = holder.tryLock("\\QUILL.LCK");
  ASSERT_NE(change, 0);
  EXPECT_EQ(files.tryLock("\\QUILL.LCK"), 0);

  std::atomic<bool> done{false};
  FileHandle opened = -1;
  const auto start = std::chrono::steady_clock::now();
  std::thread waiter([&] {
    opened = files.openLocked("\\PROG.EXE");
    done = true;
  });
  while (!done && std::chrono::steady_clock::now() - start < std::chrono::seconds(8))
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(done) << "still waiting after eight seconds";
  holder.close(held);  // frees a waiter that would wait for good
  waiter.join();
  EXPECT_EQ(opened, 0) << "opened while another held the lock";
  EXPECT_GE(waited, std::chrono::milliseconds(4900));
  holder.unlock(change);
}

// The write lock on a given descriptor: one open file holds it at a time,
// a reader's read-only descriptor cannot take it, and a wait for a lock
// file ends when its holder lets go, or after the patience given.
TEST_F(HostFileSafetyTest, AWriteLockIsOneOpenFilesAtATimeAndAWaitForItEnds) {
  tree_.file("QLR.LCK", "");
  const std::string path = tree_.at("QLR.LCK");
  const int holder = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  const int other = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  const int reader = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_TRUE(holder >= 0 && other >= 0 && reader >= 0);
  EXPECT_FALSE(tryWriteLock(reader)) << "taken without write access";
  ASSERT_TRUE(tryWriteLock(holder));
  EXPECT_FALSE(tryWriteLock(other));
  releaseWriteLock(holder);
  EXPECT_TRUE(tryWriteLock(other)) << "let go by its holder";
  for (const int fd : {holder, other, reader}) ::close(fd);

  const std::string lockPath = tree_.at(".QLR.quill-lock");
  const int held = takeLockFile(lockPath, 0600, std::chrono::milliseconds(0));
  ASSERT_GE(held, 0);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(takeLockFile(lockPath, 0600, std::chrono::milliseconds(200)), -1);
  EXPECT_EQ(errno, EWOULDBLOCK);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
  int taken = -1;
  std::thread waiter([&] { taken = takeLockFile(lockPath, 0600, std::chrono::seconds(5)); });
  giveUpLockFile(held, lockPath);
  waiter.join();
  EXPECT_GE(taken, 0);
  EXPECT_EQ(takeLockFile(lockPath, 0600, std::chrono::milliseconds(0)), -1)
      << "the waiter holds it now";
  giveUpLockFile(taken, lockPath);
}

// A rewrite of the executable killed before its rename leaves its copy and
// its lock file beside it; they go at the next start unless held, and
// nothing of another name goes with them.
TEST_F(HostFileSafetyTest, TheLeftoversOfAFileGoButNothingElse) {
  tree_.file("PROG.EXE", "program");
  tree_.file("OTHER", "other");
  std::string mine, other, held;
  ::close(createTemporary(tree_.base(), "PROG.EXE", mine));
  ::close(createTemporary(tree_.base(), "OTHER", other));
  const int writing = createTemporary(tree_.base(), "PROG.EXE", held);
  tree_.file(".PROG.EXE.quill-lock", "");
  tree_.file(".PROG.EXE.quill-tmp-toolong", "not of the pattern");
  filesOf().removeLeftovers("\\prog.exe");
  const std::set<std::string> expected = {"PROG.EXE", "OTHER", fs::path(other).filename(),
                                          fs::path(held).filename(),
                                          ".PROG.EXE.quill-tmp-toolong"};
  EXPECT_EQ(names(), expected);
  ::close(writing);

  HostFiles holder = filesOf();
  const FileHandle opened = holder.openLocked("\\PROG.EXE");
  filesOf().removeLeftovers("\\PROG.EXE");
  EXPECT_EQ(names().count(".PROG.EXE.quill-lock"), 1u) << "a held lock file was removed";
  holder.close(opened);
  EXPECT_EQ(names().count(".PROG.EXE.quill-lock"), 0u) << "the holder left its lock file";
}

}  // namespace
}  // namespace platform
