// Saving and restoring whole screen rows of the 80 x 25 screen.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/video.h"

namespace screen {

// One shared buffer of cells as video memory holds them: character in the
// low byte, attribute in the high byte; saved rows packed from element 0.
struct ScreenBuffer {
  static constexpr int kHighestIndex = 2000;
  std::array<uint16_t, kHighestIndex + 1> cells{};
  // The highest index divided by 80, rounded: 25 rows.
  static constexpr int capacityRows() { return (kHighestIndex + 40) / 80; }
};

// Copies screen rows firstRow to lastRow into the buffer (packed from
// element 0) and back to the same rows. The range is clamped to the
// screen's rows and the buffer's capacity first; an empty one copies
// nothing.
void saveRows(const platform::VideoMemory& video, int firstRow, int lastRow, ScreenBuffer& buffer);
void restoreRows(platform::VideoMemory& video, int firstRow, int lastRow,
                 const ScreenBuffer& buffer);

// The whole screen, rows 1 to 25, into the buffer and back out of it.
void saveScreen(const platform::VideoMemory& video, ScreenBuffer& buffer);
void restoreScreen(platform::VideoMemory& video, const ScreenBuffer& buffer);

}  // namespace screen
