// Locks that only a writer can take: an open file description write lock
// (fcntl F_OFD_SETLK with F_WRLCK) on the whole file. It needs a descriptor
// open for writing, belongs to the open file rather than to the process
// (a child that inherits the descriptor shares it), and goes with the last
// descriptor of that open file, however its holder ends. flock locks and
// these do not see each other, so every taker and every tester of one
// lock file uses these.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>

namespace platform {

// The mode of a lock file in folder: read and write for each class of user
// (owner, group, others) that may write the folder, nothing for the rest,
// since whoever may open a lock file at all may hold a lock on it.
mode_t lockFileModeIn(const std::string& folder);

// Removes the lock file at lockPath when its mode lets in more than mode
// (made by an older run, or before the folder's rights changed), so that a
// new one made by the rule replaces it.
void removeIfOpenToOthers(const std::string& lockPath, mode_t mode);

// Takes the write lock on the whole file open as fd (open for writing)
// without waiting: true when taken; false when another open file holds a
// lock on it (errno EAGAIN) or the call failed (errno says why).
bool tryWriteLock(int fd);

// Lets the lock of tryWriteLock on fd go; the descriptor stays open.
void releaseWriteLock(int fd);

// Opens the lock file at hostPath, a real path, for reading and writing
// (created with mode when missing, through no symbolic link) and takes its write
// lock, on the file that the name holds once the lock is taken. While
// another holds it, tries again every few milliseconds for up to patience
// (zero: one try). The descriptor, or -1 with errno set: EWOULDBLOCK when
// the lock stayed held, else why the file could not be opened.
int takeLockFile(const std::string& hostPath, mode_t mode, std::chrono::milliseconds patience);

// Removes the lock file and closes fd, whose lock goes with it. The name
// goes first, while the lock is still held, so that whoever opened the file
// meanwhile finds it gone once the lock is theirs and takes a new one.
void giveUpLockFile(int fd, const std::string& hostPath);

// Removes the lock file at hostPath when it is a regular file that nobody
// holds (left by a killed holder); never waits and never fails.
void removeUnheldLockFile(const std::string& hostPath);

}  // namespace platform
