// The credits box of each edition: frame, dividers, small boxes, texts at
// their places, the blinking label and the shadow.
#include "shell/credits.h"

#include <gtest/gtest.h>

#include "edition/edition.h"
#include "screen/screen_planes.h"

namespace shell {
namespace {

using screen_test::attrPlane;
using screen_test::charPlane;
using screen_test::lines;
using screen_test::rep;

// Columns 31 to 72, rows 4 to 19: the box with its shadow.
TEST(Credits, BoxTextsAndShadowOfTheBasicEdition) {
  platform::Console console;
  showCredits(console, edition::basic().credits);
  // Column 31 lies outside the frame and belongs to the shadow, so each row begins with a blank
  // and the frame itself stands in column 32.
  const std::string side = " ║";
  // The corners are given as row and column, top left then bottom right: 16 rows of 42 columns.
  // The heading follows two columns of side and eight blanks, so it starts at column 31 + 2 + 8 =
  // 41.
  EXPECT_EQ(
      charPlane(console.video, 4, 31, 19, 72),
      lines({
          " ╔" + rep("═", 39) + "╗",
          side + rep(" ", 8) + "Menu system courtesy of" + rep(" ", 8) + "║",
          " ╟" + rep("─", 39) + "╢",
          side + rep(" ", 8) + "The QUILL developers" + rep(" ", 11) + "║",
          side + rep(" ", 8) + "Quill Lane 1, Inkwell" + rep(" ", 10) + "║",
          side + rep(" ", 8) + "Tel. 555-0100" + rep(" ", 18) + "║",
          " ╟" + rep("─", 39) + "╢",
          side + "   ╒" + rep("═", 8) + "╕   SAMPLE" + rep(" ", 17) + "║",
          side + "   │ Set-Up │" + rep(" ", 26) + "║",
          side + "   ╘" + rep("═", 8) + "╛ ╒" + rep("═", 9) + "╕" + rep(" ", 14) + "║",
          side + rep(" ", 14) + "│ Service │" + rep(" ", 14) + "║",
          side + rep(" ", 14) + "╘" + rep("═", 9) + "╛ ╒" + rep("═", 9) + "╕  ║",
          side + rep(" ", 26) + "│ Upgrade │  ║",
          side + rep(" ", 26) + "╘" + rep("═", 9) + "╛  ║",
          " ╚" + rep("═", 39) + "╝",
          rep(" ", 42),
      }));
  // Each attribute byte is mapped to one letter so that the colours can be compared as text. In PC
  // text mode the low four bits are the foreground, the next three the background, and the top
  // bit, set in 0xBB, makes the cell blink.
  const screen_test::Legend legend{{0x07, '.'}, {0x30, 'C'}, {0xBB, 'B'}, {0x08, 'S'}};
  const std::string plain = "S" + rep("C", 41);
  // The shadow is the box moved one row down and one column left: column 31 from row 5, and row 19
  // up to column 71. That leaves the first cell of the top row and the last cell of the bottom row
  // in the screen's own colour. The six B cells are columns 49 to 54 of row 11, where SAMPLE
  // stands.
  EXPECT_EQ(attrPlane(console.video, 4, 31, 19, 72, legend),
            lines({"." + rep("C", 41), plain, plain, plain, plain, plain, plain,
                   "S" + rep("C", 17) + "BBBBBB" + rep("C", 18), plain, plain, plain, plain,
                   plain, plain, plain, rep("S", 41) + "."}));
}

TEST(Credits, LeavesEverythingOutsideTheBoxAlone) {
  platform::Console console;
  showCredits(console, edition::basic().credits);
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      const bool inside = row >= 4 && row <= 19 && col >= 31 && col <= 72;
      // The shadow counts as inside, so 16 times 42 cells are skipped and the other 1328 of the
      // 2000 are checked for a blank in the default colour.
      if (inside) continue;
      EXPECT_EQ(console.charAt(row, col), ' ') << row << "," << col;
      EXPECT_EQ(console.attrAt(row, col), 0x07) << row << "," << col;
    }
  }
}

// The credits box of the secured edition: the heading one column further
// right and a shadow one column shorter than the basic edition's.
TEST(SecuredCredits, HeadingAtColumn42AndTheShorterShadow) {
  platform::Console console;
  showCredits(console, edition::secured().credits);
  const std::string side = " ║";
  // Three rows are enough for the characters here, since the heading's place is what differs; nine
  // blanks after the side put it at column 42.
  EXPECT_EQ(screen_test::charPlane(console.video, 4, 31, 6, 72),
            screen_test::lines({
                " ╔" + screen_test::rep("═", 39) + "╗",
                side + screen_test::rep(" ", 9) + "Menu system courtesy of" +
                    screen_test::rep(" ", 7) + "║",
                " ╟" + screen_test::rep("─", 39) + "╢",
            }));
  const screen_test::Legend legend{{0x07, '.'}, {0x30, 'C'}, {0xBB, 'B'}, {0x08, 'S'}};
  const std::string plain = "S" + screen_test::rep("C", 41);
  // The area reaches one row above and one below the box, so a shadow on the wrong row would show.
  // The bottom shadow ends at column 70, hence two cells in the screen's own colour at the end of
  // row 19.
  EXPECT_EQ(screen_test::attrPlane(console.video, 3, 31, 20, 72, legend),
            screen_test::lines({screen_test::rep(".", 42), "." + screen_test::rep("C", 41),
                                plain, plain, plain, plain, plain, plain,
                                "S" + screen_test::rep("C", 17) + "BBBBBB" +
                                    screen_test::rep("C", 18),
                                plain, plain, plain, plain, plain, plain, plain,
                                screen_test::rep("S", 40) + "..", screen_test::rep(".", 42)}));
}

}  // namespace
}  // namespace shell
