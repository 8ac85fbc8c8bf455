// Drive letters and DOS paths on the host: QUILL_DRIVE_<L> names the root
// of drive L:, drive C: is the home directory when not set, the current
// drive is the one whose root holds the working directory (the longest
// root wins). DOS paths are resolved component by component without regard
// to case (an exact match wins), never climbing above the drive's root.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class DriveTable {
 public:
  // From the environment (QUILL_DRIVE_A to QUILL_DRIVE_Z, HOME).
  static DriveTable fromEnvironment();
  // From explicit roots, for tests.
  explicit DriveTable(std::map<char, std::string> roots = {});

  std::optional<std::string> root(char letter) const;
  // The drive whose root contains hostDir (longest root wins), else 'C'.
  char driveOf(const std::string& hostDir) const;
  // True when the real (resolved) host path lies inside one of the roots.
  bool holds(const std::string& realPath) const;

 private:
  std::map<char, std::string> roots_;  // normalised absolute paths
};

struct ResolvedPath {
  std::string hostPath;     // empty when the drive has no root
  bool parentExists = false;  // every directory before the last component exists
};

// Resolves a DOS path. currentDrive and currentDirectory (a host directory
// inside that drive, used for relative paths) give the context.
ResolvedPath resolveDosPath(const DriveTable& drives, char currentDrive,
                            const std::string& currentDirectory, std::string_view dosPath);

// The drive letter a DOS path names: its "X:" prefix (upper-cased), else
// currentDrive.
char dosPathDrive(std::string_view dosPath, char currentDrive);

// The names in a host directory, without "." and ".."; empty when it
// cannot be read.
std::vector<std::string> directoryEntries(const std::string& hostDir);

}  // namespace platform
