// Lock files under open file description write locks: taken without
// waiting or by polling for a bounded time, given up by removing the file
// while it is still held.
#include "platform/files/lock_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/files/drive_files.h"

namespace platform {
namespace {

constexpr std::chrono::milliseconds kPollInterval{20};
constexpr int kRenamedAttempts = 10;  // holders that removed the file as it was opened

bool lockWholeFile(int fd, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;  // to the end of the file, however long it grows
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

bool heldElsewhere(int error) { return error == EAGAIN || error == EACCES; }

// True when the open file is the regular file that the path names itself.
bool namedBy(int fd, const std::string& hostPath) {
  struct stat held {}, named {};
  return ::fstat(fd, &held) == 0 && ::lstat(hostPath.c_str(), &named) == 0 &&
         S_ISREG(named.st_mode) && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

bool isRegular(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

// The lock file opened for reading and writing, made when missing, through
// no link; -1 with errno set, ENOENT for anything but a regular file (a
// pipe, a folder, a link), which is never waited on.
int openLockFile(const std::string& hostPath, mode_t mode) {
  struct stat info {};
  if (::lstat(hostPath.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    errno = ENOENT;
    return -1;
  }
  const int fd = openThroughNoLink(hostPath, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK, mode);
  if (fd < 0) {
    if (errno == EISDIR || errno == ELOOP) errno = ENOENT;
    return -1;
  }
  if (isRegular(fd)) return fd;
  ::close(fd);
  errno = ENOENT;
  return -1;
}

// One attempt: the descriptor with the lock taken on the named file, or -1
// with errno (EWOULDBLOCK while another holds it).
int takeOnce(const std::string& hostPath, mode_t mode) {
  for (int attempt = 0; attempt < kRenamedAttempts; ++attempt) {
    const int fd = openLockFile(hostPath, mode);
    if (fd < 0) return -1;
    if (!tryWriteLock(fd)) {
      const int error = errno;
      ::close(fd);
      errno = heldElsewhere(error) ? EWOULDBLOCK : error;
      return -1;
    }
    if (namedBy(fd, hostPath)) return fd;
    ::close(fd);  // its holder removed it as we opened it: take the new one
  }
  errno = EWOULDBLOCK;
  return -1;
}

}  // namespace

// Those who may write the folder (so replace the files it holds) may read
// and write its lock file; nobody else may open it at all, so that nobody
// else can hold a lock on it either (even a read lock would keep a writer
// out).
mode_t lockFileModeIn(const std::string& folder) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) return 0600;
  mode_t mode = 0;
  for (const mode_t write : {mode_t{S_IWUSR}, mode_t{S_IWGRP}, mode_t{S_IWOTH}})
    if ((info.st_mode & write) != 0) mode |= write | (write << 1);  // the read bit beside it
  return mode | 0600;
}

// A lock file that others may open who may not write the folder was not
// made by this rule (a run of an older version left it): anyone who could
// read it may hold a lock on it, so it is no lock, and a new one replaces
// it.
void removeIfOpenToOthers(const std::string& lockPath, mode_t mode) {
  struct stat info {};
  if (::lstat(lockPath.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
      (info.st_mode & 0777 & ~mode) != 0)
    ::unlink(lockPath.c_str());
}

bool tryWriteLock(int fd) {
  if (lockWholeFile(fd, F_WRLCK)) return true;
  if (errno == EACCES) errno = EAGAIN;  // some systems answer a held lock so
  return false;
}

void releaseWriteLock(int fd) { lockWholeFile(fd, F_UNLCK); }

int takeLockFile(const std::string& hostPath, mode_t mode, std::chrono::milliseconds patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    const int fd = takeOnce(hostPath, mode);
    if (fd >= 0 || errno != EWOULDBLOCK) return fd;
    if (std::chrono::steady_clock::now() >= deadline) {
      errno = EWOULDBLOCK;
      return -1;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
}

void giveUpLockFile(int fd, const std::string& hostPath) {
  if (fd < 0) return;
  if (namedBy(fd, hostPath)) ::unlink(hostPath.c_str());
  ::close(fd);
}

void removeUnheldLockFile(const std::string& hostPath) {
  const int fd = ::open(hostPath.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  if (tryWriteLock(fd)) {
    giveUpLockFile(fd, hostPath);
  } else {
    ::close(fd);
  }
}

}  // namespace platform
