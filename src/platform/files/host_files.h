// Files on the host's file system through the drive table: the real
// implementation of the DOS-like file services.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "platform/files/drives.h"
#include "platform/files.h"

namespace platform {

// The failure name for an errno value, as the menu prints it.
std::string failureName(int error);

class HostFiles : public Files {
 public:
  // workingDirectory is the host directory relative DOS paths start from;
  // the current drive is the drive that holds it.
  HostFiles(DriveTable drives, std::string workingDirectory);
  ~HostFiles() override;
  HostFiles(const HostFiles&) = delete;
  HostFiles& operator=(const HostFiles&) = delete;

  char currentDrive() override;

  FileHandle create(std::string_view dosPath) override;
  FileHandle open(std::string_view dosPath) override;
  FileHandle openRead(std::string_view dosPath) override;
  std::string read(FileHandle h, uint64_t position, size_t count) override;
  void write(FileHandle h, uint64_t position, std::string_view bytes) override;
  uint64_t length(FileHandle h) override;
  void flush(FileHandle h) override;
  void close(FileHandle h) override;

  void rename(std::string_view fromDos, std::string_view toDos) override;
  void remove(std::string_view dosPath) override;
  bool findFirst(std::string_view dosPattern) override;
  void makeDirectory(std::string_view dosPath) override;
  std::vector<std::string> namesIn(std::string_view dosFolder) override;
  void replaceWhole(std::string_view dosPath, std::string_view bytes) override;
  bool isFile(std::string_view dosPath) override;
  void removeLeftovers(std::string_view dosPath) override;
  void reserve(FileHandle h, uint64_t position, size_t count) override;
  FileHandle tryLock(std::string_view dosPath) override;
  void unlock(FileHandle h) override;
  std::string hostPath(std::string_view dosPath) override;
  bool mayReplace(std::string_view dosPath) override;
  FileHandle openLocked(std::string_view dosPath) override;
  bool tryLaunchLock() override;
  void copyPermissions(std::string_view fromDos, std::string_view toDos) override;

  const DriveTable& drives() const { return drives_; }
  // The DOS name (any case) under which the program opens its own
  // executable file, wherever it was started from; none by default. The
  // file's path is taken now, so that the name still finds the file after
  // another run has replaced the executable by a new copy.
  void setOwnExecutable(std::string dosName);
  // The descriptor the start command handed down for the launch lock (-1:
  // none); it is used only when it is open on this drive's lock file.
  void setHandedLaunchLock(int fd) { handedLaunchLock_ = fd; }

 private:
  ResolvedPath resolve(std::string_view dosPath);
  ResolvedPath resolveOnDrive(std::string_view dosPath);  // "Path not found" without a root
  // As resolveOnDrive, and "Path not found" for a real path on no drive;
  // followLinks: where the name leads, else the entry itself.
  ResolvedPath resolveConfined(std::string_view dosPath, bool followLinks);
  FileHandle openAs(std::string_view dosPath, int flags, bool readableWhenLocked = false);
  // The real path a write to the host path lands on (realPathToWrite);
  // "Permission denied" for a link of another user's on the way, naming it.
  std::string writeTarget(const ResolvedPath& path);
  // The entry itself (not followed when it is a link) in its folder's real
  // path, for a rename, a removal or a new folder, which write the folder.
  std::string writeEntry(const ResolvedPath& path);
  // A menu that no start command holds the launch lock for lets it go once
  // the batch file (the entry written, at its host path) is whole: no
  // start command will open that batch, and the lock need hold no longer.
  void afterWriting(const std::string& writtenEntry);
  // The smallest free handle from 1 up, for a descriptor of the host path.
  FileHandle adopt(int fd, std::string hostPath);
  // The unheld temporaries of the file and its unheld lock file of openLocked.
  void removeLeftoversOf(const std::string& hostPath);
  int descriptor(FileHandle h) const;  // fails on an unknown handle
  const std::string& pathOf(FileHandle h) const;  // the host path it was opened by

  DriveTable drives_;
  std::string workingDirectory_;
  char workingDrive_;               // the drive that holds workingDirectory_, the current one
  std::map<FileHandle, int> open_;  // handle -> host file descriptor
  std::map<FileHandle, std::string> paths_;  // handle -> the host path it was opened by
  // opened for reading only -> the path a write to it is refused for
  std::map<FileHandle, std::string> readOnly_;
  std::map<FileHandle, std::string> locks_;  // lock handle -> host path of its file
  // handle of openLocked -> the descriptor and host path of its lock file
  std::map<FileHandle, std::pair<int, std::string>> lockFiles_;
  std::string ownExecutable_;
  std::string ownExecutablePath_;  // empty when the kernel does not say
  int handedLaunchLock_ = -1;
  int launchLock_ = -1;         // the descriptor the launch lock is taken on
  bool ownLaunchLock_ = false;  // launchLock_ was opened here, not handed down
  std::string launchBatch_;     // the batch file's host path, while its own lock is held
};

}  // namespace platform
