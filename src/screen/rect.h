// A rectangle of screen cells, rows and columns from 1, corners included.
#pragma once

namespace screen {

struct Rect {
  int top;
  int left;
  int bottom;
  int right;
};

// The shadow a window of the system gets: from two rows below its top and
// the column left of it down to its bottom row, ending three columns short
// of its right edge; dropShadow darkens the cells beside that.
constexpr Rect shadowOf(const Rect& window) {
  return {window.top + 2, window.left - 1, window.bottom, window.right - 3};
}

}  // namespace screen
