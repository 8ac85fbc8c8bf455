// A screen with a span of its rows moved, as the encoder's tests and fuzz
// target make them: what a scrolling window shows after a scroll.
#pragma once

#include "platform/video.h"

namespace test_support {

// Rows top to bottom moved by shift (up when positive); the rows brought in
// are filled from the rows that fell out, so that they differ from before.
inline platform::VideoMemory shifted(const platform::VideoMemory& from, int top, int bottom,
                                     int shift) {
  platform::VideoMemory video = from;
  const int span = bottom - top + 1;
  for (int row = top; row <= bottom; ++row) {
    int source = row + shift;
    if (source < top) source += span;
    if (source > bottom) source -= span;
    for (int column = 1; column <= platform::kColumns; ++column)
      video.setCell(row, column, from.charAt(source, column), from.attrAt(source, column));
  }
  return video;
}

}  // namespace test_support
