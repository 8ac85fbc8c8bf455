// The PC text screen as the menu code sees it: one page of text video memory
// (25 x 80 words of character byte and attribute byte, 160 bytes a row) and
// whether the display is monochrome. There is exactly one copy; the
// terminal backend renders it, tests read it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;
inline constexpr int kBytesPerRow = kColumns * 2;

class VideoMemory {
 public:
  static constexpr int kSize = 4096;  // one regen page

  // A monochrome display: no shadow is drawn on it, and the cursor takes
  // the shapes of its taller character cells. The terminal host sets it
  // for a terminal without colours; it is the one place that fact is kept.
  bool monochrome = false;

  VideoMemory() { clear(0x07); }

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
