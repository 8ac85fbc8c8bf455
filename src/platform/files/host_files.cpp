// The DOS-like file services on the host's file system: DOS paths go
// through the drive table, handles are small numbers over host descriptors,
// and every refused operation throws a FileFailure with the DOS name of
// the failure and the host path. A whole-file replacement is a temporary
// file renamed over the old. The name the program opens itself by names
// its own executable.
#include "platform/files/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <limits>
#include <system_error>

#include "platform/ascii.h"
#include "platform/files/drive_files.h"
#include "platform/files/file_failures.h"
#include "platform/files/lock_files.h"
#include "platform/files/temporary_files.h"

namespace platform {
namespace {

using file_failures::fail;
using file_failures::failOn;
using file_failures::failWith;

off_t toOffset(uint64_t position) {
  if (position > static_cast<uint64_t>(std::numeric_limits<off_t>::max())) fail(EINVAL);
  return static_cast<off_t>(position);
}

// Writes all bytes at position; 0, or the errno of the failure (a write
// that makes no progress counts as a full disk).
int writeAt(int fd, uint64_t position, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote =
        ::pwrite(fd, bytes.data() + done, bytes.size() - done, toOffset(position + done));
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) return errno;
    if (wrote == 0) return ENOSPC;
    done += static_cast<size_t>(wrote);
  }
  return 0;
}

// Undoes a failed write as far as the host lets it: the old bytes back in
// place (their blocks exist already), the file cut to its old length.
void putBack(int fd, uint64_t position, std::string_view old, uint64_t oldLength) {
  writeAt(fd, position, old);
  struct stat info {};
  if (::fstat(fd, &info) == 0 && static_cast<uint64_t>(info.st_size) > oldLength)
    while (::ftruncate(fd, toOffset(oldLength)) != 0 && errno == EINTR) {
    }
  ::fsync(fd);
}

void syncDirectory(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) fail(errno, dir);
  const int result = ::fsync(fd);
  const int error = errno;
  ::close(fd);
  if (result != 0 && error != EINVAL && error != EROFS) fail(error, dir);
}

// A temporary beside the target (see temporary_files.h), created with mode
// 0644 so that the umask applies; removed unless committed.
class TempFile {
 public:
  TempFile(const std::string& dir, const std::string& name, const ResolvedPath& target) {
    fd_ = createTemporary(dir, name, path_);
    if (fd_ < 0) failOn(errno, target);
  }
  ~TempFile() {
    if (!committed_) ::unlink(path_.c_str());
    if (fd_ >= 0) ::close(fd_);
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  int fd() const { return fd_; }
  // Renames the file over target (this rename replaces), then closes it:
  // its lock keeps a cleaner away until it has its new name.
  void commitAs(const std::string& target) {
    if (::rename(path_.c_str(), target.c_str()) != 0) fail(errno, target);
    committed_ = true;
    const int result = ::close(fd_);
    fd_ = -1;
    if (result != 0 && errno != EINTR) fail(errno, target);
  }

 private:
  std::string path_;
  int fd_ = -1;
  bool committed_ = false;
};

// The replacement keeps the permissions of the file it replaces.
void keepMode(int fd, const std::string& target) {
  struct stat info {};
  if (::stat(target.c_str(), &info) != 0) return;
  if (::fchmod(fd, info.st_mode & 07777) != 0) fail(errno, target);
}

// Matches a name against a pattern with * and ?, ignoring case.
bool globMatch(std::string_view pattern, std::string_view name) {
  size_t p = 0, n = 0, starAt = std::string_view::npos, starName = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starAt = p++;
      starName = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || asciiUpper(pattern[p]) == asciiUpper(name[n]))) {
      ++p;
      ++n;
    } else if (starAt != std::string_view::npos) {
      p = starAt + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// As the DOS search does, "NAME.*" also finds "NAME" without an extension
// (so "*.*" finds every name), and "NAME." finds only names without one.
bool dosNameMatches(std::string_view pattern, std::string_view name) {
  if (globMatch(pattern, name)) return true;
  const bool noDot = name.find('.') == std::string_view::npos;
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*") {
    return noDot && globMatch(pattern.substr(0, pattern.size() - 2), name);
  }
  return noDot && pattern.size() >= 2 && pattern.back() == '.' &&
         globMatch(pattern.substr(0, pattern.size() - 1), name);
}

