// Random frames for the encoder's replay tests: a few runs of cells changed
// (some of blanks, long enough to be erased in one go) and a cursor now
// shown, now hidden, sometimes past the last column.
#pragma once

#include <random>

#include "platform/console.h"
#include "platform/video.h"

namespace test_support {

inline void changeSomeCells(std::mt19937& random, platform::VideoMemory& video) {
  const int changes = static_cast<int>(random() % 6);
  for (int n = 0; n < changes; ++n) {
    const int row = 1 + static_cast<int>(random() % platform::kRows);
    int column = 1 + static_cast<int>(random() % platform::kColumns);
    const auto attr = static_cast<uint8_t>(random() % 4 == 0 ? random() : 0x17);
    const bool blanks = random() % 3 == 0;
    for (int length = static_cast<int>(random() % (blanks ? 30 : 12));
         length > 0 && column <= platform::kColumns; --length)
      video.setCell(row, column++, blanks ? ' ' : static_cast<uint8_t>(random()), attr);
  }
}

// Column 81 stands for a cursor past the end of the row. Half the cursors
// have a resting cell, where a hidden one goes.
inline platform::CursorState randomCursor(std::mt19937& random) {
  platform::CursorState cursor{1 + static_cast<int>(random() % platform::kRows),
                               1 + static_cast<int>(random() % (platform::kColumns + 1)),
                               random() % 3 != 0, 6, 7};
  if (random() % 2 == 0) {
    cursor.restRow = 1 + static_cast<int>(random() % platform::kRows);
    cursor.restColumn = 1 + static_cast<int>(random() % platform::kColumns);
  }
  return cursor;
}

}  // namespace test_support
