// The secured edition: owner password in the executable, entry passwords.
#include "platform/edition.h"

namespace platform {

const Edition& edition() {
  static const Edition secured{"quillpw", true, {1000, 1500, 600}, 42, 68, "Programs Menu"};
  return secured;
}

}  // namespace platform
