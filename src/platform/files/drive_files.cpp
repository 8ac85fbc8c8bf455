// Where a file really is, and whether it is a file at all: links are
// resolved by hand where the kernel's realpath stops (a dangling link, a
// name still to be created), and the kind is tested both before the open
// (so a device is never opened) and after it (so a swap in between is
// caught).
#include "platform/files/drive_files.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace platform {
namespace {

constexpr int kLinkHops = 40;  // as the kernel's own limit on links in a path

std::string realFolderJoined(const std::string& path) {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::weakly_canonical(folderOf(path), error);
  if (error) return {};
  const std::string text = folder.string();
  return (text == "/" ? "" : text) + "/" + nameOf(path);
}

std::string linkTarget(const std::string& link) {
  char target[PATH_MAX];
  const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
  if (length <= 0) return {};
  const std::string text(target, static_cast<size_t>(length));
  return text[0] == '/' ? text : folderOf(link) + "/" + text;
}

bool isRegular(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

std::string folderOf(const std::string& hostPath) {
  const size_t slash = hostPath.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : hostPath.substr(0, slash);
}

std::string nameOf(const std::string& hostPath) {
  return hostPath.substr(hostPath.rfind('/') + 1);
}

bool namesOpenFile(int fd, const std::string& hostPath) {
  struct stat opened {}, named {};
  return ::fstat(fd, &opened) == 0 && ::stat(hostPath.c_str(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

std::string realLocation(const std::string& hostPath) {
  std::string current = hostPath;
  for (int hop = 0; hop < kLinkHops; ++hop) {
    char resolved[PATH_MAX];
    if (::realpath(current.c_str(), resolved) != nullptr) return resolved;
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
      return realFolderJoined(current);
    current = linkTarget(current);  // a dangling link: where its file would be
    if (current.empty()) return {};
  }
  return {};
}

bool entryOnDrives(const DriveTable& drives, const std::string& hostPath) {
  const std::string entry = realFolderJoined(hostPath);
  return !entry.empty() && drives.holds(entry);
}

bool targetOnDrives(const DriveTable& drives, const std::string& hostPath) {
  const std::string target = realLocation(hostPath);
  return !target.empty() && drives.holds(target);
}

int openRegular(const std::string& hostPath, int flags) {
  struct stat info {};
  if (::stat(hostPath.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    errno = ENOENT;
    return -1;
  }
  const int fd = ::open(hostPath.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) {
    if (errno == EISDIR) errno = ENOENT;
    return -1;
  }
  if (isRegular(fd)) return fd;
  ::close(fd);
  errno = ENOENT;
  return -1;
}

}  // namespace platform
