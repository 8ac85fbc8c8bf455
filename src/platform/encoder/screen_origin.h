// Where the 80 x 25 screen stands in the terminal's window: centred in a
// larger window (the offsets rounded down), or in its top-left corner when
// QUILL_ALIGN is top-left. Cells of the screen are the terminal's cells
// shifted by the offsets. A window of 24 rows shows the screen's first 24;
// a window smaller still shows a view of the screen (screen_view.h), which
// stands at the window's corner, the offsets then negative.
#pragma once

#include <cstring>

#include "platform/video.h"

namespace platform {

enum class Alignment { Centred, TopLeft };

// QUILL_ALIGN's value (null when unset): "top-left" keeps the corner,
// anything else centres.
inline Alignment alignmentFrom(const char* quillAlign) {
  return quillAlign != nullptr && std::strcmp(quillAlign, "top-left") == 0 ? Alignment::TopLeft
                                                                         : Alignment::Centred;
}

// The rows above the screen and the columns left of it.
struct ScreenOrigin {
  int rows = 0;
  int columns = 0;
  bool operator==(const ScreenOrigin&) const = default;
};

// The rows a window shorter than the screen shows at most: all but the
// last, which holds only the bottom edge of the backdrop's frame.
inline constexpr int kLeastWindowRows = kRows - 1;
// The smallest window that shows a view of the screen; a smaller one is
// asked to be larger.
inline constexpr int kLeastViewRows = 12;
inline constexpr int kLeastViewColumns = 40;

// The part of the screen the window shows: rows from top, columns from
// left, as many as the window has up to the screen's (24 rows in a window
// one row short or shorter).
struct ScreenView {
  int top = 1, left = 1;
  int rows = kRows, columns = kColumns;
  int bottom() const { return top + rows - 1; }
  int right() const { return left + columns - 1; }
  bool shows(int row, int column) const {
    return row >= top && row <= bottom() && column >= left && column <= right();
  }
  bool operator==(const ScreenView&) const = default;
};

// The origin in a window of that many rows and columns; none in a window
// that is not larger.
inline ScreenOrigin originFor(int windowRows, int windowColumns, Alignment alignment) {
  if (alignment == Alignment::TopLeft) return {};
  return {windowRows > kRows ? (windowRows - kRows) / 2 : 0,
          windowColumns > kColumns ? (windowColumns - kColumns) / 2 : 0};
}

// The origin with the view in the window: along a side where the window
// is smaller than the screen, the view's first cell is the window's first.
inline ScreenOrigin originFor(int windowRows, int windowColumns, Alignment alignment,
                              const ScreenView& view) {
  ScreenOrigin origin = originFor(windowRows, windowColumns, alignment);
  if (windowRows < kRows) origin.rows = 1 - view.top;
  if (windowColumns < kColumns) origin.columns = 1 - view.left;
  return origin;
}

}  // namespace platform
