// Write locks on a whole file that belong to its open file description,
// not to a process: every descriptor that shares it (after dup, fork or
// exec) holds the lock with it, and the lock lasts until it is let go or
// the last of those descriptors closes, not when the process that took it
// ends. Only a descriptor open for writing can take one, so only a user who
// may write the file can hold it.
#pragma once

namespace platform {

// Takes the write lock on the whole file open on fd, without waiting.
// Returns 0 when it is held now (also when this open file held it already),
// EAGAIN when another open file of it holds a lock, else the errno of the
// failure (EBADF for a descriptor not open for writing).
int tryWriteLock(int fd);
// Lets the lock of this open file go; nothing when it held none.
void releaseWriteLock(int fd);

}  // namespace platform
