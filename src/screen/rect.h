// A rectangle of screen cells, rows and columns from 1, corners included.
#pragma once

#include <optional>

namespace screen {

struct Rect {
  int top;
  int left;
  int bottom;
  int right;
};

// Where a cell lies in a rectangle: its row and column counted from 1 at
// the rectangle's top left corner. None when the cell is outside it.
struct CellInRect {
  int row;
  int column;
};
constexpr std::optional<CellInRect> cellIn(const Rect& r, int row, int column) {
  if (row < r.top || row > r.bottom || column < r.left || column > r.right) return std::nullopt;
  return CellInRect{row - r.top + 1, column - r.left + 1};
}
constexpr int rowsOf(const Rect& r) { return r.bottom - r.top + 1; }

// The shadow a window of the system gets: from two rows below its top and
// the column left of it down to its bottom row, ending three columns short
// of its right edge; dropShadow darkens the cells beside that.
constexpr Rect shadowOf(const Rect& window) {
  return {window.top + 2, window.left - 1, window.bottom, window.right - 3};
}

}  // namespace screen
