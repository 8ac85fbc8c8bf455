// A file operation the host refused, as a value of its own: the host's
// errno, the system's name for the failure ("Path not found", "Disk full")
// and the host path it concerns. The file services throw it; whoever
// decides what a refusal means catches it: a command that ends the program
// turns it into ProgramEnd, a search that finds nothing goes on.
#pragma once

#include <string>

namespace platform {

struct FileFailure {
  int error = 0;              // the errno behind it; 0 for a refusal of the system's own
  std::string name = {};      // what the system calls the failure
  std::string hostPath = {};  // the file or folder it concerns; empty when none can be named
};

// "/home/ann/QUILL: Path not found", or the name alone: after the program's
// name on a command-line option's message.
inline std::string hostPathFirst(const FileFailure& failure) {
  return failure.hostPath.empty() ? failure.name : failure.hostPath + ": " + failure.name;
}

}  // namespace platform
