// Open file description locks through fcntl: unlike the classic fcntl
// locks they are not let go when any descriptor of the process closes the
// file, and unlike flock they need the file open for writing.
#include "platform/files/write_lock.h"

#include <fcntl.h>

#include <cerrno>

namespace platform {
namespace {

int setWholeFileLock(int fd, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;  // to the end of the file, however long it grows
  int result = 0;
  do {
    result = ::fcntl(fd, F_OFD_SETLK, &lock);
  } while (result != 0 && errno == EINTR);
  if (result == 0) return 0;
  return errno == EACCES ? EAGAIN : errno;  // both mean held elsewhere
}

}  // namespace

int tryWriteLock(int fd) { return setWholeFileLock(fd, F_WRLCK); }

void releaseWriteLock(int fd) { setWholeFileLock(fd, F_UNLCK); }

}  // namespace platform
