// The host file services that keep the pages whole across menus and
// crashes: the lock of a command that changes them (one that only their
// writers can take), room reserved before a write that must not fail
// half-done, and the removal of what a killed run left behind.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/files/drive_files.h"
#include "platform/files/file_failures.h"
#include "platform/files/host_files.h"
#include "platform/files/lock_files.h"
#include "platform/files/temporary_files.h"

namespace platform {
namespace {

using file_failures::fail;
using file_failures::failOn;

}  // namespace

// A lock file that exists but that this user may not open for writing is
// another user's, held or left by a killed run: held, as far as this menu
// can tell. So is one reached through another user's link, which is
// never opened for writing.
FileHandle HostFiles::tryLock(std::string_view dosPath) {
  const ResolvedPath path = resolveConfined(dosPath, true);
  std::string refusedAt;
  const std::string lockPath = realPathToWrite(path.hostPath, refusedAt);
  if (lockPath.empty() && !refusedAt.empty()) return 0;
  if (lockPath.empty()) failOn(errno, path);
  const mode_t mode = lockFileModeIn(folderOf(lockPath));
  removeIfOpenToOthers(lockPath, mode);
  const int fd = takeLockFile(lockPath, mode, std::chrono::milliseconds(0));
  if (fd < 0) {
    const int error = errno;
    if (error == EWOULDBLOCK) return 0;
    if ((error == EACCES || error == EPERM) && ::access(lockPath.c_str(), F_OK) == 0) return 0;
    failOn(error, path);
  }
  const FileHandle handle = adopt(fd, lockPath);
  locks_[handle] = lockPath;
  return handle;
}

// The file goes while the lock is still held, so that whoever opened it
// meanwhile finds it gone after locking and starts again on a new one.
void HostFiles::unlock(FileHandle h) {
  const auto found = locks_.find(h);
  if (found == locks_.end()) return;
  const std::string lockPath = found->second;
  locks_.erase(found);
  const auto open = open_.find(h);
  if (open == open_.end()) return;
  giveUpLockFile(open->second, lockPath);
  open_.erase(open);
  paths_.erase(h);
}

void HostFiles::reserve(FileHandle h, uint64_t position, size_t count) {
  const int fd = descriptor(h);
  if (const auto locked = readOnly_.find(h); locked != readOnly_.end())
    fail(EACCES, locked->second);  // as its write would be
  if (count == 0) return;
  int result = 0;
  do {
    result = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(position),
                         static_cast<off_t>(count));
  } while (result != 0 && errno == EINTR);
  if (result == 0) return;
  // A file system without the call, or a descriptor it does not suit:
  // nothing can be reserved, and the write itself is still undone on failure.
  if (errno == EOPNOTSUPP || errno == ENOSYS || errno == EINVAL || errno == ENODEV) return;
  fail(errno, pathOf(h));
}

void HostFiles::removeLeftovers(std::string_view dosPath) {
  try {
    const std::string path = resolve(dosPath).hostPath;
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return;
    if (S_ISREG(info.st_mode)) {
      removeLeftoversOf(path);
    } else {
      removeStaleTemporaries(path);
    }
  } catch (...) {
    // a folder that cannot be searched has nothing to remove
  }
}

}  // namespace platform
