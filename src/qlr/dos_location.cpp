// The interpreter's current drive and per-drive current directories.
#include "qlr/dos_location.h"

#include <sys/stat.h>

namespace qlr {

bool isDirectory(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// changeDrive passes its letter through the same call, so drive_ has one form however it was set,
// and it can serve as the key into directories_.
DosLocation::DosLocation(platform::DriveTable drives, char drive)
    : drives_(std::move(drives)), drive_(platform::dosPathDrive("", drive)) {}

// An empty result means the drive has no root and no directory was entered on it.
std::string DosLocation::directoryOn(char letter) const {
  const auto found = directories_.find(letter);
  if (found != directories_.end()) return found->second;
  return drives_.root(letter).value_or(std::string());
}

std::string DosLocation::hostDirectory() const { return directoryOn(drive_); }

std::string DosLocation::dosDirectory() const { return dosDirectoryOn(drive_); }

std::string DosLocation::dosDirectoryOn(char letter) const {
  const std::string root = drives_.root(letter).value_or(std::string());
  const std::string here = directoryOn(letter);
  // The root is cut off by length alone, so the directory must lie below it. With root /dos,
  // /dos/QUILL/BIN leaves /QUILL/BIN and ends as C:\QUILL\BIN; with root / no slash is left to
  // erase.
  std::string below = here.size() > root.size() ? here.substr(root.size()) : std::string();
  if (!below.empty() && below[0] == '/') below.erase(0, 1);
  for (char& c : below) {
    if (c == '/') c = '\\';
  }
  return std::string(1, letter) + ":\\" + below;
}

std::string DosLocation::dosPathOf(std::string_view dosPath) const {
  const char drive = platform::dosPathDrive(dosPath, drive_);
  if (dosPath.size() >= 2 && dosPath[1] == ':') dosPath.remove_prefix(2);
  std::string named = std::string(1, drive) + ":";
  if (dosPath.empty() || (dosPath[0] != '\\' && dosPath[0] != '/')) {
    named = dosDirectoryOn(drive);
    // "D:\" already ends in a backslash, "D:\QUILL" needs one. An empty rest, as from "D:" alone,
    // gives the directory unchanged. A ".." is copied as text, not resolved.
    if (named.back() != '\\' && !dosPath.empty()) named += '\\';
  }
  for (const char c : dosPath) named += c == '/' ? '\\' : c;
  return named;
}

std::string DosLocation::hostPathOf(std::string_view dosPath) const {
  const char drive = platform::dosPathDrive(dosPath, drive_);
  // The base is the directory of the path's own drive: "D:BIN" starts from where D: stands, even
  // while C: is current.
  return platform::resolveDosPath(drives_, drive, directoryOn(drive), dosPath).hostPath;
}

bool DosLocation::changeDrive(char letter) {
  const char drive = platform::dosPathDrive("", letter);
  if (!isDirectory(drives_.root(drive).value_or(std::string()))) return false;
  drive_ = drive;
  return true;
}

bool DosLocation::changeDirectory(std::string_view dosPath) {
  const char drive = platform::dosPathDrive(dosPath, drive_);
  const platform::ResolvedPath target =
      platform::resolveDosPath(drives_, drive, directoryOn(drive), dosPath);
  // Tested before anything is stored, so a failed CD leaves the old directory in force.
  if (!isDirectory(target.hostPath)) return false;
  // Stored under the path's drive: CD D:\BIN given on C: moves D: and leaves C: current.
  directories_[drive] = target.hostPath;
  return true;
}

// Nothing is checked here; runCycle calls it only once prepareInstallDirectory has reported no
// failure.
void DosLocation::enter(const std::string& hostDir) { directories_[drive_] = hostDir; }

}  // namespace qlr
