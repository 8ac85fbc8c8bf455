// The basic edition: no passwords anywhere, and no password area in the
// executable.
#include "platform/edition.h"

namespace platform {

const Edition& edition() {
  static const Edition basic{"quill", false, {500, 1500}, 41, 69, "^Programs Menu", nullptr, 0};
  return basic;
}

}  // namespace platform
