// The shell-style status of a finished program.
#include "qlr/program_runner.h"

#include "platform/exit_status.h"

namespace qlr {
namespace {

// A program that could not be started, as a shell reports one it cannot find.
constexpr int kNotStartedStatus = 127;

}  // namespace

int RunResult::status() const {
  switch (kind) {
    case Kind::Exited: return value;
    case Kind::Signaled: return platform::signalStatus(value);
    case Kind::NotStarted: break;
  }
  return kNotStartedStatus;
}

}  // namespace qlr
