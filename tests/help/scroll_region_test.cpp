// The region scroll that the help window's line-wise scrolling is built
// on: a rectangle moved up or down, the freed rows in the attribute of the
// cell above-left, the text on the freed edge row, and the cases that do
// nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "help/help_viewer.h"

namespace help {
namespace {

// A 5 x 5 rectangle at rows 5 to 9, columns 10 to 14, letters a to y in
// attribute 1Fh, inside dots in 07h; the cell above-left, (4, 9), has
// attribute 5Eh, which the emptied rows take.
struct Grid {
  Grid() {
    for (int r = 4; r <= 10; ++r)
      for (int c = 9; c <= 15; ++c) video.setCell(r, c, '.', 0x07);
    for (int r = 5; r <= 9; ++r)
      for (int c = 10; c <= 14; ++c)
        video.setCell(r, c, static_cast<uint8_t>('a' + (r - 5) * 5 + (c - 10)), 0x1F);
    video.setCell(4, 9, '.', 0x5E);
  }
  // Rows 4 to 10, columns 9 to 15: the characters, "/", the attributes
  // (. for 07h, T for 1Fh, F for 5Eh).
  std::string plane() const {
    std::string text;
    for (int r = 4; r <= 10; ++r) {
      for (int c = 9; c <= 15; ++c) text += static_cast<char>(video.charAt(r, c));
      text += '/';
      for (int c = 9; c <= 15; ++c) {
        const int a = video.attrAt(r, c);
        text += a == 0x07 ? '.' : a == 0x1F ? 'T' : a == 0x5E ? 'F' : '?';
      }
      text += '\n';
    }
    return text;
  }
  platform::VideoMemory video;
};

// The expected plane for the five rows of the rectangle: rows holding
// letters keep their attribute, emptied rows (and a text written into
// one) have the fill attribute.
std::string rectangle(const std::vector<std::string>& inner) {
  std::string text = "......./F......\n";
  for (const auto& r : inner) {
    const bool letters = r.find_first_of("abcdefghijklmnopqrstuvwxy") != std::string::npos;
    text += r + (letters ? "/.TTTTT.\n" : "/.FFFFF.\n");
  }
  return text + "......./.......\n";
}

TEST(ScrollRegion, MovesTheRectangleUpOrDown) {
  const std::string abcde = ".abcde.", fghij = ".fghij.", klmno = ".klmno.", pqrst = ".pqrst.",
                    uvwxy = ".uvwxy.", blank = ".     .", text = ".XY   .";
  const std::vector<std::string> unchanged{abcde, fghij, klmno, pqrst, uvwxy};
  const std::vector<std::string> empty(5, blank);
  struct Case {
    const char* name;
    int lines, direction;
    std::string text;
    std::vector<std::string> expected;
  } cases[] = {
      {"up 1", 1, 1, "", {fghij, klmno, pqrst, uvwxy, blank}},
      {"down 1", 1, -1, "", {blank, abcde, fghij, klmno, pqrst}},
      {"up 2", 2, 1, "", {klmno, pqrst, uvwxy, blank, blank}},
      {"down 3", 3, -1, "", {blank, blank, blank, abcde, fghij}},
      {"up 4", 4, 1, "", {uvwxy, blank, blank, blank, blank}},
      {"up 0 empties all", 0, 1, "", empty},
      {"down 5 empties all", 5, -1, "", empty},
      {"up 40 empties all", 40, 1, "", empty},
      {"up 1 with a text", 1, 1, "XY", {fghij, klmno, pqrst, uvwxy, text}},
      {"down 1 with a text", 1, -1, "XY", {text, abcde, fghij, klmno, pqrst}},
      {"direction 0", 1, 0, "XY", unchanged},
      {"direction 2", 1, 2, "XY", unchanged},
      {"negative count", -1, 1, "XY", unchanged},
  };
  for (const Case& c : cases) {
    Grid grid;
    scrollRegion(grid.video, {5, 10, 9, 14}, c.lines, c.direction, c.text);
    EXPECT_EQ(grid.plane(), rectangle(c.expected)) << c.name;
  }
}

TEST(ScrollRegion, ARectangleRunningOffTheScreenIsCutToIt) {
  platform::VideoMemory video;
  for (int c = 1; c <= 80; ++c) {
    video.setCell(24, c, 'A', 0x07);
    video.setCell(25, c, 'B', 0x07);
  }
  video.setCell(23, 69, ' ', 0x4F);
  scrollRegion(video, {24, 70, 30, 95}, 1, kScrollUp, "");
  EXPECT_EQ(video.charAt(24, 69), 'A');
  EXPECT_EQ(video.charAt(24, 70), 'B');
  EXPECT_EQ(video.charAt(24, 80), 'B');
  EXPECT_EQ(video.charAt(25, 69), 'B');
  EXPECT_EQ(video.charAt(25, 70), ' ');
  EXPECT_EQ(video.attrAt(25, 80), 0x4F);
  const platform::VideoMemory before = video;
  scrollRegion(video, {0, 5, 3, 9}, 1, kScrollUp, "X");  // a corner off the screen: nothing
  scrollRegion(video, {6, 9, 5, 9}, 1, kScrollUp, "X");  // bottom above top: nothing
  EXPECT_TRUE(std::equal(before.cells(), before.cells() + platform::VideoMemory::kSize,
                         video.cells()));
}

}  // namespace
}  // namespace help
