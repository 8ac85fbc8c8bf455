// The mouse as the host delivers it: a click or a step of the wheel at a
// cell of the screen. What a click means is up to the widget that reads
// it; the host knows no list, page or field.
#pragma once

namespace platform {

enum class MouseButton { Left, Middle, Right, WheelUp, WheelDown };

// A click (a button pressed and let go, at the cell where it was let go)
// or one step of the wheel. Rows and columns count from 1 on the 80 x 25
// screen; in a larger window a cell beside the screen lies outside 1 to 25
// or 1 to 80.
struct MouseEvent {
  MouseButton button = MouseButton::Left;
  int row = 0;
  int column = 0;
  bool operator==(const MouseEvent&) const = default;
};

}  // namespace platform
