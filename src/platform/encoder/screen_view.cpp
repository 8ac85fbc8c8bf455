// Placing the view, one side of the screen at a time: the range of first
// rows (or columns) that show what must be shown, and the view's first row
// brought into that range by the shortest step.
#include "platform/encoder/screen_view.h"

#include <algorithm>

namespace platform {
namespace {

// The last row a view's first row may be: a view never needs the screen's
// last row, which holds only the bottom edge of the backdrop's frame.
int lastTop(int rows) { return std::max(1, kLeastWindowRows - rows + 1); }
int lastLeft(int columns) { return std::max(1, kColumns - columns + 1); }

// What holds the attention: a cell, and the window around it (none: the
// cell alone). No cell at all while row is 0.
struct Attention {
  int row = 0, column = 0;
  CellArea window;
};

Attention attentionOf(const CursorState& cursor) {
  if (!cursor.notice.none()) return {cursor.notice.top, cursor.notice.left, cursor.notice};
  Attention attention;
  if (cursor.visible)
    attention = {cursor.row, cursor.column, {}};
  else if (cursor.restRow > 0 && cursor.restColumn > 0)
    attention = {cursor.restRow, cursor.restColumn, {}};
  else
    return {};
  // A window named for another cell (one left over from an earlier screen)
  // does not count.
  if (cursor.attention.holds(attention.row, attention.column)) attention.window = cursor.attention;
  return attention;
}

// One side: the view shows `shown` cells from `first`, and may start from 1
// to `last`. It is to show `point` and, where they fit, `low` to `high` (a
// window; none where high is 0) or, where it can, `low` beside the point
// (keepLow: the left edge of a window too wide). The first cell moves by
// as little as it must.
int placeAlong(int first, int shown, int last, int point, int low, int high, bool keepLow) {
  const int end = last + shown - 1;  // the farthest cell a view shows
  point = std::clamp(point, 1, end);
  int from = point - shown + 1, to = point;
  if (high > 0) {
    low = std::clamp(low, 1, point);
    high = std::clamp(high, point, end);
    if (high - low < shown) {
      from = std::max(from, high - shown + 1);
      to = std::min(to, low);
    } else if (keepLow && point - low < shown) {
      to = std::min(to, low);
    }
  }
  to = std::clamp(to, 1, last);
  from = std::clamp(from, 1, to);
  return std::clamp(first, from, to);
}

}  // namespace

ScreenView viewSizedFor(int windowRows, int windowColumns, const ScreenView& from) {
  ScreenView view;
  view.rows = windowRows < kRows ? std::min(windowRows, kLeastWindowRows) : kRows;
  view.columns = std::min(windowColumns, kColumns);
  view.top = std::clamp(from.top, 1, lastTop(view.rows));
  view.left = std::clamp(from.left, 1, lastLeft(view.columns));
  return view;
}

ScreenView viewHolding(const ScreenView& view, const CursorState& cursor) {
  const Attention a = attentionOf(cursor);
  if (a.row == 0) return view;
  const CellArea& w = a.window;
  ScreenView moved = view;
  moved.top = placeAlong(view.top, view.rows, lastTop(view.rows), a.row, w.top, w.bottom, false);
  moved.left =
      placeAlong(view.left, view.columns, lastLeft(view.columns), a.column, w.left, w.right, true);
  return moved;
}

}  // namespace platform
