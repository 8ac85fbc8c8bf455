// Host files named on the command line: plain descriptors, whole reads
// and writes retried on interruption. A read's refusal is told in the
// host's own words; a written file is replaced whole, by a temporary
// beside it, and its refusal is named as the system names it.
#include "platform/files/named_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files/drive_files.h"
#include "platform/files/launch_lock.h"
#include "platform/files/temporary_files.h"

namespace platform {
namespace {

constexpr size_t kReadChunk = 65536;

bool failed(std::string& error, const std::string& path) {
  error = path + ": " + std::strerror(errno);
  return false;
}

// Reads to the end of the file, or past limit; -1 with errno on failure.
int readAll(int fd, size_t limit, std::string& bytes) {
  char buffer[kReadChunk];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) return 0;
    bytes.append(buffer, static_cast<size_t>(got));
    if (bytes.size() > limit) {
      errno = EFBIG;
      return -1;
    }
  }
}

bool failedAs(std::string& error, const std::string& name, int code) {
  error = name + ": " + failureName(code);
  return false;
}

// Standard output, a device or a named pipe: written as it is, since it
// cannot be put in place by a rename.
bool writeDirectly(const std::string& path, std::string_view bytes, std::string& error) {
  const bool standard = path == kStandardStream;
  const int fd = standard ? STDOUT_FILENO
                          : ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return failedAs(error, path, errno);
  const std::string name = standard ? "standard output" : path;
  if (const int writeError = writeAll(fd, bytes); writeError != 0) {
    if (!standard) ::close(fd);
    return failedAs(error, name, writeError);
  }
  if (standard) return true;
  if (::fsync(fd) != 0 && errno != EINVAL) {
    const int syncError = errno;
    ::close(fd);
    return failedAs(error, name, syncError);
  }
  return ::close(fd) == 0 || failedAs(error, name, errno);
}

// The temporary written whole, with the mode of the file it replaces
// (its own, 0666 less the umask, for a new file), and on the disk: 0, or
// the errno of the failure.
int fillTemporary(int fd, std::string_view bytes, const struct stat* old) {
  if (old != nullptr && ::fchmod(fd, old->st_mode & 07777) != 0) return errno;
  if (const int error = writeAll(fd, bytes); error != 0) return error;
  return ::fsync(fd) != 0 && errno != EINVAL ? errno : 0;
}

// Where a link points, in the target's folder: a temporary beside the
// file, renamed over it once whole, so that a full disk or a file size
// limit leaves the old file (or none) and no temporary. A file its user
// may not write is refused, although its folder would let the rename
// replace it.
bool replaceNamedFile(const std::string& path, std::string_view bytes, std::string& error) {
  const std::string target = realLocation(path);
  if (target.empty()) return failedAs(error, path, ELOOP);
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
    return failedAs(error, path, errno);
  const std::string folder = folderOf(target);
  removeStaleTemporariesOf(folder, nameOf(target));  // a killed export's
  std::string temporary;
  const int fd = createTemporary(folder, nameOf(target), temporary, 0666);
  if (fd < 0) {
    if (errno != ENOENT && errno != ENOTDIR) return failedAs(error, path, errno);
    error = folder + ": Path not found";
    return false;
  }
  int result = fillTemporary(fd, bytes, exists ? &old : nullptr);
  if (result == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) result = errno;
  if (result != 0) ::unlink(temporary.c_str());
  ::close(fd);
  if (result != 0) return failedAs(error, path, result);
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace

int writeAll(int fd, std::string_view bytes) {
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) return errno;
    if (wrote == 0) return ENOSPC;
    done += static_cast<size_t>(wrote);
  }
  return 0;
}

bool readNamedFile(const std::string& path, size_t limit, std::string& bytes, std::string& error) {
  const bool standard = path == kStandardStream;
  const int fd = standard ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return failed(error, path);
  const int result = readAll(fd, limit, bytes);
  const int readError = errno;
  if (!standard) ::close(fd);
  errno = readError;
  return result == 0 || failed(error, standard ? "standard input" : path);
}

bool writeNamedFile(const std::string& path, std::string_view bytes, std::string& error) {
  if (path == kStandardStream) return writeDirectly(path, bytes, error);
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
    return writeDirectly(path, bytes, error);
  return replaceNamedFile(path, bytes, error);
}

std::string currentDirectory() {
  std::string dir(4096, '\0');
  if (::getcwd(dir.data(), dir.size()) == nullptr) return "";
  dir.resize(dir.find('\0'));
  return dir;
}

std::unique_ptr<HostFiles> openWorkingFiles(std::string_view ownExecutable) {
  const std::string cwd = currentDirectory();
  auto files = std::make_unique<HostFiles>(DriveTable::fromEnvironment(), cwd.empty() ? "/" : cwd);
  files->setOwnExecutable(std::string(ownExecutable));
  files->setHandedLaunchLock(handedLaunchLock());
  return files;
}

}  // namespace platform
