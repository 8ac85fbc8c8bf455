// The rules every file of the menu and of qlr is opened by: it lies on a
// drive (its real path, symbolic links resolved, inside one of the drives'
// roots), and it is a regular file, opened without blocking, so a named
// pipe or a device in its place cannot hold the program up. What they
// write is never written through a symbolic link of another user's: on a
// drive shared by a group, anyone who may write \QUILL could otherwise
// point a name there at a file of the user running the menu.
#pragma once

#include <sys/types.h>

#include <string>

#include "platform/files/drives.h"

namespace platform {

// The folder a host path is in ("." for a bare name, "/" at the root) and
// its last component.
std::string folderOf(const std::string& hostPath);
std::string nameOf(const std::string& hostPath);

// The host path with every symbolic link resolved as far as the path
// exists: a missing last component, or the missing target of a dangling
// link, is joined to its folder's real path. Empty for a loop of links.
std::string realLocation(const std::string& hostPath);

// True when the entry itself (the folder it is in, resolved, and its name;
// a link not followed) lies on one of the drives.
bool entryOnDrives(const DriveTable& drives, const std::string& hostPath);
// True when what the path names (links followed) lies on one of the drives.
bool targetOnDrives(const DriveTable& drives, const std::string& hostPath);

// Opens the host path with flags (O_CLOEXEC and O_NONBLOCK added) when it
// is a regular file, or, with O_CREAT, a name not yet taken. The
// descriptor, or -1 with errno set: ENOENT for anything not a regular file.
int openRegular(const std::string& hostPath, int flags);

// The real path that a write to hostPath lands on, found component by
// component as the kernel resolves it, where every symbolic link on the
// way is owned by the user running the program (its effective user; no
// exception for a folder's owner, nor for root's links when another user
// runs it). A missing last component stays as named (a file to be made).
// Empty with errno set when there is none: EACCES for a link of another
// user's, whose path refusedAt receives; ELOOP for too many links; the
// error of a missing or unreadable folder on the way.
std::string realPathToWrite(const std::string& hostPath, std::string& refusedAt);

// Opens a real path (realPathToWrite's) through no symbolic link at all,
// in a single step where the kernel can (openat2), else with the last
// component alone kept from being a link: a link that a writer of the
// folders put on the way since it was resolved is refused with EACCES,
// as a link of another user's is. O_CLOEXEC is added.
int openThroughNoLink(const std::string& realPath, int flags, mode_t mode = 0644);

// openRegular for a write: the file realPathToWrite finds, opened through
// no link. On a refusal for another user's link, errno is EACCES and
// refusedAt names that link.
int openRegularToWrite(const std::string& hostPath, int flags, std::string& refusedAt);

// True when the open file is the one the path names now (links followed):
// a lock taken on a file that its holder replaced or removed meanwhile
// locks nothing.
bool namesOpenFile(int fd, const std::string& hostPath);

}  // namespace platform
