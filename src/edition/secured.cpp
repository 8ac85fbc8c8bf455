// The secured edition: owner password in the executable, entry passwords.
// This file holds the one copy of the password area's tag in the program;
// the shell finds the area in the executable file by searching for it.
#include "platform/edition.h"

namespace platform {
namespace {

// Bytes 1 to 4 are the tag, bytes 5 to 14 the password area as built: ten
// filler bytes without a NUL, before and after unscrambling, so the area
// reads as "not initialised" until the first run writes the password over
// it. A volatile named object: never folded into code, never copied into
// a literal pool or the debugging data, so that the tag stands exactly once
// in the executable file.
[[gnu::used]] constinit const volatile char kPasswordAreaConstant[] = "<*!@(not set) ";
static_assert(sizeof kPasswordAreaConstant - 1 == 14);

}  // namespace

const Edition& edition() {
  static const Edition secured{"quillpw", true, {1000, 1500, 600}, 42, 68, "Programs Menu",
                               kPasswordAreaConstant, sizeof kPasswordAreaConstant - 1};
  return secured;
}

}  // namespace platform
