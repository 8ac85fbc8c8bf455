// The start command's cycle, a loop rather than a recursion: each QLR line
// of a batch file is one more pass. The batch file is run only when the
// menu ended with status 0 and the file changed during that run, so a
// stale QUILL.BAT from an earlier run never runs twice.
#include "qlr/cycle.h"

#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/exit_status.h"
#include "platform/files/drive_files.h"
#include "platform/files/launch_lock.h"
#include "platform/files/lock_files.h"
#include "qlr/batch_file.h"
#include "qlr/batch_interpreter.h"
#include "qlr/first_use.h"

namespace qlr {
namespace {

using platform::kFailureStatus;
using platform::kFirstRunStatus;
using platform::kHangUpStatus;  // as for SIGHUP: the terminal went away
using platform::kSuccessStatus;

// Enough of a file's identity to tell that it was written: a new file, a
// replaced one (new inode) or one rewritten in place (times, size).
struct FileStamp {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};

  bool operator==(const FileStamp& other) const {
    return exists == other.exists && device == other.device && inode == other.inode &&
           size == other.size && modified.tv_sec == other.modified.tv_sec &&
           modified.tv_nsec == other.modified.tv_nsec && changed.tv_sec == other.changed.tv_sec &&
           changed.tv_nsec == other.changed.tv_nsec;
  }
};

FileStamp stampOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {};
  return {true, info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

// \QUILL\QUILL.BAT in the install directory, its name matched without
// regard to case as the menu matches it.
std::string batchPath(const DosLocation& location) {
  return platform::resolveDosPath(location.drives(), location.drive(), location.hostDirectory(),
                                  "QUILL.BAT")
      .hostPath;
}

std::string endedText(const std::string& menuPath, const RunResult& result) {
  if (result.kind == RunResult::Kind::NotStarted)
    return "cannot start " + menuPath + ": " + std::strerror(result.value);
  return menuPath + " ended by signal " + std::to_string(result.value) + " (" +
         ::strsignal(result.value) + ")";
}

// The launch lock file of the install directory, open for one run of the
// menu, which locks it before it writes its batch file. Let go when the run
// is over: by then the batch is open, and the lock need hold no longer.
class LaunchLockFile {
 public:
  explicit LaunchLockFile(const DosLocation& location) {
    const std::string path = platform::resolveDosPath(location.drives(), location.drive(),
                                                      location.hostDirectory(),
                                                      platform::kLaunchLockName)
                                 .hostPath;
    // As the menu's own files: never one that leads off the drives.
    if (platform::targetOnDrives(location.drives(), path)) fd_ = platform::openLaunchLock(path);
  }
  ~LaunchLockFile() {
    if (fd_ < 0) return;
    platform::releaseWriteLock(fd_);
    ::close(fd_);
  }
  LaunchLockFile(const LaunchLockFile&) = delete;
  LaunchLockFile& operator=(const LaunchLockFile&) = delete;

  int descriptor() const { return fd_; }  // -1 when it cannot be opened

 private:
  int fd_ = -1;
};

// One run of the menu in the install directory. Returns the batch file,
// open to be run, else sets status and returns nothing. The launch lock is
// held from the menu's write of the batch until it is open here, so the
// file opened is the one this menu wrote.
std::unique_ptr<BatchFile> runMenuOnce(const CycleSetup& setup, const DosLocation& location,
                                       ProgramRunner& runner, BatchConsole& console, int& status) {
  const LaunchLockFile launchLock(location);
  const std::string before = batchPath(location);
  const FileStamp stampBefore = stampOf(before);
  const RunResult result =
      runner.runMenu(setup.menuPath, location.hostDirectory(), launchLock.descriptor());
  status = result.kind == RunResult::Kind::NotStarted ? kFailureStatus : result.status();
  // A menu that was killed could not give the terminal back itself.
  if (result.kind == RunResult::Kind::Signaled) console.restoreTerminal();
  if (result.kind != RunResult::Kind::Exited) console.error(endedText(setup.menuPath, result));
  if (status != kSuccessStatus) return nullptr;
  const std::string after = batchPath(location);
  const FileStamp stampAfter = stampOf(after);
  if (!stampAfter.exists || (after == before && stampAfter == stampBefore)) {
    console.error("the menu ended without writing \\QUILL\\QUILL.BAT");
    status = kFailureStatus;
    return nullptr;
  }
  auto batch = std::make_unique<BatchFile>(location.drives(), after);
  if (batch->failure().empty()) return batch;
  console.error("cannot read " + after + ": " + batch->failure());
  status = kFailureStatus;
  return nullptr;
}

// True when the cycle ends with the menu's status: always in the basic
// cycle; in the secured one only for the first run's end or a hang-up.
bool endsTheCycle(const CycleSetup& setup, int status) {
  return !setup.secured || status == kFirstRunStatus || status == kHangUpStatus;
}

}  // namespace

int runCycle(const CycleSetup& setup, ProgramRunner& runner, BatchConsole& console) {
  DosLocation location(setup.drives, setup.startDrive);
  BatchInterpreter interpreter(location, console, runner, setup.pathVariable);
  while (true) {
    const InstallDirectory install =
        prepareInstallDirectory(location.drives(), location.drive(), setup.helpSources);
    int status = kFailureStatus;
    std::unique_ptr<BatchFile> batch;
    if (install.failure.empty()) {
      location.enter(install.hostPath);
      batch = runMenuOnce(setup, location, runner, console, status);
      if (const int sig = runner.endingSignal()) return platform::signalStatus(sig);
    } else {
      console.error(install.failure);
    }
    if (batch) {
      const BatchEnd end = interpreter.run([&batch] { return batch->nextLine(); });
      if (!batch->failure().empty()) console.error("cannot read QUILL.BAT: " + batch->failure());
      if (end == BatchEnd::Finished) return kSuccessStatus;
      if (end == BatchEnd::HungUp) return kHangUpStatus;
      continue;
    }
    if (endsTheCycle(setup, status)) return status;
    if (!console.pause()) return kHangUpStatus;
  }
}

}  // namespace qlr
