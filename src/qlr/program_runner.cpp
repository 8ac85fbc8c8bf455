// The shell-style status of a finished program.
#include "qlr/program_runner.h"

namespace qlr {

int RunResult::status() const {
  switch (kind) {
    case Kind::Exited: return value;
    case Kind::Signaled: return 128 + value;
    case Kind::NotStarted: break;
  }
  return 127;
}

}  // namespace qlr
