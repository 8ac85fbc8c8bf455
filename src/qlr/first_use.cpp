// The install directory and its help document. The copy is written to a
// temporary and then named without replacing, so a help document that
// appears meanwhile is kept and a copy cut short leaves no partial one.
#include "qlr/first_use.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/files/drive_files.h"
#include "platform/files/host_files.h"
#include "platform/files/named_files.h"
#include "platform/files/temporary_files.h"
#include "qlr/dos_location.h"

namespace qlr {
namespace {

bool exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

std::optional<std::string> readWhole(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

// The bytes written whole and on the disk; false with errno set.
bool writeDurably(int fd, const std::string& bytes) {
  if (const int error = platform::writeAll(fd, bytes); error != 0) {
    errno = error;
    return false;
  }
  return ::fsync(fd) == 0;
}

// Creates target in dir with the bytes: written in full to a temporary
// first, then given the name without replacing anything, so that a copy
// that is cut short (a kill, a full disk) leaves no partial help document,
// only a temporary the next run removes. Both lie in the folder's real
// path, as the menu's own files are written (never through another user's
// link). 0, or the errno of the failure; a target that exists already
// counts as done.
int createWith(const std::string& dir, const std::string& target, const std::string& bytes) {
  std::string refusedAt;
  const std::string folder = platform::realPathToWrite(dir, refusedAt);
  if (folder.empty()) return errno;
  std::string temporary;
  const int fd = platform::createTemporary(folder, platform::nameOf(target), temporary);
  if (fd < 0) return errno;
  const bool written = writeDurably(fd, bytes);
  int error = written ? 0 : (errno != 0 ? errno : EIO);
  const std::string finalName = folder + "/" + platform::nameOf(target);
  const bool named = written && platform::renameNoReplace(temporary, finalName) == 0;
  if (written && !named && errno != EEXIST) error = errno;
  if (!named) ::unlink(temporary.c_str());
  ::close(fd);
  return error;
}

// A missing directory above the new name is "Path not found", as DOS says.
std::string failure(const std::string& what, const std::string& path, int error) {
  const std::string name = error == ENOENT ? "Path not found" : platform::failureName(error);
  return "cannot " + what + " " + path + ": " + name;
}

std::string missingDrive(char drive) {
  std::string text = std::string("drive ") + drive + ": has no directory: set QUILL_DRIVE_" + drive;
  return drive == 'C' ? text + " or HOME" : text;
}

}  // namespace

InstallDirectory prepareInstallDirectory(const platform::DriveTable& drives, char drive,
                                         const std::vector<std::string>& helpSources) {
  if (!drives.root(drive)) return {"", missingDrive(drive)};
  InstallDirectory install{platform::resolveDosPath(drives, drive, "", "\\QUILL").hostPath, ""};
  if (!isDirectory(install.hostPath) && ::mkdir(install.hostPath.c_str(), 0755) != 0)
    return {install.hostPath, failure("create", install.hostPath, errno)};
  platform::removeStaleTemporaries(install.hostPath);
  const std::string help =
      platform::resolveDosPath(drives, drive, "", "\\QUILL\\QUILL.HLP").hostPath;
  if (exists(help)) return install;
  for (const std::string& source : helpSources) {
    const std::optional<std::string> bytes = readWhole(source);
    if (!bytes) continue;
    const int error = createWith(install.hostPath, help, *bytes);
    if (error != 0) install.failure = failure("write", help, error);
    break;
  }
  return install;
}

}  // namespace qlr
