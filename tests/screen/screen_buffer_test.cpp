// Saving and restoring screen rows: exact round trips, clamping of the row
// range to the 25-row screen and to the buffer, packing from element 0, the
// whole screen at once.
#include "screen/screen_buffer.h"

#include <gtest/gtest.h>

#include "screen/windows.h"
#include "support/screen_watch.h"

namespace screen {
namespace {

using test_support::sameScreen;

// Every cell different: character and attribute from its position.
void pattern(platform::VideoMemory& video) {
  // The casts keep the low eight bits, so values wrap: row 25, column 80 gives character 255 and
  // attribute 475 - 256 = 219.
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col)
      video.setCell(row, col, static_cast<uint8_t>(row * 7 + col),
                    static_cast<uint8_t>(row * 3 + col * 5));
}

// Packs a cell the way the buffer is expected to hold it, character in the low byte and attribute
// in the high one: row 1, column 1 of the pattern has 8 for both and gives 0x0808.
uint16_t packed(const platform::VideoMemory& video, int row, int col) {
  return static_cast<uint16_t>(video.charAt(row, col) | video.attrAt(row, col) << 8);
}

TEST(SaveRows, WholeScreenComesBackExactlyAfterDrawing) {
  platform::Console console;
  pattern(console.video);
  const platform::VideoMemory before = console.video;
  ScreenBuffer buffer;
  saveRows(console.video, 1, 25, buffer);
  drawBackdrop(console);
  drawWindow(console.video, {5, 5, 20, 70}, Frame::DoubleShadowed,
             {Colour::LightGrey, Colour::Blue}, "] X [");
  // Without this check the test would also pass if the drawing had changed nothing and the restore
  // did nothing.
  ASSERT_FALSE(sameScreen(console.video, before));
  restoreRows(console.video, 1, 25, buffer);
  EXPECT_TRUE(sameScreen(console.video, before));
}

TEST(SaveScreen, IsTheSaveOfRowsOneTo25) {
  platform::Console console;
  pattern(console.video);
  const platform::VideoMemory before = console.video;
  ScreenBuffer whole, rows;
  saveScreen(console.video, whole);
  saveRows(console.video, 1, 25, rows);
  EXPECT_EQ(whole.cells, rows.cells);
  drawBackdrop(console);
  restoreScreen(console.video, whole);
  EXPECT_TRUE(sameScreen(console.video, before));
}

// The page holds more than the screen's 4000 bytes; what lies past row 25
// is neither saved nor written back.
constexpr int kScreenBytes = 25 * 160;

void markPastTheScreen(platform::VideoMemory& video) {
  // Starts at offset 4000, the first byte after row 25: 80 cells of two bytes make a row of 160.
  for (int offset = kScreenBytes; offset < platform::VideoMemory::kSize; ++offset)
    video.poke(offset, 0xA5);
}

bool pastTheScreenIsMarked(const platform::VideoMemory& video) {
  for (int offset = kScreenBytes; offset < platform::VideoMemory::kSize; ++offset)
    if (video.peek(offset) != 0xA5) return false;
  return true;
}

TEST(SaveRows, RangeBeyondTheScreenIsClampedToIt) {
  // One range too wide at both ends, one only at the bottom, one only at the top; each must come
  // down to rows 1 to 25.
  const struct Case {
    int first, last;
  } cases[] = {{0, 30}, {1, 43}, {-5, 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE("rows " + std::to_string(c.first) + " to " + std::to_string(c.last));
    platform::VideoMemory video;
    pattern(video);
    markPastTheScreen(video);
    ScreenBuffer buffer;
    saveRows(video, c.first, c.last, buffer);
    EXPECT_EQ(buffer.cells[0], packed(video, 1, 1));
    EXPECT_EQ(buffer.cells[1999], packed(video, 25, 80));
    // 25 rows of 80 cells fill elements 0 to 1999. A save that ran on into row 26 would put 0xA5A5
    // here.
    EXPECT_EQ(buffer.cells[2000], 0);

    const platform::VideoMemory before = video;
    video.clear(0x07);
    // Marked again after the clear, so that the check at the end does not depend on what clearing
    // does past row 25.
    markPastTheScreen(video);
    // Differs from the marks, so a restore that ran one cell too far would show in the page.
    buffer.cells[2000] = 0xBEEF;
    restoreRows(video, c.first, c.last, buffer);
    EXPECT_TRUE(sameScreen(video, before));
    EXPECT_TRUE(pastTheScreenIsMarked(video)) << "a byte past row 25 was written";
  }
}

TEST(SaveRows, RowsArePackedFromElementZeroAndGoBackToTheirRows) {
  platform::VideoMemory video;
  pattern(video);
  const platform::VideoMemory original = video;
  ScreenBuffer buffer;
  // Set before the save: two rows take elements 0 to 159, and the next one must keep its value.
  buffer.cells[160] = 0xBEEF;
  saveRows(video, 5, 6, buffer);
  EXPECT_EQ(buffer.cells[0], packed(video, 5, 1));
  EXPECT_EQ(buffer.cells[79], packed(video, 5, 80));
  // Row 6 is the second row saved, so it starts at element (6 - 5) * 80.
  EXPECT_EQ(buffer.cells[80], packed(video, 6, 1));
  EXPECT_EQ(buffer.cells[159], packed(video, 6, 80));
  EXPECT_EQ(buffer.cells[160], 0xBEEF);

  video.clear(0x07);
  restoreRows(video, 5, 6, buffer);
  for (int col = 1; col <= 80; ++col) {
    EXPECT_EQ(packed(video, 5, col), packed(original, 5, col)) << "row 5 column " << col;
    EXPECT_EQ(packed(video, 6, col), packed(original, 6, col)) << "row 6 column " << col;
    // A blank left by the clear, space 0x20 under attribute 0x07: the restore must not touch the
    // rows on either side.
    EXPECT_EQ(packed(video, 4, col), 0x0720) << "row 4 column " << col;
    EXPECT_EQ(packed(video, 7, col), 0x0720) << "row 7 column " << col;
  }
}

TEST(SaveRows, ARowIsItsEightyCells) {
  platform::VideoMemory video;
  pattern(video);
  ScreenBuffer buffer;
  saveRows(video, 2, 2, buffer);
  EXPECT_EQ(buffer.cells[0], packed(video, 2, 1));
  EXPECT_EQ(buffer.cells[79], packed(video, 2, 80));
  // Row 3 would have put 0x0E16 here.
  EXPECT_EQ(buffer.cells[80], 0);
}

TEST(SaveRows, EmptyRangesCopyNothing) {
  struct Case {
    // A reversed range, one wholly below the screen, which must not be pulled up to row 25, and
    // one that ends just before it starts.
    int first, last;
  } cases[] = {{10, 5}, {26, 30}, {1, 0}};
  for (const auto& c : cases) {
    platform::VideoMemory video;
    pattern(video);
    ScreenBuffer buffer;
    saveRows(video, c.first, c.last, buffer);
    const std::string name = "rows " + std::to_string(c.first) + " to " + std::to_string(c.last);
    EXPECT_EQ(buffer.cells[0], 0) << name;
    const platform::VideoMemory before = video;
    // The buffer still starts with zero, which no pattern cell at the start of these ranges is, so
    // a row wrongly copied back would change the screen.
    restoreRows(video, c.first, c.last, buffer);
    EXPECT_TRUE(sameScreen(video, before)) << name;
  }
}

}  // namespace
}  // namespace screen
