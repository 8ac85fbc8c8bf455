// Saving and restoring screen rows: exact round trips, clamping of the row
// range to the screen and to the buffer, packing from element 0, the whole
// screen at once, and the geometry read from the BIOS data area.
#include "screen/screen_buffer.h"

#include <gtest/gtest.h>

#include "screen/windows.h"
#include "support/screen_watch.h"

namespace screen {
namespace {

using test_support::sameScreen;

// Every cell different: character and attribute from its position.
void pattern(platform::VideoMemory& video) {
  // The casts keep the low byte: at row 25, column 80 the attribute is 75 + 400 = 475, kept as
  // 219. Neighbouring cells differ, so a copy shifted by one row or column shows.
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col)
      video.setCell(row, col, static_cast<uint8_t>(row * 7 + col),
                    static_cast<uint8_t>(row * 3 + col * 5));
}

// A cell as ScreenBuffer holds it: attribute in the high byte, character in the low one, so a
// blank in attribute 0x07 reads 0x0720.
uint16_t packed(const platform::VideoMemory& video, int row, int col) {
  return static_cast<uint16_t>(video.charAt(row, col) | video.attrAt(row, col) << 8);
}

// Rows do not come from a division: 4000 is exactly 25 rows of 160 bytes and still gives 0 rows,
// while 4096 and 2048 both give 25.
TEST(ScreenGeometry, RowsFromTheRegenSizeColumnsFromTheByte) {
  struct Case {
    uint16_t regen;
    int rows;
  } cases[] = {{4096, 25}, {2048, 25}, {7136, 43}, {3696, 43}, {4000, 0}, {8192, 0}, {0, 0}};
  for (const auto& c : cases) {
    platform::VideoMemory video;
    video.bios.regenSize = c.regen;
    // Starting at -1 keeps an output that was never written from passing for an expected 0.
    int columns = -1, rows = -1, regen = -1;
    screenGeometry(video, columns, rows, regen);
    EXPECT_EQ(rows, c.rows) << "regen " << c.regen;
    EXPECT_EQ(regen, c.regen) << "regen " << c.regen;
    EXPECT_EQ(columns, 80) << "regen " << c.regen;
  }
  platform::VideoMemory video;
  // Only the low byte counts: 0x0128 must come back as 0x28, which is 40, not as 296.
  video.bios.columnsPerRow = 0x0128;
  int columns = 0, rows = 0, regen = 0;
  screenGeometry(video, columns, rows, regen);
  EXPECT_EQ(columns, 0x28);
}

TEST(SaveRows, WholeScreenComesBackExactlyAfterDrawing) {
  platform::Console console;
  pattern(console.video);
  const platform::VideoMemory before = console.video;
  ScreenBuffer buffer;
  int first = 1, last = 25;
  saveRows(console.video, first, last, buffer);
  drawBackdrop(console);
  drawWindow(console.video, {5, 5, 20, 70}, Frame::DoubleShadowed,
             {Colour::LightGrey, Colour::Blue}, "] X [");
  // Without a visible change here, a restore that did nothing would pass the test.
  ASSERT_FALSE(sameScreen(console.video, before));
  restoreRows(console.video, first, last, buffer);
  EXPECT_TRUE(sameScreen(console.video, before));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 25);
}

TEST(SaveScreen, IsTheSaveOfRowsOneTo25) {
  platform::Console console;
  pattern(console.video);
  const platform::VideoMemory before = console.video;
  ScreenBuffer whole, rows;
  saveScreen(console.video, whole);
  int first = 1, last = 25;
  saveRows(console.video, first, last, rows);
  EXPECT_EQ(whole.cells, rows.cells);
  drawBackdrop(console);
  restoreScreen(console.video, whole);
  EXPECT_TRUE(sameScreen(console.video, before));
}

TEST(SaveRows, RangeBeyondTheScreenIsClampedInPlace) {
  platform::VideoMemory video;
  pattern(video);
  ScreenBuffer buffer;
  // Both ends are in-out: 0 becomes 1 and 30 becomes 25. That makes 25 * 80 = 2000 cells, elements
  // 0 to 1999, and element 2000 keeps its initial 0.
  int first = 0, last = 30;
  saveRows(video, first, last, buffer);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 25);
  EXPECT_EQ(buffer.cells[0], packed(video, 1, 1));
  EXPECT_EQ(buffer.cells[1999], packed(video, 25, 80));
  EXPECT_EQ(buffer.cells[2000], 0);
}

