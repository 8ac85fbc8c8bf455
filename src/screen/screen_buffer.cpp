// Whole screen rows copied between the video page and the ScreenBuffer, so
// a command can draw over the screen and give it back exactly; the row
// range is clamped to the screen and to the buffer first.
#include "screen/screen_buffer.h"

#include <cstddef>

namespace screen {
namespace {

constexpr int kCellsPerRow = 80;   // rows are always copied whole,
constexpr int kBytesPerRow = 160;  // whatever the columns-per-row value

// Clamps the range in place; false when nothing is left to copy.
bool clampRows(const platform::VideoMemory& video, int& firstRow, int& lastRow) {
  if (firstRow < 1) firstRow = 1;
  int columns = 0, rows = 0, regenSize = 0;
  screenGeometry(video, columns, rows, regenSize);
  if (lastRow > rows) lastRow = rows;
  if (lastRow > ScreenBuffer::capacityRows()) lastRow = ScreenBuffer::capacityRows();
  return lastRow >= firstRow;
}

int cellCount(int firstRow, int lastRow) { return (lastRow - firstRow + 1) * kCellsPerRow; }

}  // namespace

void screenGeometry(const platform::VideoMemory& video, int& columns, int& rows, int& regenSize) {
  columns = video.bios.columnsPerRow & 0xFF;  // the byte at 4Ah
  regenSize = video.bios.regenSize;
  if (regenSize == 4096 || regenSize == 2048) {
    rows = 25;
  } else if (regenSize == 7136 || regenSize == 3696) {
    rows = 43;
  } else {
    rows = 0;
  }
}

// The page is plain memory: every display kind is one block copy.
void saveRows(const platform::VideoMemory& video, int& firstRow, int& lastRow,
              ScreenBuffer& buffer) {
  if (!clampRows(video, firstRow, lastRow)) return;
  const int start = (firstRow - 1) * kBytesPerRow;
  for (int i = 0; i < cellCount(firstRow, lastRow); ++i) {
    const int offset = start + i * 2;
    buffer.cells[static_cast<size_t>(i)] =
        static_cast<uint16_t>(video.peek(offset) | video.peek(offset + 1) << 8);
  }
}

void restoreRows(platform::VideoMemory& video, int& firstRow, int& lastRow,
                 const ScreenBuffer& buffer) {
  if (!clampRows(video, firstRow, lastRow)) return;
  const int start = (firstRow - 1) * kBytesPerRow;
  for (int i = 0; i < cellCount(firstRow, lastRow); ++i) {
    const int offset = start + i * 2;
    const uint16_t cell = buffer.cells[static_cast<size_t>(i)];
    video.poke(offset, static_cast<uint8_t>(cell & 0xFF));
    video.poke(offset + 1, static_cast<uint8_t>(cell >> 8));
  }
}

void saveScreen(const platform::VideoMemory& video, ScreenBuffer& buffer) {
  int first = 1, last = platform::kRows;
  saveRows(video, first, last, buffer);
}

void restoreScreen(platform::VideoMemory& video, const ScreenBuffer& buffer) {
  int first = 1, last = platform::kRows;
  restoreRows(video, first, last, buffer);
}

}  // namespace screen
