// Whole screen rows copied between the video page and the ScreenBuffer, so
// a command can draw over the screen and give it back exactly; the row
// range is clamped to the screen and to the buffer first.
#include "screen/screen_buffer.h"

#include <algorithm>
#include <cstddef>

namespace screen {
namespace {

struct RowRange {
  int first, last;
  bool empty() const { return last < first; }
  int cells() const { return (last - first + 1) * platform::kColumns; }
  int startOffset() const { return (first - 1) * platform::kBytesPerRow; }
};

constexpr int kRowsKept = std::min(platform::kRows, ScreenBuffer::capacityRows());

// The rows of the range that lie on the screen and fit the buffer.
RowRange clamped(int firstRow, int lastRow) {
  return {std::max(firstRow, 1), std::min(lastRow, kRowsKept)};
}

}  // namespace

// The page is plain memory: every display kind is one block copy.
void saveRows(const platform::VideoMemory& video, int firstRow, int lastRow, ScreenBuffer& buffer) {
  const RowRange rows = clamped(firstRow, lastRow);
  if (rows.empty()) return;
  for (int i = 0; i < rows.cells(); ++i) {
    const int offset = rows.startOffset() + i * 2;
    buffer.cells[static_cast<size_t>(i)] =
        static_cast<uint16_t>(video.peek(offset) | video.peek(offset + 1) << 8);
  }
}

void restoreRows(platform::VideoMemory& video, int firstRow, int lastRow,
                 const ScreenBuffer& buffer) {
  const RowRange rows = clamped(firstRow, lastRow);
  if (rows.empty()) return;
  for (int i = 0; i < rows.cells(); ++i) {
    const int offset = rows.startOffset() + i * 2;
    const uint16_t cell = buffer.cells[static_cast<size_t>(i)];
    video.poke(offset, static_cast<uint8_t>(cell & 0xFF));
    video.poke(offset + 1, static_cast<uint8_t>(cell >> 8));
  }
}

void saveScreen(const platform::VideoMemory& video, ScreenBuffer& buffer) {
  saveRows(video, 1, platform::kRows, buffer);
}

void restoreScreen(platform::VideoMemory& video, const ScreenBuffer& buffer) {
  restoreRows(video, 1, platform::kRows, buffer);
}

}  // namespace screen
