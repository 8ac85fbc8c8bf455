// The basic edition: no passwords anywhere.
#include "platform/edition.h"

namespace platform {

const Edition& edition() {
  static const Edition basic{"quill", false, {500, 1500}, 41, 69, "^Programs Menu"};
  return basic;
}

}  // namespace platform
