// First use on a drive: the install directory \QUILL is made on the drive
// when it is missing, and the help document QUILL.HLP is copied into it
// from the first source that has one. A file that is there is never
// replaced.
#pragma once

#include <string>
#include <vector>

#include "platform/files/drives.h"

namespace qlr {

struct InstallDirectory {
  std::string hostPath;  // the drive's \QUILL on the host
  std::string failure;   // empty when \QUILL is there and usable
};

// Makes sure \QUILL exists on drive; helpSources are host paths of help
// documents in order of preference (missing ones are passed over).
InstallDirectory prepareInstallDirectory(const platform::DriveTable& drives, char drive,
                                         const std::vector<std::string>& helpSources);

}  // namespace qlr
