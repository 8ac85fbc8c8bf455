// The console model: colours to attributes, printing, wrap and scroll.
#include <gtest/gtest.h>

#include "platform/console.h"

namespace platform {
namespace {

// Sets colours, prints and clears on a Console, then reads back cells, attributes and the cursor.
// Rows and columns count from 1, up to 25 and 80.
TEST(Console, ColoursMakeAttributesWithBlinkAbove15) {
  struct Case {
    // The low four bits are fg modulo 16, the next three bg modulo 8, and fg above 15 sets the top
    // bit: 27 on 3 gives 11 + 48 + 128 = 0xBB.
    int fg, bg;
    uint8_t attr;
  } cases[] = {{7, 0, 0x07}, {0, 7, 0x70}, {14, 1, 0x1E}, {27, 3, 0xBB}, {15, 9, 0x1F}};
  Console console;
  for (const auto& c : cases) {
    console.setColours(c.fg, c.bg);
    EXPECT_EQ(console.attribute(), c.attr) << c.fg << " on " << c.bg;
  }
}

TEST(Console, PrintWrapsAtColumn80AndScrollsAtTheBottom) {
  Console console;
  console.setColours(7, 1);
  console.moveCursor(1, 79);
  console.print("abc");
  EXPECT_EQ(console.charAt(1, 79), 'a');
  EXPECT_EQ(console.charAt(1, 80), 'b');
  EXPECT_EQ(console.charAt(2, 1), 'c');
  EXPECT_EQ(console.attrAt(2, 1), 0x17);
  EXPECT_EQ(console.cursor().row, 2);
  EXPECT_EQ(console.cursor().column, 2);

  console.moveCursor(25, 1);
  // The line end on row 25 scrolls the screen, so the text is found on row 24 while the cursor
  // stays on 25.
  console.printLine("last");
  EXPECT_EQ(console.charAt(24, 1), 'l');
  EXPECT_EQ(console.charAt(25, 1), ' ');
  EXPECT_EQ(console.charAt(1, 1), 'c');  // row 2 moved up
  EXPECT_EQ(console.cursor().row, 25);
}

TEST(Console, ClearFillsBlanksInTheCurrentColoursAndHomesTheCursor) {
  Console console;
  console.moveCursor(10, 10);
  console.setColours(0, 7);
  console.clearScreen();
  EXPECT_EQ(console.charAt(25, 80), ' ');
  EXPECT_EQ(console.attrAt(25, 80), 0x70);
  EXPECT_EQ(console.cursor().row, 1);
  EXPECT_EQ(console.cursor().column, 1);
}

}  // namespace
}  // namespace platform
