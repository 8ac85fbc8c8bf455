// The two rules every file of the menu and of qlr is opened by: it lies on
// a drive (its real path, symbolic links resolved, inside one of the
// drives' roots), and it is a regular file, opened without blocking, so a
// named pipe or a device in its place cannot hold the program up.
#pragma once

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

// True when the open file is the one the path names now (links followed):
// a lock taken on a file that its holder replaced or removed meanwhile
// locks nothing.
bool namesOpenFile(int fd, const std::string& hostPath);

}  // namespace platform
