// The host file services that keep the pages whole across menus and
// crashes: the advisory lock of a command that changes them, room reserved
// before a write that must not fail half-done, and the removal of the
// temporaries a killed run left behind.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/drive_files.h"
#include "platform/files/file_failures.h"
#include "platform/files/host_files.h"
#include "platform/files/temporary_files.h"

namespace platform {
namespace {

using file_failures::fail;
using file_failures::failOn;

constexpr int kLockAttempts = 10;

}  // namespace

// Opened for reading only, so that a lock file another user made can be
// locked too; flock needs no write access.
FileHandle HostFiles::tryLock(std::string_view dosPath) {
  const ResolvedPath path = resolveConfined(dosPath, true);
  for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
    const int fd = openRegular(path.hostPath, O_RDONLY | O_CREAT);
    if (fd < 0) failOn(errno, path);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      ::close(fd);
      if (error == EWOULDBLOCK) return 0;
      fail(error, path.hostPath);
    }
    if (namesOpenFile(fd, path.hostPath)) {
      const FileHandle handle = adopt(fd, path.hostPath);
      locks_[handle] = path.hostPath;
      return handle;
    }
    ::close(fd);  // its holder removed it as we opened it: take the new one
  }
  return 0;
}

// The file goes while the lock is still held, so that whoever opened it
// meanwhile finds it gone after locking and starts again on a new one.
void HostFiles::unlock(FileHandle h) {
  const auto found = locks_.find(h);
  if (found == locks_.end()) return;
  ::unlink(found->second.c_str());
  locks_.erase(found);
  const auto open = open_.find(h);
  if (open == open_.end()) return;
  ::close(open->second);
  open_.erase(open);
  paths_.erase(h);
}

void HostFiles::reserve(FileHandle h, uint64_t position, size_t count) {
  const int fd = descriptor(h);
  if (readOnly_.count(h) != 0) fail(EACCES, pathOf(h));  // as its write would be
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

void HostFiles::removeLeftovers(std::string_view dosFolder) {
  try {
    const std::string dir = resolve(dosFolder).hostPath;
    if (!dir.empty()) removeStaleTemporaries(dir);
  } catch (...) {
    // a folder that cannot be searched has nothing to remove
  }
}

}  // namespace platform
