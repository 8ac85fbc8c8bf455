// A file operation the host refused, as a value of its own: the host's
// errno, the system's name for the failure ("Path not found", "Disk full")
// and the host path it concerns. The file services throw it; whoever
// decides what a refusal means catches it (a search that finds nothing goes
// on). Left uncaught it ends the run: it is one of the program's endings
// (program_end.h), a failure with its path.
#pragma once

#include <string>
#include <utility>

#include "platform/program_end.h"

namespace platform {

class FileFailure final : public ProgramEnd {
 public:
  FileFailure(int errorNumber, std::string systemName, std::string path = {})
      : error(errorNumber), name(std::move(systemName)), hostPath(std::move(path)) {}

  // Ends the run with status 1, the failure's name and its path.
  Ending ending() const override { return {EndingKind::Failed, kFailureStatus, name, hostPath}; }
  const char* what() const noexcept override { return name.c_str(); }

  int error = 0;         // the errno behind it; 0 for a refusal of the system's own
  std::string name;      // what the system calls the failure
  std::string hostPath;  // the file or folder it concerns; empty when none can be named
};

}  // namespace platform
