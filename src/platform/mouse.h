// The mouse as the menu takes it: a click or a step of the wheel at a cell
// of the screen, and the maps by which each wait for a key turns such an
// event into the keys it already takes (or into nothing). The screens keep
// their key logic; a map only says which keys a click stands for there.
#pragma once

#include <string>
#include <variant>
#include <vector>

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

// Cells of the screen, rows and columns from 1, corners included.
struct CellArea {
  int top = 0;
  int left = 0;
  int bottom = -1;
  int right = -1;
  bool contains(int row, int column) const {
    return row >= top && row <= bottom && column >= left && column <= right;
  }
};

// The maps. Each names what the wait shows; what is not named is nothing.

// A wait for any key: every click and wheel step is this key.
struct AnyClickMouse {
  std::string key;
};

// A selection list: items holds one row per item, item 1 on its top row,
// between the frame's sides. A left click on an item is the bar keys that
// reach it and Enter; the wheel is Up or Down while the bar can go that
// way; a right click is Esc.
struct ListMouse {
  CellArea items;
  int current = 1;  // the item under the bar
};

// A scrolling text window: a left click in its top half is PgUp, in its
// bottom half PgDn; a wheel step is up to three Ups or Downs, as many as
// there are lines to scroll that way; a right click is Esc.
struct PagesMouse {
  CellArea window;
  int linesUp = 0;
  int linesDown = 0;
};

// A line editor's field: a left click in it is the Left or Right keys that
// bring the cursor to that column, or as near as they reach (farthest).
struct FieldMouse {
  CellArea field;
  int cursor = 0;    // the cursor's column
  int farthest = 0;  // the rightmost column Right reaches
};

// A one-key question: a right click is the answer given.
struct QuestionMouse {
  std::string rightClick;
};

// What a wait makes of mouse events; nothing by default.
using MouseMap =
    std::variant<std::monostate, AnyClickMouse, ListMouse, PagesMouse, FieldMouse, QuestionMouse>;

// The keys event stands for in the wait that map describes, oldest first;
// none when it means nothing there.
std::vector<std::string> keysForMouse(const MouseEvent& event, const MouseMap& map);

// A readable name for an event: "Left click at 6,11", "Wheel down at 1,1".
std::string mouseEventName(const MouseEvent& event);

}  // namespace platform