// The secured edition opens its own executable by its DOS name in the
// current directory; on the host that name, in any case, is the running
// program's own file, wherever it was started from.
bool namesOwnExecutable(std::string_view dosPath, std::string_view ownName) {
  return !ownName.empty() && sameIgnoringCase(dosPath, ownName);
}

// The host path of the running program; empty when the kernel does not say.
std::string ownExecutable() {
  std::string path(4096, '\0');
  const ssize_t got = ::readlink("/proc/self/exe", path.data(), path.size());
  if (got <= 0 || static_cast<size_t>(got) >= path.size()) return {};
  path.resize(static_cast<size_t>(got));
  return path;
}

// How long a command waits for another program's lock before it gives up.
constexpr std::chrono::seconds kLockPatience{5};

// The lock file that stands for a file which cannot be locked itself (an
// executable cannot be opened for writing while it runs): a hidden name
// beside it, outside the temporaries' pattern, so no cleaner of those
// takes it.
std::string lockFileBeside(const std::string& hostPath) {
  return folderOf(hostPath) + "/." + nameOf(hostPath) + ".quill-lock";
}

}  // namespace

std::string failureName(int error) {
  switch (error) {
    case ENOENT: return "File not found";
    case ENOTDIR: return "Path not found";
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return "Disk full";  // past the file size limit (ulimit -f)
    case EACCES:
    case EPERM:
    case EROFS: return "Permission denied";
    case EEXIST: return "File already exists";
    default: return std::generic_category().message(error);
  }
}

HostFiles::HostFiles(DriveTable drives, std::string workingDirectory)
    : drives_(std::move(drives)),
      workingDirectory_(std::move(workingDirectory)),
      workingDrive_(drives_.driveOf(workingDirectory_)) {}

HostFiles::~HostFiles() {
  for (const auto& entry : open_) ::close(entry.second);
  for (const auto& entry : lockFiles_) giveUpLockFile(entry.second.first, entry.second.second);
  if (ownLaunchLock_) ::close(launchLock_);
}

char HostFiles::currentDrive() { return workingDrive_; }

// Relative paths start from the working directory on its own drive and
// from the root on any other drive.
ResolvedPath HostFiles::resolve(std::string_view dosPath) {
  if (namesOwnExecutable(dosPath, ownExecutable_) && !ownExecutablePath_.empty())
    return ResolvedPath{ownExecutablePath_, true};
  const bool onWorkingDrive = dosPathDrive(dosPath, workingDrive_) == workingDrive_;
  return resolveDosPath(drives_, workingDrive_, onWorkingDrive ? workingDirectory_ : std::string(),
                        dosPath);
}

ResolvedPath HostFiles::resolveOnDrive(std::string_view dosPath) {
  ResolvedPath path = resolve(dosPath);
  if (path.hostPath.empty()) failWith(ENOENT, "Path not found");
  return path;
}

// A name whose real path lies outside every drive is not found, as a path
// on no drive is; the program's own executable is its own wherever it is.
ResolvedPath HostFiles::resolveConfined(std::string_view dosPath, bool followLinks) {
  ResolvedPath path = resolveOnDrive(dosPath);
  if (namesOwnExecutable(dosPath, ownExecutable_)) return path;
  const bool onDrives = followLinks ? targetOnDrives(drives_, path.hostPath)
                                    : entryOnDrives(drives_, path.hostPath);
  if (!onDrives) failWith(ENOENT, "Path not found", path.hostPath);
  return path;
}

FileHandle HostFiles::adopt(int fd, std::string hostPath) {
  FileHandle handle = 1;
  while (open_.count(handle) != 0) ++handle;
  open_[handle] = fd;
  paths_[handle] = std::move(hostPath);
  return handle;
}

int HostFiles::descriptor(FileHandle h) const {
  const auto found = open_.find(h);
  if (found == open_.end()) fail(EBADF);
  return found->second;
}

