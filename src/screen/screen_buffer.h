// Saving and restoring whole screen rows, and the screen's geometry from
// the BIOS data area.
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
  static int capacityRows() { return (kHighestIndex + 40) / 80; }
};

// Columns, rows (25 for regen 4096 or 2048, 43 for 7136 or 3696, else 0)
// and the regen size.
void screenGeometry(const platform::VideoMemory& video, int& columns, int& rows, int& regenSize);

// Both clamp firstRow and lastRow in place to what was really copied.
void saveRows(const platform::VideoMemory& video, int& firstRow, int& lastRow,
              ScreenBuffer& buffer);
void restoreRows(platform::VideoMemory& video, int& firstRow, int& lastRow,
                 const ScreenBuffer& buffer);

// The whole screen, rows 1 to 25, into the buffer and back out of it.
void saveScreen(const platform::VideoMemory& video, ScreenBuffer& buffer);
void restoreScreen(platform::VideoMemory& video, const ScreenBuffer& buffer);

}  // namespace screen
