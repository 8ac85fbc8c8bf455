// Names of mouse events, for failure output.
#include "platform/mouse.h"

namespace platform {

std::string mouseEventName(const MouseEvent& event) {
  static constexpr const char* kNames[] = {"Left click", "Middle click", "Right click",
                                           "Wheel up", "Wheel down"};
  return std::string(kNames[static_cast<int>(event.button)]) + " at " + std::to_string(event.row) +
         "," + std::to_string(event.column);
}

}  // namespace platform
