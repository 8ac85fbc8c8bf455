// The launch lock's file, its descriptor passed through the environment,
// and the menu's side of it in the host's files.
#include "platform/files/launch_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>

#include "platform/files/drive_files.h"
#include "platform/files/file_failures.h"
#include "platform/files/host_files.h"
#include "platform/files/lock_files.h"

namespace platform {

int openLaunchLock(const std::string& hostPath, std::string& refusedAt) {
  const std::string real = realPathToWrite(hostPath, refusedAt);
  if (real.empty()) return -1;
  const mode_t mode = lockFileModeIn(folderOf(real));
  removeIfOpenToOthers(real, mode);
  const int fd = openRegularToWrite(real, O_RDWR | O_CREAT, refusedAt);
  // A new file is made as the page files are; its rights are then narrowed
  // to the lock file's, never widened.
  struct stat info {};
  if (fd >= 0 && ::fstat(fd, &info) == 0 && (info.st_mode & 0777 & ~mode) != 0)
    ::fchmod(fd, info.st_mode & 0777 & mode);
  return fd;
}

std::string launchLockSetting(int fd) {
  return std::string(kLaunchLockVariable) + "=" + std::to_string(fd);
}

int handedLaunchLock() {
  const char* value = std::getenv(std::string(kLaunchLockVariable).c_str());
  if (value == nullptr) return -1;
  const std::string_view text(value);
  int fd = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), fd);
  if (error != std::errc() || end != text.data() + text.size() || fd < 0) return -1;
  return fd;
}

bool isLaunchLockFile(int fd, const std::string& hostPath) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || (flags & O_ACCMODE) != O_RDWR) return false;
  return namesOpenFile(fd, hostPath);
}

// The handed-down descriptor is taken when it is this drive's lock file;
// otherwise the menu opens the file itself, as one started by hand does.
bool HostFiles::tryLaunchLock() {
  if (launchLock_ < 0) {
    const ResolvedPath path = resolveConfined(std::string("\\QUILL\\") + kLaunchLockName, true);
    if (handedLaunchLock_ >= 0 && isLaunchLockFile(handedLaunchLock_, path.hostPath)) {
      launchLock_ = handedLaunchLock_;
    } else {
      std::string refusedAt;
      const int fd = openLaunchLock(path.hostPath, refusedAt);
      if (fd < 0 && !refusedAt.empty()) file_failures::fail(EACCES, refusedAt);
      if (fd < 0) file_failures::failOn(errno, path);
      launchLock_ = fd;
      ownLaunchLock_ = true;
    }
  }
  if (tryWriteLock(launchLock_)) {
    if (ownLaunchLock_)
      launchBatch_ = resolve(std::string("\\QUILL\\") + kLaunchBatchName).hostPath;
    return true;
  }
  const int error = errno;
  if (error == EAGAIN) return false;
  // A file system that keeps no such locks launches as before it had one.
  if (error == ENOLCK || error == EINVAL || error == EOPNOTSUPP) return true;
  file_failures::fail(error);
}

void HostFiles::afterWriting(const std::string& writtenEntry) {
  if (!ownLaunchLock_ || launchBatch_.empty() || writtenEntry != launchBatch_) return;
  ::close(launchLock_);  // the lock goes with its open file
  launchLock_ = -1;
  ownLaunchLock_ = false;
  launchBatch_.clear();
}

}  // namespace platform
