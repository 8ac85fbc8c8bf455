// The secured edition: owner password in the executable, entry passwords.
// This file holds the one copy of the password area's tag in the program;
// the shell finds the area in the executable file by searching for it.
#include "edition/edition.h"

namespace edition {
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

// The form is two rows taller for its PassWord line, the help window has
// the frame style with the black shadow, and the credits box's heading
// and shadow stand one column further in.
const Edition& secured() {
  static const Edition secured{
      .programName = "quillpw",
      .secured = true,
      .ownExecutable = "QUILLPW.EXE",
      .ctrlZStops = false,
      .errorSound = {{1000, 1500, 600}},
      .form = {.bottom = 18, .divider = 14, .firstClosingRow = 15, .questionRow = 13,
               .passwordLine = true},
      .helpFrame = screen::Frame::DoubleShadowed,
      .credits = {.heading = 42, .shadowRight = 68},
      .programsItem = "Programs Menu",
      .passwordAreaConstant = kPasswordAreaConstant,
      .passwordAreaConstantSize = sizeof kPasswordAreaConstant - 1,
  };
  return secured;
}

}  // namespace edition
