// The basic edition: no passwords anywhere, and no password area in the
// executable.
#include "edition/edition.h"

namespace edition {

const Edition& basic() {
  static const Edition basic{
      .programName = "quill",
      .secured = false,
      .ownExecutable = "",
      .ctrlZStops = true,
      .errorSound = {{500, 1500}},
      .form = {.bottom = 16, .divider = 12, .firstClosingRow = 13, .questionRow = 11,
               .passwordLine = false},
      .helpFrame = screen::Frame::Double,
      .credits = {.heading = 41, .shadowRight = 69},
      .programsItem = "^Programs Menu",
  };
  return basic;
}

}  // namespace edition
