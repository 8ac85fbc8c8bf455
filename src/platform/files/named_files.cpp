// Host files named on the command line: plain descriptors, whole reads
// and writes retried on interruption, the host's own words for a refusal.
#include "platform/files/named_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files/launch_lock.h"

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
  const bool standard = path == kStandardStream;
  const int fd = standard ? STDOUT_FILENO
                          : ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return failed(error, path);
  const std::string name = standard ? "standard output" : path;
  if (const int writeError = writeAll(fd, bytes); writeError != 0) {
    if (!standard) ::close(fd);
    errno = writeError;
    return failed(error, name);
  }
  if (standard) return true;
  if (::fsync(fd) != 0 && errno != EINVAL) {
    ::close(fd);
    return failed(error, name);
  }
  return ::close(fd) == 0 || failed(error, name);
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