const std::string& HostFiles::pathOf(FileHandle h) const {
  static const std::string kNoPath;
  const auto found = paths_.find(h);
  return found == paths_.end() ? kNoPath : found->second;
}

std::string HostFiles::writeTarget(const ResolvedPath& path) {
  std::string refusedAt;
  const std::string real = realPathToWrite(path.hostPath, refusedAt);
  if (!real.empty()) return real;
  if (!refusedAt.empty()) fail(EACCES, refusedAt);
  failOn(errno, path);
}

std::string HostFiles::writeEntry(const ResolvedPath& path) {
  std::string refusedAt;
  const std::string folder = realPathToWrite(folderOf(path.hostPath), refusedAt);
  if (!folder.empty()) return (folder == "/" ? "" : folder) + "/" + nameOf(path.hostPath);
  if (!refusedAt.empty()) fail(EACCES, refusedAt);
  failOn(errno, path);
}

// With readableWhenLocked, a file its user may read but not write (a
// read-only file, a read-only file system, a file reached through another
// user's link) opens for reading: what only reads it works, and a write is
// refused with "Permission denied" when it comes. Anything but a regular
// file is "File not found".
FileHandle HostFiles::openAs(std::string_view dosPath, int flags, bool readableWhenLocked) {
  const ResolvedPath path = resolveConfined(dosPath, true);
  std::string refusedAt;
  int fd = (flags & O_ACCMODE) == O_RDONLY ? openRegular(path.hostPath, flags)
                                           : openRegularToWrite(path.hostPath, flags, refusedAt);
  const int error = errno;
  const bool locked = fd < 0 && (error == EACCES || error == EPERM || error == EROFS);
  const std::string refusedFor = refusedAt.empty() ? path.hostPath : refusedAt;
  if (locked && !readableWhenLocked) fail(error, refusedFor);
  if (locked) fd = openRegular(path.hostPath, O_RDONLY);
  if (fd < 0) failOn(locked ? errno : error, path);
  const FileHandle handle = adopt(fd, path.hostPath);
  if (locked) readOnly_[handle] = refusedFor;
  return handle;
}

// The last component has already been matched without regard to case, so
// an existing "quill.bat" is emptied rather than a second file made.
FileHandle HostFiles::create(std::string_view dosPath) {
  return openAs(dosPath, O_RDWR | O_CREAT | O_TRUNC);
}

FileHandle HostFiles::open(std::string_view dosPath) { return openAs(dosPath, O_RDWR, true); }

FileHandle HostFiles::openRead(std::string_view dosPath) { return openAs(dosPath, O_RDONLY); }

