// The launch lock: a menu holds it from just before it writes the batch
// file \QUILL\QUILL.BAT until the start command that runs it has opened
// that file, so no other menu on the drive can replace the batch in
// between. The start command opens the lock file and hands the open
// descriptor down to the menu, which locks it; the lock belongs to the
// open file, so it outlasts the menu, and the start command lets it go
// once the batch is open. A menu started by hand locks a descriptor of
// its own and lets it go once its batch is written, since no start command
// opens that batch: it never holds other menus up while it ends.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The lock file, in \QUILL beside the batch file.
inline constexpr const char* kLaunchLockName = "QLR.LCK";
inline constexpr const char* kLaunchBatchName = "QUILL.BAT";
// The variable that names the handed-down descriptor in the menu's
// environment, and of no other program's.
inline constexpr std::string_view kLaunchLockVariable = "QUILL_LAUNCH_LOCK";

// The lock file at hostPath opened for reading and writing (made when
// missing, open only to those who may write its folder, never through
// another user's link), close-on-exec; -1 with errno set when it cannot
// be, and refusedAt naming the link when one of another user's is why.
int openLaunchLock(const std::string& hostPath, std::string& refusedAt);
// The same for whoever needs no more than the descriptor: qlr, whose menu
// opens the file itself and names the refusal when there is none.
inline int openLaunchLock(const std::string& hostPath) {
  std::string refusedAt;
  return openLaunchLock(hostPath, refusedAt);
}
// "QUILL_LAUNCH_LOCK=<fd>", for the menu's environment.
std::string launchLockSetting(int fd);
// The descriptor this program's environment names; -1 when none.
int handedLaunchLock();
// True when fd is open for writing on the very file hostPath names (the
// same device and inode), so a number that names anything else is never
// locked.
bool isLaunchLockFile(int fd, const std::string& hostPath);

}  // namespace platform
