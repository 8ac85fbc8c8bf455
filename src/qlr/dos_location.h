// Where the batch interpreter stands: the current drive and, as DOS keeps
// it, a current directory on each drive (its root until a CD says other).
// Directory changes go through the drive table's DOS path resolution, so
// names match without regard to case and never climb above a drive's root.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/files/drives.h"

namespace qlr {

class DosLocation {
 public:
  DosLocation(platform::DriveTable drives, char drive);

  const platform::DriveTable& drives() const { return drives_; }
  char drive() const { return drive_; }
  // The host directory that is current on the current drive.
  std::string hostDirectory() const;
  // The same as DOS shows it: "C:\", "C:\QUILL".
  std::string dosDirectory() const;
  // A DOS path as DOS would name it from here, drive and all: "BIN" on
  // drive D: at its root is "D:\BIN".
  std::string dosPathOf(std::string_view dosPath) const;
  // The host path a DOS path names from here; empty when its drive has no root.
  std::string hostPathOf(std::string_view dosPath) const;

  // Makes letter the current drive; false when it has no root directory.
  bool changeDrive(char letter);
  // CD: changes the current directory of the drive the path names; false
  // when that directory does not exist.
  bool changeDirectory(std::string_view dosPath);
  // Makes hostDir, a directory on the current drive, its current directory.
  void enter(const std::string& hostDir);

 private:
  std::string directoryOn(char letter) const;
  std::string dosDirectoryOn(char letter) const;

  platform::DriveTable drives_;
  char drive_;
  std::map<char, std::string> directories_;  // drive -> host directory, when not its root
};

// True when path names a directory (after following symbolic links).
bool isDirectory(const std::string& path);

}  // namespace qlr