TEST(SaveRows, FortyThreeRowScreenIsClampedToTheBufferCapacity) {
  platform::VideoMemory video;
  video.bios.regenSize = 7136;
  pattern(video);
  ScreenBuffer buffer;
  // Row 43 is on this screen, so the limit that cuts it to 25 is the buffer's, not the screen's.
  int first = 1, last = 43;
  saveRows(video, first, last, buffer);
  EXPECT_EQ(last, 25);
  EXPECT_EQ(buffer.cells[1999], packed(video, 25, 80));
  EXPECT_EQ(buffer.cells[2000], 0);
  // The save has already cut last to 25; it is set again so that the restore has to clamp for
  // itself.
  first = 1, last = 43;
  restoreRows(video, first, last, buffer);
  EXPECT_EQ(last, 25);
}

TEST(SaveRows, RowsArePackedFromElementZeroAndGoBackToTheirRows) {
  platform::VideoMemory video;
  pattern(video);
  const platform::VideoMemory original = video;
  ScreenBuffer buffer;
  // Two rows take 2 * 80 = 160 elements, 0 to 159, so this marker stands just behind them and
  // shows a save that writes too far.
  buffer.cells[160] = 0xBEEF;
  int first = 5, last = 6;
  saveRows(video, first, last, buffer);
  EXPECT_EQ(buffer.cells[0], packed(video, 5, 1));
  EXPECT_EQ(buffer.cells[79], packed(video, 5, 80));
  EXPECT_EQ(buffer.cells[80], packed(video, 6, 1));
  EXPECT_EQ(buffer.cells[159], packed(video, 6, 80));
  EXPECT_EQ(buffer.cells[160], 0xBEEF);

  // Blanks the page, so that rows 4 and 7 show a restore that spills over. first and last still
  // hold 5 and 6 and tell restoreRows where to put the cells.
  video.clear(0x07);
  restoreRows(video, first, last, buffer);
  for (int col = 1; col <= 80; ++col) {
    EXPECT_EQ(packed(video, 5, col), packed(original, 5, col)) << "row 5 column " << col;
    EXPECT_EQ(packed(video, 6, col), packed(original, 6, col)) << "row 6 column " << col;
    EXPECT_EQ(packed(video, 4, col), 0x0720) << "row 4 column " << col;
    EXPECT_EQ(packed(video, 7, col), 0x0720) << "row 7 column " << col;
  }
}

TEST(SaveRows, RowsAreAlways160BytesWhateverTheColumnsPerRow) {
  platform::VideoMemory video;
  pattern(video);
  video.bios.columnsPerRow = 40;
  ScreenBuffer buffer;
  int first = 2, last = 2;
  saveRows(video, first, last, buffer);
  EXPECT_EQ(buffer.cells[0], packed(video, 2, 1));
  EXPECT_EQ(buffer.cells[79], packed(video, 2, 80));
}

// A reversed range stays as it is; 26 to 30 has only its end clamped, to 25; a regen size of 1000
// gives no rows, so the end drops to 0. Each time first ends up above last, which means nothing to
// copy.
TEST(SaveRows, EmptyRangesCopyNothing) {
  struct Case {
    uint16_t regen;
    int first, last, firstAfter, lastAfter;
  } cases[] = {{4096, 10, 5, 10, 5}, {4096, 26, 30, 26, 25}, {1000, 1, 25, 1, 0}};
  for (const auto& c : cases) {
    platform::VideoMemory video;
    pattern(video);
    video.bios.regenSize = c.regen;
    ScreenBuffer buffer;
    int first = c.first, last = c.last;
    saveRows(video, first, last, buffer);
    const std::string name = "regen " + std::to_string(c.regen) + " rows " +
                             std::to_string(c.first) + " to " + std::to_string(c.last);
    EXPECT_EQ(buffer.cells[0], 0) << name;
    EXPECT_EQ(first, c.firstAfter) << name;
    EXPECT_EQ(last, c.lastAfter) << name;
    const platform::VideoMemory before = video;
    first = c.first, last = c.last;
    restoreRows(video, first, last, buffer);
    EXPECT_TRUE(sameScreen(video, before)) << name;
  }
}

}  // namespace
}  // namespace screen
