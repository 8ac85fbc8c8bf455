// Where the 80 x 25 screen stands in the terminal's window: centred in a
// larger window (the offsets rounded down), or in its top-left corner when
// QUILL_ALIGN is top-left. Cells of the screen are the terminal's cells
// shifted by the offsets. A window of 24 rows shows the screen's first 24.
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

// The fewest rows a window may have: one row short of the screen, the
// bottom edge of the backdrop's frame left out.
inline constexpr int kLeastWindowRows = kRows - 1;

// The screen's rows a window of that many rows shows: all of them, or in a
// window one row short all but the last.
inline int shownRowsFor(int windowRows) { return windowRows < kRows ? kLeastWindowRows : kRows; }

// The origin in a window of that many rows and columns; none in a window
// that is not larger.
inline ScreenOrigin originFor(int windowRows, int windowColumns, Alignment alignment) {
  if (alignment == Alignment::TopLeft) return {};
  return {windowRows > kRows ? (windowRows - kRows) / 2 : 0,
          windowColumns > kColumns ? (windowColumns - kColumns) / 2 : 0};
}

}  // namespace platform
