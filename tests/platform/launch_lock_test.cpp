// Tests of the launch lock in the host's files: a write lock that belongs
// to its open file (a second open file of it is refused, the same one is
// not, one open for reading only cannot take it), the descriptor handed
// down by the start command, used only when it is this drive's lock file,
// and a lock taken on it that outlasts the menu's files; a menu's own lock
// let go once its batch file is written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_failure.h"
#include "platform/files/host_files.h"
#include "platform/files/launch_lock.h"
#include "platform/files/lock_files.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

class LaunchLockTest : public ::testing::Test {
 protected:
  LaunchLockTest() { tree_.dir("QUILL"); }
  ~LaunchLockTest() override {
    for (const int fd : opened_) ::close(fd);
  }
  std::unique_ptr<HostFiles> menuFiles(int handed = -1) const {
    auto files = std::make_unique<HostFiles>(DriveTable({{'C', tree_.base()}}), tree_.at("QUILL"));
    files->setHandedLaunchLock(handed);
    return files;
  }
  int openTracked(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
    if (fd >= 0) opened_.push_back(fd);
    return fd;
  }
  std::string lockPath() const { return tree_.at("QUILL/QLR.LCK"); }
  // What a menu of another start command would find: 0 when it got the
  // lock (let go again at once), EAGAIN while it is held.
  int anotherMenuFinds() const {
    const int fd = ::open(lockPath().c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return errno;
    const int answer = tryWriteLock(fd) ? 0 : errno;
    ::close(fd);
    return answer;
  }

  test_support::TempDir tree_{"launch-lock"};
  std::vector<int> opened_;
};

TEST_F(LaunchLockTest, TheLockBelongsToItsOpenFile) {
  const int first = openTracked(lockPath(), O_RDWR | O_CREAT);
  const int second = openTracked(lockPath(), O_RDWR);
  const int readOnly = openTracked(lockPath(), O_RDONLY);
  const int shared = ::dup(first);
  opened_.push_back(shared);
  EXPECT_FALSE(tryWriteLock(readOnly)) << "a reader cannot hold it";
  EXPECT_EQ(errno, EBADF);
  EXPECT_TRUE(tryWriteLock(first));
  EXPECT_TRUE(tryWriteLock(first)) << "its holder takes it again";
  EXPECT_TRUE(tryWriteLock(shared)) << "a copy of the descriptor shares it";
  EXPECT_FALSE(tryWriteLock(second)) << "another open file of it, same process";
  EXPECT_EQ(errno, EAGAIN);
  releaseWriteLock(shared);
  EXPECT_TRUE(tryWriteLock(second));
  releaseWriteLock(second);
  releaseWriteLock(second);  // letting go twice is harmless
}

// A menu started by hand opens the file itself, with the page files'
// permissions; its lock lasts as long as its files.
TEST_F(LaunchLockTest, AMenuWithoutAHandedDescriptorLocksOneOfItsOwn) {
  std::unique_ptr<HostFiles> menu = menuFiles();
  std::unique_ptr<HostFiles> other = menuFiles();
  EXPECT_TRUE(menu->tryLaunchLock());
  EXPECT_TRUE(menu->tryLaunchLock()) << "held already";
  EXPECT_FALSE(other->tryLaunchLock());
  EXPECT_EQ(anotherMenuFinds(), EAGAIN);
  menu.reset();
  EXPECT_EQ(anotherMenuFinds(), 0) << "let go when the menu's files go";
  EXPECT_TRUE(other->tryLaunchLock());
}

// The batch file written: a menu started by hand, whose batch no start
// command will open, lets its lock go (and takes it again for another
// write); one of a start command holds it on, as another file's write
// leaves it.
TEST_F(LaunchLockTest, AMenuOfItsOwnLetsTheLockGoOnceItsBatchIsWritten) {
  const int handed = openLaunchLock(lockPath());
  ASSERT_GE(handed, 0);
  opened_.push_back(handed);
  const struct {
    const char* what;
    int handed;
    const char* written;
    int found;  // by another menu afterwards
  } cases[] = {
      {"by hand, the batch", -1, "\\QUILL\\QUILL.BAT", 0},
      {"by hand, another file", -1, "\\QUILL\\QUILL.JNL", EAGAIN},
      {"from a start command, the batch", handed, "\\QUILL\\QUILL.BAT", EAGAIN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<HostFiles> menu = menuFiles(c.handed);
    ASSERT_TRUE(menu->tryLaunchLock());
    menu->replaceWhole(c.written, "ECHO OFF\r\n");
    EXPECT_EQ(anotherMenuFinds(), c.found);
    EXPECT_TRUE(menu->tryLaunchLock()) << "taken again";
    menu.reset();
    releaseWriteLock(handed);
  }
}

// The lock taken on the start command's descriptor is still held after
// the menu's files are gone, until the start command lets it go.
TEST_F(LaunchLockTest, TheHandedDescriptorOfTheLockFileIsLockedAndOutlastsTheMenu) {
  const int handed = openLaunchLock(lockPath());
  ASSERT_GE(handed, 0);
  opened_.push_back(handed);
  EXPECT_TRUE(menuFiles(handed)->tryLaunchLock());
  EXPECT_EQ(anotherMenuFinds(), EAGAIN);
  EXPECT_FALSE(menuFiles()->tryLaunchLock()) << "a menu of another start command";
  releaseWriteLock(handed);
  EXPECT_EQ(anotherMenuFinds(), 0);
}

// A number that names another file, or the lock file open for reading
// only, is passed over: the menu locks a descriptor of its own, and never
// the file the number names.
TEST_F(LaunchLockTest, AHandedNumberThatIsNotTheLockFileIsIgnored) {
  const std::string lockName = lockPath();
  const std::string otherName = tree_.file("QUILL/OTHER.DAT", "");
  ASSERT_GE(openTracked(lockName, O_RDWR | O_CREAT), 0);
  struct Case {
    const char* what;
    int handed;
  };
  const Case cases[] = {
      {"another file", openTracked(otherName, O_RDWR)},
      {"the lock file open for reading", openTracked(lockName, O_RDONLY)},
      {"no descriptor", 999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<HostFiles> menu = menuFiles(c.handed);
    EXPECT_TRUE(menu->tryLaunchLock());
    EXPECT_EQ(anotherMenuFinds(), EAGAIN);
    const int probe = openTracked(otherName, O_RDWR);
    EXPECT_TRUE(tryWriteLock(probe)) << "the file the number names was locked";
    releaseWriteLock(probe);
    menu.reset();
    EXPECT_EQ(anotherMenuFinds(), 0) << "the lock was not the menu's own";
  }
}

TEST_F(LaunchLockTest, TheHandedNumberIsReadFromTheEnvironment) {
  struct Case {
    const char* value;  // nullptr: unset
    int fd;
  };
  for (const Case c : {Case{nullptr, -1}, Case{"7", 7}, Case{"", -1}, Case{"7x", -1},
                       Case{"-3", -1}, Case{"99999999999", -1}}) {
    SCOPED_TRACE(c.value == nullptr ? "unset" : c.value);
    if (c.value == nullptr) {
      ::unsetenv(std::string(kLaunchLockVariable).c_str());
    } else {
      ::setenv(std::string(kLaunchLockVariable).c_str(), c.value, 1);
    }
    EXPECT_EQ(handedLaunchLock(), c.fd);
  }
  ::unsetenv(std::string(kLaunchLockVariable).c_str());
  EXPECT_EQ(launchLockSetting(5), "QUILL_LAUNCH_LOCK=5");
}

TEST_F(LaunchLockTest, ADriveWithoutAQuillFolderIsPathNotFound) {
  const std::string bare = tree_.dir("bare");
  std::unique_ptr<HostFiles> menu = std::make_unique<HostFiles>(DriveTable({{'C', bare}}), bare);
  try {
    menu->tryLaunchLock();
    ADD_FAILURE() << "no failure";
  } catch (const FileFailure& failure) {
    EXPECT_EQ(failure.name, "Path not found");
  }
}

}  // namespace
}  // namespace platform