std::string HostFiles::read(FileHandle h, uint64_t position, size_t count) {
  const int fd = descriptor(h);
  std::string bytes(count, '\0');
  size_t done = 0;
  while (done < count) {
    const ssize_t got = ::pread(fd, bytes.data() + done, count - done, toOffset(position + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) fail(errno, pathOf(h));
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  bytes.resize(done);
  return bytes;
}

// A write that fails part-way puts the file back as it was (its old bytes
// in the range, its old length) before the failure is reported, so that no
// torn record is left behind.
void HostFiles::write(FileHandle h, uint64_t position, std::string_view bytes) {
  const int fd = descriptor(h);
  if (const auto locked = readOnly_.find(h); locked != readOnly_.end())
    fail(EACCES, locked->second);
  struct stat info {};
  if (::fstat(fd, &info) != 0) fail(errno, pathOf(h));
  const auto oldLength = static_cast<uint64_t>(info.st_size);
  const std::string old =
      position < oldLength ? read(h, position, std::min<uint64_t>(bytes.size(), oldLength - position))
                           : std::string();
  const int error = writeAt(fd, position, bytes);
  if (error == 0) return;
  putBack(fd, position, old, oldLength);
  fail(error, pathOf(h));
}

uint64_t HostFiles::length(FileHandle h) {
  struct stat info {};
  if (::fstat(descriptor(h), &info) != 0) fail(errno, pathOf(h));
  return static_cast<uint64_t>(info.st_size);
}

void HostFiles::flush(FileHandle h) {
  // Descriptors that cannot be synchronised (EINVAL, EROFS) have nothing to flush.
  if (::fsync(descriptor(h)) != 0 && errno != EINVAL && errno != EROFS) fail(errno, pathOf(h));
}

void HostFiles::close(FileHandle h) {
  const auto found = open_.find(h);
  if (found == open_.end()) return;
  const int fd = found->second;
  const std::string hostPath = pathOf(h);
  open_.erase(found);
  paths_.erase(h);
  readOnly_.erase(h);
  locks_.erase(h);  // closed as a plain file: its lock goes, its file stays
  if (const auto side = lockFiles_.find(h); side != lockFiles_.end()) {
    giveUpLockFile(side->second.first, side->second.second);
    lockFiles_.erase(side);
  }
  if (::close(fd) != 0 && errno != EINTR) fail(errno, hostPath);
}

// The entries are renamed, not their targets, each in its folder's real
// path.
void HostFiles::rename(std::string_view fromDos, std::string_view toDos) {
  const ResolvedPath from = resolveConfined(fromDos, false);
  const ResolvedPath to = resolveConfined(toDos, false);
  const std::string fromEntry = from.parentExists ? writeEntry(from) : from.hostPath;
  const std::string toEntry = to.parentExists ? writeEntry(to) : to.hostPath;
  if (renameNoReplace(fromEntry, toEntry) != 0) {
    const int error = errno;
    // A name taken, or a folder missing on the target's side, concerns the target.
    const ResolvedPath& named = error == EEXIST || !to.parentExists ? to : from;
    failOn(error, ResolvedPath{named.hostPath, from.parentExists && to.parentExists});
  }
  syncDirectory(folderOf(toEntry));
  if (folderOf(fromEntry) != folderOf(toEntry)) syncDirectory(folderOf(fromEntry));
}

void HostFiles::remove(std::string_view dosPath) {
  const ResolvedPath path = resolveConfined(dosPath, false);
  const std::string entry = path.parentExists ? writeEntry(path) : path.hostPath;
  if (::unlink(entry.c_str()) != 0) failOn(errno, path);
  syncDirectory(folderOf(entry));
}

bool HostFiles::findFirst(std::string_view dosPattern) {
  try {
    const size_t cut = dosPattern.find_last_of("\\/:");
    const size_t nameStart = cut == std::string_view::npos ? 0 : cut + 1;
    const std::string_view name = dosPattern.substr(nameStart);
    if (name.empty()) return false;
    const std::string dir = resolve(dosPattern.substr(0, nameStart)).hostPath;
    if (dir.empty()) return false;
    for (const std::string& entry : directoryEntries(dir)) {
      if (dosNameMatches(name, entry)) return true;
    }
    return false;
  } catch (...) {
    return false;  // a search that cannot be made finds nothing
  }
}

std::vector<std::string> HostFiles::namesIn(std::string_view dosFolder) {
  try {
    const std::string dir = resolve(dosFolder).hostPath;
    if (dir.empty()) return {};
    std::vector<std::string> names = directoryEntries(dir);
    std::sort(names.begin(), names.end());
    return names;
  } catch (...) {
    return {};  // a folder that cannot be searched holds nothing
  }
}

void HostFiles::makeDirectory(std::string_view dosPath) {
  const ResolvedPath path = resolveConfined(dosPath, false);
  const std::string entry = path.parentExists ? writeEntry(path) : path.hostPath;
  if (::mkdir(entry.c_str(), 0755) != 0) failOn(errno, path);
}

// A link is followed: its target is replaced and the link kept, when every
// link on the way is the user's own.
void HostFiles::replaceWhole(std::string_view dosPath, std::string_view bytes) {
  ResolvedPath target = resolveConfined(dosPath, true);
  if (!target.parentExists) failWith(ENOENT, "Path not found", folderOf(target.hostPath));
  const std::string entry = target.hostPath;
  if (!namesOwnExecutable(dosPath, ownExecutable_)) target.hostPath = writeTarget(target);
  struct stat info {};
  if (::stat(target.hostPath.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
    failWith(ENOENT, "File not found", target.hostPath);
  // A file its user may not write is refused, as DOS refuses a read-only
  // file, although the directory would let the rename replace it.
  if (::faccessat(AT_FDCWD, target.hostPath.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT)
    failOn(errno, target);
  const std::string dir = folderOf(target.hostPath);
  TempFile temp(dir, nameOf(target.hostPath), target);
  if (const int error = writeAt(temp.fd(), 0, bytes); error != 0) fail(error, target.hostPath);
  keepMode(temp.fd(), target.hostPath);
  if (::fsync(temp.fd()) != 0 && errno != EINVAL) fail(errno, target.hostPath);
  temp.commitAs(target.hostPath);
  syncDirectory(dir);
  afterWriting(entry);
}

bool HostFiles::isFile(std::string_view dosPath) {
  try {
    const ResolvedPath path = resolveConfined(dosPath, true);
    struct stat info {};
    return ::stat(path.hostPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
  } catch (const FileFailure&) {
    return false;
  }
}

std::string HostFiles::hostPath(std::string_view dosPath) { return resolve(dosPath).hostPath; }

void HostFiles::setOwnExecutable(std::string dosName) {
  ownExecutable_ = std::move(dosName);
  ownExecutablePath_ = ownExecutable_.empty() ? std::string() : ownExecutable();
}

// A file reached through another user's link is not the user's to replace.
bool HostFiles::mayReplace(std::string_view dosPath) {
  const ResolvedPath path = resolve(dosPath);
  std::string refusedAt;
  const std::string target =
      path.hostPath.empty() ? std::string() : realPathToWrite(path.hostPath, refusedAt);
  struct stat info {};
  if (target.empty() || ::stat(target.c_str(), &info) != 0) return false;
  const auto mayWrite = [](const std::string& file, int mode) {
    return ::faccessat(AT_FDCWD, file.c_str(), mode, AT_EACCESS) == 0;
  };
  return (info.st_mode & 0222) != 0 && mayWrite(target, W_OK) &&
         mayWrite(folderOf(target), W_OK | X_OK);
}

// The bits are set on the open file, reached by the rule of a write, so a
// link put in its place is never followed.
void HostFiles::copyPermissions(std::string_view fromDos, std::string_view toDos) {
  const ResolvedPath from = resolveConfined(fromDos, true);
  const ResolvedPath to = resolveConfined(toDos, true);
  struct stat info {};
  if (::stat(from.hostPath.c_str(), &info) != 0) failOn(errno, from);
  std::string refusedAt;
  const int fd = openRegularToWrite(to.hostPath, O_RDONLY, refusedAt);
  if (fd < 0 && !refusedAt.empty()) fail(EACCES, refusedAt);
  if (fd < 0) failOn(errno, to);
  const int result = ::fchmod(fd, info.st_mode & 07777);
  const int error = errno;
  ::close(fd);
  if (result != 0) fail(error, to.hostPath);
}

// The lock is a lock file beside the file, which only those who may write
// the folder can make or open; the file is opened once the lock is held,
// so it is the copy a holder that replaced it left behind.
FileHandle HostFiles::openLocked(std::string_view dosPath) {
  const ResolvedPath path = resolveOnDrive(dosPath);
  const std::string lockPath = lockFileBeside(path.hostPath);
  const int lock = takeLockFile(lockPath, 0600, kLockPatience);
  if (lock < 0 && errno == EWOULDBLOCK) return 0;
  if (lock < 0) failOn(errno, path);
  const int fd = ::open(path.hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    giveUpLockFile(lock, lockPath);
    failOn(error, path);
  }
  const FileHandle handle = adopt(fd, path.hostPath);
  lockFiles_[handle] = {lock, lockPath};
  return handle;
}

void HostFiles::removeLeftoversOf(const std::string& hostPath) {
  removeStaleTemporariesOf(folderOf(hostPath), nameOf(hostPath));
  removeUnheldLockFile(lockFileBeside(hostPath));
}

}  // namespace platform
