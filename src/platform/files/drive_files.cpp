// Where a file really is, and whether it is a file at all: links are
// resolved by hand where the kernel's realpath stops (a dangling link, a
// name still to be created), and the kind is tested both before the open
// (so a device is never opened) and after it (so a swap in between is
// caught). The way a write takes is walked by hand, each link's owner
// checked, and the file then opened through no link at all, so that a
// link put on the way between the two is refused rather than followed.
#include "platform/files/drive_files.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <deque>
#include <filesystem>

#if __has_include(<linux/openat2.h>)
#include <linux/openat2.h>
#endif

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

// The descriptor when it is a regular file; else closed, and -1 with
// errno ENOENT.
int regularOnly(int fd) {
  if (isRegular(fd)) return fd;
  ::close(fd);
  errno = ENOENT;
  return -1;
}

// The components of a path, in order; empty ones (a leading, doubled or
// trailing slash) left out.
std::deque<std::string> componentsOf(const std::string& path) {
  std::deque<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// The text of a link, as it stands; empty when it cannot be read.
std::string linkText(const std::string& link) {
  char target[PATH_MAX];
  const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
  return length <= 0 ? std::string() : std::string(target, static_cast<size_t>(length));
}

// The folder above a real path built by realPathToWrite ("" is the root).
std::string parentOf(const std::string& real) {
  const size_t slash = real.rfind('/');
  return slash == std::string::npos ? std::string() : real.substr(0, slash);
}

// Where a relative path starts: the working directory.
std::string absolute(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char cwd[PATH_MAX];
  if (::getcwd(cwd, sizeof cwd) == nullptr) return path;
  return std::string(cwd) + "/" + path;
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

// The path so far (real) never holds a link, so ".." is its real parent,
// as the kernel takes it. A link's text is walked in its place: from the
// root when it is absolute, else from the link's folder.
std::string realPathToWrite(const std::string& hostPath, std::string& refusedAt) {
  std::deque<std::string> rest = componentsOf(absolute(hostPath));
  std::string real;
  int hops = 0;
  while (!rest.empty()) {
    const std::string name = rest.front();
    rest.pop_front();
    if (name == ".") continue;
    if (name == "..") {
      real = parentOf(real);
      continue;
    }
    const std::string next = real + "/" + name;
    struct stat info {};
    if (::lstat(next.c_str(), &info) != 0) {
      if (errno != ENOENT || !rest.empty()) return {};  // only the last may be missing
      return next;
    }
    if (!S_ISLNK(info.st_mode)) {
      real = next;
      continue;
    }
    // Root's links are followed too: root may write any file anyway, so
    // its link gives nobody a hand in the user's files, and some systems
    // keep /home itself behind one.
    if (info.st_uid != ::geteuid() && info.st_uid != 0) {
      refusedAt = next;
      errno = EACCES;
      return {};
    }
    if (++hops > kLinkHops) {
      errno = ELOOP;
      return {};
    }
    const std::string text = linkText(next);
    if (text.empty()) return {};
    if (text[0] == '/') real.clear();
    std::deque<std::string> target = componentsOf(text);
    rest.insert(rest.begin(), target.begin(), target.end());
  }
  return real.empty() ? "/" : real;
}

// openat2's RESOLVE_NO_SYMLINKS refuses a link anywhere on the way in the
// same step as the open. Without it (an older kernel, or a filter that
// refuses the call) O_NOFOLLOW keeps the last component from being one.
int openThroughNoLink(const std::string& realPath, int flags, mode_t mode) {
#if defined(SYS_openat2) && defined(RESOLVE_NO_SYMLINKS)
  open_how how{};
  how.flags = static_cast<uint64_t>(flags | O_CLOEXEC);
  how.mode = (flags & O_CREAT) != 0 ? mode : 0;
  how.resolve = RESOLVE_NO_SYMLINKS;
  const long opened = ::syscall(SYS_openat2, AT_FDCWD, realPath.c_str(), &how, sizeof how);
  if (opened >= 0) return static_cast<int>(opened);
  if (errno != ENOSYS && errno != EPERM) {
    if (errno == ELOOP) errno = EACCES;
    return -1;
  }
#endif
  const int fd = ::open(realPath.c_str(), flags | O_CLOEXEC | O_NOFOLLOW, mode);
  if (fd < 0 && errno == ELOOP) errno = EACCES;
  return fd;
}

int openRegularToWrite(const std::string& hostPath, int flags, std::string& refusedAt) {
  const std::string real = realPathToWrite(hostPath, refusedAt);
  if (real.empty()) return -1;
  struct stat info {};
  if (::lstat(real.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    errno = ENOENT;
    return -1;
  }
  const int fd = openThroughNoLink(real, flags | O_NONBLOCK);
  if (fd < 0) {
    if (errno == EISDIR) errno = ENOENT;
    return -1;
  }
  return regularOnly(fd);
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
  return regularOnly(fd);
}

}  // namespace platform
