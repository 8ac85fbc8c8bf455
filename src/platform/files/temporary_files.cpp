// Temporaries by name and lock: the writer creates its file exclusively and
// locks it at once; a cleaner removes a file of the pattern only when it
// can take that lock itself, so only files whose writer has died go. The
// writer checks after locking that its file still has its name, since a
// cleaner may take the lock in the instant between the create and the lock.
// Writer and cleaner both use flock; the lock files of lock_files.h, which
// use another kind of lock, are named outside this pattern.
#include "platform/files/temporary_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "platform/files/drive_files.h"
#include "platform/files/drives.h"

namespace platform {
namespace {

constexpr unsigned kRenameNoReplace = 1;  // the kernel's RENAME_NOREPLACE flag
constexpr std::string_view kMarker = ".quill-tmp-";
constexpr size_t kRandomLetters = 6;
constexpr int kAttempts = 100;

bool isLetterOrDigit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

std::string randomLetters() {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device seed;
  std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
  std::string letters;
  for (size_t i = 0; i < kRandomLetters; ++i) letters += kLetters[pick(seed)];
  return letters;
}

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True when path still names the file open as fd.
bool stillNamed(int fd, const std::string& path) {
  struct stat held {}, named {};
  return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && sameFile(held, named);
}

// Removes path when it is a regular file that nobody holds locked.
void removeWhenUnheld(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat info {};
  const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  if (regular && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && stillNamed(fd, path))
    ::unlink(path.c_str());
  ::close(fd);
}

}  // namespace

bool isTemporaryName(std::string_view name) {
  const size_t tail = kMarker.size() + kRandomLetters;
  if (name.size() < tail + 2 || name[0] != '.') return false;
  const size_t marker = name.size() - tail;
  if (name.substr(marker, kMarker.size()) != kMarker) return false;
  for (size_t i = marker + kMarker.size(); i < name.size(); ++i)
    if (!isLetterOrDigit(name[i])) return false;
  return true;
}

int createTemporary(const std::string& dir, std::string_view target, std::string& path,
                    mode_t mode) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    path = dir + "/." + std::string(target) + std::string(kMarker) + randomLetters();
    const int fd = openThroughNoLink(path, O_RDWR | O_CREAT | O_EXCL, mode);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return -1;
    // Never waited for: whoever holds it (a cleaner, or anyone who may
    // read the folder) has it for good as far as this writer cares.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      if (stillNamed(fd, path)) ::unlink(path.c_str());
      ::close(fd);
      if (error == EWOULDBLOCK) continue;  // another name
      errno = error;
      return -1;
    }
    if (stillNamed(fd, path)) return fd;
    ::close(fd);  // a cleaner took it in the instant before the lock: another name
  }
  errno = EEXIST;
  return -1;
}

// The kernel's no-replace rename, else a hard link and an unlink where the
// file system lacks it.
int renameNoReplace(const std::string& from, const std::string& to) {
#ifdef SYS_renameat2
  if (::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), kRenameNoReplace) == 0)
    return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
#endif
  if (::link(from.c_str(), to.c_str()) != 0) return -1;
  if (::unlink(from.c_str()) == 0) return 0;
  const int error = errno;
  ::unlink(to.c_str());  // undo the second name, keep the first
  errno = error;
  return -1;
}

// A folder reached through another user's link is not cleaned: a removal
// writes the folder.
void removeStaleTemporaries(const std::string& dir) {
  std::string refusedAt;
  const std::string real = realPathToWrite(dir, refusedAt);
  if (real.empty()) return;
  for (const std::string& name : directoryEntries(real)) {
    if (isTemporaryName(name)) removeWhenUnheld(real + "/" + name);
  }
}

void removeStaleTemporariesOf(const std::string& dir, std::string_view target) {
  std::string refusedAt;
  const std::string real = realPathToWrite(dir, refusedAt);
  if (real.empty()) return;
  const std::string start = "." + std::string(target) + std::string(kMarker);
  for (const std::string& name : directoryEntries(real)) {
    if (isTemporaryName(name) && name.size() == start.size() + kRandomLetters &&
        name.compare(0, start.size(), start) == 0)
      removeWhenUnheld(real + "/" + name);
  }
}

}  // namespace platform
