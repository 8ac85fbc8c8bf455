// The one way a run of a program ends early: deep code throws ProgramEnd,
// main() catches it, restores the terminal, prints the message and returns
// the status. Nothing below main() calls exit(). A refused file operation
// travels as a FileFailure (file_failure.h) until the code that decides
// the run ends on it makes it a ProgramEnd.
#pragma once

#include <string>

#include "platform/exit_status.h"
#include "platform/file_failure.h"

namespace platform {

struct ProgramEnd {
  int status = 0;
  std::string message;  // one line, printed after the terminal is restored
  bool programChosen = false;  // the batch file written launches a chosen entry
  std::string hostPath = {};  // the file or folder a failure concerns, when it is one
};

// The end of a run that a refused file operation stops, where the program
// decides it cannot go on.
inline ProgramEnd endOnFailure(const FileFailure& failure) {
  return ProgramEnd{1, failure.name, false, failure.hostPath};
}

}  // namespace platform
