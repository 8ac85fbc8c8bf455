// The PC text screen as the menu code sees it: one page of text video memory
// (25 x 80 words of character byte and attribute byte) and the few BIOS data
// area values that the drawing routines read. There is exactly one copy; the
// terminal backend renders it, tests read it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;
inline constexpr int kBytesPerRow = kColumns * 2;

// The BIOS data area values (segment 0040h) that the screen code reads.
struct BiosData {
  uint16_t equipmentWord = 0x0020;  // offset 10h; bits 4-5 = 11b: monochrome
  uint16_t columnsPerRow = 80;      // offset 4Ah
  uint16_t regenSize = 4096;        // offset 4Ch
  uint16_t crtPort = 0x3D4;         // offset 63h; 3B4h on monochrome
};

class VideoMemory {
 public:
  static constexpr int kSize = 4096;  // one regen page

  BiosData bios;

  VideoMemory() { clear(0x07); }

  bool monochrome() const { return (bios.equipmentWord & 0x30) == 0x30; }

  // Byte access by offset into the page; offsets outside the page are
  // ignored on write and read as 0, so a stray write never leaves the page.
  uint8_t peek(int offset) const {
    return offset >= 0 && offset < kSize ? bytes_[static_cast<size_t>(offset)] : 0;
  }
  void poke(int offset, uint8_t value) {
    if (offset >= 0 && offset < kSize) bytes_[static_cast<size_t>(offset)] = value;
  }

  // Cell access, rows and columns from 1, fixed 160 bytes per row.
  static int cellOffset(int row, int column) {
    return ((row - 1) * kColumns + (column - 1)) * 2;
  }
  uint8_t charAt(int row, int column) const { return peek(cellOffset(row, column)); }
  uint8_t attrAt(int row, int column) const { return peek(cellOffset(row, column) + 1); }
  void setCell(int row, int column, uint8_t ch, uint8_t attr) {
    poke(cellOffset(row, column), ch);
    poke(cellOffset(row, column) + 1, attr);
  }

  void clear(uint8_t attr) {
    for (int i = 0; i < kSize; i += 2) {
      bytes_[static_cast<size_t>(i)] = ' ';
      bytes_[static_cast<size_t>(i) + 1] = attr;
    }
  }

  // The 2000 cells of the visible screen, character then attribute.
  const uint8_t* cells() const { return bytes_.data(); }

 private:
  std::array<uint8_t, kSize> bytes_{};
};

}  // namespace platform
