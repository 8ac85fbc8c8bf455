// Windows, frames, dividers, shadows, the backdrop and the one-key question,
// checked as character and attribute planes of the screen.
#include "screen/windows.h"

#include <gtest/gtest.h>

#include "platform/scripted/scripted_host.h"
#include "screen/text_output.h"
#include "screen_planes.h"
#include "support/screen_watch.h"

namespace screen {
namespace {

using screen_test::attrPlane;
using screen_test::charPlane;
using screen_test::lines;
using screen_test::rep;

// The askKey tests count recorded sounds and do not look at their tones, so these numbers can
// change without affecting an expectation.
const ErrorSound kRefusal{{500, 1500}};
// An attribute byte is background times 16 plus foreground, so light grey (7) on red (4) is 0x47.
// The two pairs below come out as 0x17 and 0x70, and the expected planes use these bytes.
constexpr Colours kWhiteOnRed{Colour::LightGrey, Colour::Red};
constexpr Colours kWhiteOnBlue{Colour::LightGrey, Colour::Blue};
constexpr Colours kBlackOnWhite{Colour::Black, Colour::LightGrey};

// Fills rows top to bottom with one character and attribute.
void fill(platform::VideoMemory& video, int top, int bottom, char c, uint8_t attr) {
  // Rows and columns count from 1 and both ends are included, so 1 to 25 covers the whole screen.
  for (int row = top; row <= bottom; ++row)
    for (int col = 1; col <= 80; ++col) video.setCell(row, col, static_cast<uint8_t>(c), attr);
}

TEST(DrawWindow, DoubleFrameWhiteOnRed) {
  platform::VideoMemory video;
  // The rectangle is top, left, bottom, right with the frame inside it: columns 12 to 69 are 58
  // cells, two sides and 56 between them.
  drawWindow(video, {10, 12, 12, 69}, Frame::Double, kWhiteOnRed, "");
  // The plane is read one cell beyond the window on each side, so a stray cell or a shadow drawn
  // by the unshadowed style would show up.
  EXPECT_EQ(charPlane(video, 9, 11, 13, 70),
            lines({rep(" ", 60),
                   " ╔" + rep("═", 56) + "╗ ",
                   " ║" + rep(" ", 56) + "║ ",
                   " ╚" + rep("═", 56) + "╝ ",
                   rep(" ", 60)}));
  const screen_test::Legend legend{{0x07, '.'}, {0x47, 'R'}};
  EXPECT_EQ(attrPlane(video, 9, 11, 13, 70, legend),
            lines({rep(".", 60), "." + rep("R", 58) + ".", "." + rep("R", 58) + ".",
                   "." + rep("R", 58) + ".", rep(".", 60)}));
}

TEST(DrawWindow, TitleSitsInTheTopLineFromTheFourthColumn) {
  platform::VideoMemory video;
  drawWindow(video, {3, 5, 5, 30}, Frame::Double, kBlackOnWhite, "] Option [");
  // The 26 cells are the corner and two line cells, the ten characters of the title from column 8,
  // twelve more line cells and the right corner.
  EXPECT_EQ(charPlane(video, 3, 5, 3, 30), lines({"╔══] Option [" + rep("═", 12) + "╗"}));
  // Column 10 lies inside the title, which takes the window's own colours.
  EXPECT_EQ(video.attrAt(3, 10), 0x70);
}

TEST(DrawWindow, EveryFrameStyleWithAndWithoutShadow) {
  // The shadowed styles must give the same frame characters as their plain counterparts. The
  // comparison stops at the window's edges, so the shadow itself is left to the test of shadow
  // styles.
  struct Case {
    Frame frame;
    std::string top, middle, bottom;
  } cases[] = {
      {Frame::Double, "╔══╗", "║  ║", "╚══╝"},
      {Frame::DoubleAcrossSingleDown, "╒══╕", "│  │", "╘══╛"},
      {Frame::SingleAcrossDoubleDown, "╓──╖", "║  ║", "╙──╜"},
      {Frame::Single, "┌──┐", "│  │", "└──┘"},
      {Frame::DoubleShadowed, "╔══╗", "║  ║", "╚══╝"},
      {Frame::DoubleAcrossSingleDownShadowed, "╒══╕", "│  │", "╘══╛"},
      {Frame::SingleAcrossDoubleDownShadowed, "╓──╖", "║  ║", "╙──╜"},
      {Frame::SingleShadowed, "┌──┐", "│  │", "└──┘"},
  };
  for (const auto& c : cases) {
    platform::VideoMemory video;
    // Four rows by four columns leave two interior rows, which is why the middle string is
    // expected twice.
    drawWindow(video, {2, 3, 5, 6}, c.frame, kWhiteOnBlue, "");
    EXPECT_EQ(charPlane(video, 2, 3, 5, 6), lines({c.top, c.middle, c.middle, c.bottom}))
        << "style " << static_cast<int>(c.frame);
  }
}

TEST(DrawWindow, StyleZeroIsAPlainFilledRectangleWithoutTitle) {
  platform::VideoMemory video;
  // On a fresh screen blanks would prove nothing; starting from 'x' shows that the interior is
  // really overwritten and that the cells around it are not.
  fill(video, 1, 25, 'x', 0x07);
  // A title is passed on purpose: without a frame it must leave no trace. Black on green gives
  // 0x20.
  drawWindow(video, {2, 3, 3, 6}, Frame::None, {Colour::Black, Colour::Green}, "] T [");
  EXPECT_EQ(charPlane(video, 1, 2, 4, 7), lines({"xxxxxx", "x    x", "x    x", "xxxxxx"}));
  EXPECT_EQ(attrPlane(video, 1, 2, 4, 7, {{0x07, '.'}, {0x20, 'G'}}),
            lines({"......", ".GGGG.", ".GGGG.", "......"}));
}

TEST(DrawWindow, ShadowStylesPaintBlackCellsLeftAndBelowFirst) {
  platform::VideoMemory video;
  // The characters under the shadow must turn into blanks here, unlike with dropShadow, which
  // keeps them. Blanks on a blank screen could not tell the two apart.
  fill(video, 1, 25, 'x', 0x07);
  drawWindow(video, {5, 10, 8, 20}, Frame::DoubleShadowed, kWhiteOnBlue, "");
  // Column 9 rows 6 to 8 and row 9 columns 9 to 18: blanks in attribute 0.
  EXPECT_EQ(charPlane(video, 4, 8, 10, 21),
            lines({"xxxxxxxxxxxxxx",
                   "xx╔═════════╗x",
                   "x ║         ║x",
                   "x ║         ║x",
                   "x ╚═════════╝x",
                   "x          xxx",
                   "xxxxxxxxxxxxxx"}));
  // The shadow starts one row below the window's top and ends two columns short of its right edge:
  // the window spans columns 10 to 20, the bottom strip 9 to 18.
  EXPECT_EQ(attrPlane(video, 4, 8, 10, 21, {{0x07, '.'}, {0x17, 'W'}, {0x00, 'K'}}),
            lines({"..............",
                   "..WWWWWWWWWWW.",
                   ".KWWWWWWWWWWW.",
                   ".KWWWWWWWWWWW.",
                   ".KWWWWWWWWWWW.",
                   ".KKKKKKKKKK...",
                   ".............."}));
}

TEST(DrawDivider, EveryStyleDrawsItsLineAndEnds) {
  // The strings include one cell beyond either end of the line, so they also check that the
  // divider stops at its rectangle.
  struct Case {
    Divider divider;
    std::string chars;  // across: row 3 columns 1 to 8; down: column 4 rows 1 to 7
  } cases[] = {
      {Divider::DoubleAcrossDoubleSides, " ╠════╣ "},
      {Divider::DoubleAcrossSingleSides, " ╞════╡ "},
      {Divider::SingleAcrossDoubleSides, " ╟────╢ "},
      {Divider::SingleAcrossSingleSides, " ├────┤ "},
      {Divider::DoubleDownDoubleEnds, " ╦║║║╩ "},
      {Divider::DoubleDownSingleEnds, " ╥║║║╨ "},
      {Divider::SingleDownDoubleEnds, " ╤│││╧ "},
      {Divider::SingleDownSingleEnds, " ┬│││┴ "},
  };
  // Yellow is 14 and green 2, which gives the 0x2E expected below.
  const Colours yellowOnGreen{Colour::Yellow, Colour::Green};
  for (const auto& c : cases) {
    platform::VideoMemory video;
    std::string drawn;
    const int style = static_cast<int>(c.divider);
    // The enum's numbers matter here: the across styles must be 4 or less and the down styles
    // above 4, or a case is drawn and read in the wrong direction.
    if (style <= 4) {
      drawDivider(video, {3, 2, 3, 7}, c.divider, yellowOnGreen);
      for (int col = 1; col <= 8; ++col) drawn += screen_test::glyph(video.charAt(3, col));
      EXPECT_EQ(video.attrAt(3, 2), 0x2E) << "style " << style;
      EXPECT_EQ(video.attrAt(3, 7), 0x2E) << "style " << style;
    } else {
      // A down divider takes a rectangle one column wide. Rows 2 to 6 hold the two ends and three
      // line cells.
      drawDivider(video, {2, 4, 6, 4}, c.divider, yellowOnGreen);
      for (int row = 1; row <= 7; ++row) drawn += screen_test::glyph(video.charAt(row, 4));
      EXPECT_EQ(video.attrAt(4, 4), 0x2E) << "style " << style;
    }
    EXPECT_EQ(drawn, c.chars) << "style " << style;
  }
}

TEST(DropShadow, DarkensColumnLeftAndTheRowBelowKeepingCharacters) {
  platform::VideoMemory video;
  fill(video, 1, 25, 'x', 0x07);
  const Rect window{5, 10, 10, 30};
  drawWindow(video, window, Frame::Double, kWhiteOnBlue, "");
  // For this window shadowOf gives {7, 9, 10, 27}. The cells that darken reach past that
  // rectangle: column 9 from row 6 to row 11, and row 11 from column 9 to column 29.
  dropShadow(video, shadowOf(window));  // the usual (T + 2, L - 1, B, R - 3)
  // Row 11 lies under the shadow, yet its characters stay; the attributes alone change.
  EXPECT_EQ(charPlane(video, 11, 8, 11, 31), lines({rep("x", 24)}));
  EXPECT_EQ(video.charAt(6, 9), 'x');
  const screen_test::Legend legend{{0x07, '.'}, {0x17, 'W'}, {0x08, 'S'}};
  EXPECT_EQ(attrPlane(video, 4, 8, 12, 31, legend),
            lines({rep(".", 24),
                   ".." + rep("W", 21) + ".",
                   ".S" + rep("W", 21) + ".",
                   ".S" + rep("W", 21) + ".",
                   ".S" + rep("W", 21) + ".",
                   ".S" + rep("W", 21) + ".",
                   ".S" + rep("W", 21) + ".",
                   ".S" + rep("S", 20) + "..",
                   rep(".", 24)}));
}

TEST(DropShadow, ShadeIsTheDarkFormOfTheSampledForeground) {
  // The bright foregrounds here lose 8: white 15 becomes 7, light blue 9 becomes 1, yellow 14
  // becomes 6. Light grey, black and dark grey become 8. The background is always black, so the
  // shade is the whole attribute.
  struct Case {
    Colours colours;
    uint8_t shade;
  } cases[] = {{{Colour::LightGrey, Colour::Blue}, 8}, {{Colour::White, Colour::Blue}, 7},
               {{Colour::LightBlue, Colour::Red}, 1}, {{Colour::Black, Colour::Cyan}, 8},
               {{Colour::DarkGrey, Colour::Cyan}, 8}, {{Colour::Yellow, Colour::Green}, 6}};
  for (const auto& c : cases) {
    const int fg = colourNumber(c.colours.foreground), bg = colourNumber(c.colours.background);
    platform::VideoMemory video;
    drawWindow(video, {5, 10, 10, 30}, Frame::Double, c.colours, "");
    // The sampled cell is row 9, column 28, which is inside the window just drawn, so the window's
    // own foreground decides the shade.
    dropShadow(video, {7, 9, 10, 27});
    EXPECT_EQ(video.attrAt(6, 9), c.shade) << fg << " on " << bg;
    EXPECT_EQ(video.attrAt(11, 29), c.shade) << fg << " on " << bg;
    // The bottom strip ends two columns past the rectangle's right edge, at 27 + 2 = 29, so column
    // 30 keeps its old attribute.
    EXPECT_EQ(video.attrAt(11, 30), 0x07) << fg << " on " << bg;
  }
}

TEST(DropShadow, SamplesTheCellAboveTheBottomBeyondTheRightEdge) {
  // As when a shadow is drawn before its window: only (bottom - 1,
  // right + 1) decides; its neighbours carry other colours.
  platform::VideoMemory video;
  for (int row = 8; row <= 11; ++row)
    for (int col = 26; col <= 30; ++col) video.setCell(row, col, ' ', 0x1C);
  // With bottom 10 and right 27 the sampled cell is (9, 28). Its yellow foreground, 14, gives 6;
  // the 0x1C cells around it would not.
  video.setCell(9, 28, ' ', 0x1E);
  dropShadow(video, {7, 9, 10, 27});
  // One cell from the side column and one from the bottom row: both parts take the same sampled
  // shade.
  EXPECT_EQ(video.attrAt(6, 9), 0x06);
  EXPECT_EQ(video.attrAt(11, 10), 0x06);
}

TEST(DropShadow, MonochromeLeavesTheScreenUnchanged) {
  platform::VideoMemory video;
  video.monochrome = true;
  drawWindow(video, {5, 10, 10, 30}, Frame::Double, kWhiteOnBlue, "");
  // The copy is taken after the window is drawn, so the comparison covers dropShadow alone.
  const platform::VideoMemory before = video;
  dropShadow(video, {7, 9, 10, 27});
  EXPECT_TRUE(test_support::sameScreen(video, before));
}

TEST(DrawBackdrop, FramedTitleShadedFillAndDivider) {
  platform::Console console;
  drawBackdrop(console);
  const platform::VideoMemory& video = console.video;
  EXPECT_EQ(charPlane(video, 1, 1, 1, 80), lines({"╔══] ORB [" + rep("═", 69) + "╗"}));
  EXPECT_EQ(charPlane(video, 21, 1, 21, 80), lines({"╠" + rep("═", 78) + "╣"}));
  EXPECT_EQ(charPlane(video, 25, 1, 25, 80), lines({"╚" + rep("═", 78) + "╝"}));
  const screen_test::Legend legend{{0x70, 'F'}, {0x07, 'D'}};
  EXPECT_EQ(attrPlane(video, 1, 1, 1, 80, legend), lines({rep("F", 80)}));
  EXPECT_EQ(attrPlane(video, 21, 1, 21, 80, legend), lines({rep("F", 80)}));
  // These are the first and last rows of the two shaded areas, above and below the divider on row
  // 21.
  for (int row : {2, 20, 22, 24}) {
    EXPECT_EQ(charPlane(video, row, 1, row, 80), lines({"║" + rep("▓", 78) + "║"})) << row;
    EXPECT_EQ(attrPlane(video, row, 1, row, 80, legend), lines({"F" + rep("D", 78) + "F"}))
        << row;
  }
}

TEST(AskKey, RefusesSpaceAndArrowsWithErrorTonesAndKeepsTheQuestion) {
  test_support::WatchedHost host;
  struct Seen {
    std::string text;
    int row, column;
    bool visible;
    int shapeStart, shapeStop;
  };
  std::vector<Seen> seen;
  // The question must be inspected while askKey is still waiting; after it returns, the answer is
  // filled in and the cursor hidden.
  host.onWait = [&] {
    const auto& cursor = host.console().cursor();
    // The prompt is 24 characters and " [ ]" adds four, so the text fills columns 24 to 51 and the
    // answer cell is 24 + 24 + 2 = 50.
    seen.push_back({host.rowText(13, 24, 51), cursor.row, cursor.column, cursor.visible,
                    cursor.shapeStart, cursor.shapeStop});
  };
  host.idle(10);
  host.keys(" ");
  host.idle(10);
  host.extended(72);
  host.idle(10);
  host.keys("y");
  const std::string answer =
      askKey(host, 13, 24, kWhiteOnRed, "Do you wish to continue?", kRefusal);

  EXPECT_EQ(answer, "y");
  // The three waits come before the space, after it, and after the extended key, so the loop below
  // also proves that a refused key leaves the question unchanged.
  ASSERT_EQ(seen.size(), 3u);
  for (const auto& s : seen) {
    EXPECT_EQ(s.text, "Do you wish to continue? [ ]");
    EXPECT_EQ(s.row, 13);
    EXPECT_EQ(s.column, 50);
    EXPECT_TRUE(s.visible);
    EXPECT_EQ(s.shapeStart, 7);
    EXPECT_EQ(s.shapeStop, 7);
  }
  EXPECT_EQ(host.sounds.size(), 2u);  // one error sound per refused key
  // The accepted key is left standing between the brackets.
  EXPECT_EQ(host.rowText(13, 24, 51), "Do you wish to continue? [y]");
  EXPECT_EQ(host.console().attrAt(13, 24), 0x47);
  EXPECT_EQ(host.console().attrAt(13, 50), 0x47);
  EXPECT_FALSE(host.console().cursor().visible);
}

TEST(AskKey, AcceptsCodes33To126AsTypedAndRefusesTheRest) {
  // Codes 32 and 127 sit just outside the accepted range, 33 and 126 on its ends. The last case is
  // an extended key whose second byte, 'Y', would be acceptable alone: the leading zero byte must
  // refuse it.
  struct Case {
    std::string key;
    bool accepted;
  } cases[] = {
      {"!", true},       {"~", true},         {"Y", true},   {"n", true},
      {"5", true},       {" ", false},        {"\t", false}, {"\x1b", false},
      {"\r", false},     {"\x7f", false},     {"\x82", false},
      {std::string{'\0', 59}, false},          {std::string{'\0', 'Y'}, false},
  };
  for (const auto& c : cases) {
    platform::ScriptedHost host;
    host.key(c.key);
    // A refused key leaves askKey waiting, so 'q' is there to end the question. After an accepted
    // key it is not needed.
    host.keys("q");
    const std::string answer = askKey(host, 5, 10, kBlackOnWhite, "Sure?", kRefusal);
    // Several keys are unprintable, so failures name them by byte value.
    const std::string name = "key code " + std::to_string(static_cast<unsigned char>(c.key[0])) +
                             (c.key.size() > 1 ? "+" + std::to_string(c.key[1]) : "");
    EXPECT_EQ(answer, c.accepted ? c.key : "q") << name;
    EXPECT_EQ(host.sounds.size(), c.accepted ? 0u : 1u) << name;
  }
}

// A right click is the answer no question takes as yes, no or save, so it
// leaves the question as any other key would; Esc itself is no answer.
// Left clicks (on the answer cell too) and the wheel are nothing.
TEST(AskKey, ARightClickAnswersTheOtherKeyAndNothingElseOfTheMouseCounts) {
  using platform::MouseButton;
  platform::ScriptedHost host;
  host.mouse(MouseButton::Left, 13, 50);  // the answer cell
  host.mouse(MouseButton::Left, 1, 1);
  host.mouse(MouseButton::WheelUp, 13, 50);
  host.mouse(MouseButton::Middle, 13, 50);
  // The click is far from the question on row 13, so its position must not matter.
  host.mouse(MouseButton::Right, 2, 70);
  const std::string answer =
      askKey(host, 13, 24, kWhiteOnRed, "Do you wish to continue?", kRefusal);
  EXPECT_EQ(answer, std::string(1, kRightClickAnswer));
  EXPECT_NE(answer, "Y");
  EXPECT_NE(answer, "N");
  EXPECT_NE(answer, "S");
  // The right click is last in the script, so reaching the end shows that the earlier clicks were
  // read and passed over.
  EXPECT_TRUE(host.scriptDone());
  EXPECT_TRUE(host.sounds.empty()) << "a click that is nothing sounds nothing";
}

TEST(AskKey, ColumnZeroCentresRoundingHalvesToEven) {
  // The start column is 40 minus half the shown length. A prompt of 23 shows 27 characters, and
  // 13.5 rounds to 14, giving 26; one of 25 shows 29, and 14.5 also rounds to 14. A prompt of 21
  // shows 25, and 12.5 rounds down to 12, giving 28.
  struct Case {
    int promptLength, column;  // the shown text is 4 longer
  } cases[] = {{24, 26}, {23, 26}, {25, 26}, {21, 28}, {19, 28}, {20, 28}};
  for (const auto& c : cases) {
    platform::ScriptedHost host;
    host.keys("y");
    const std::string prompt(static_cast<size_t>(c.promptLength), 'p');
    const std::string answer = askKey(host, 13, 0, kWhiteOnRed, prompt, kRefusal);
    EXPECT_EQ(answer, "y") << "prompt of " << c.promptLength;
    EXPECT_EQ(host.console().charAt(13, c.column), 'p') << "prompt of " << c.promptLength;
    // A blank just before the first 'p' proves that the text starts at that column and not
    // earlier.
    EXPECT_EQ(host.console().charAt(13, c.column - 1), ' ') << "prompt of " << c.promptLength;
  }
}

// What a click or a wheel step is to a one-key question: a right click
// is the answer given, anything else nothing.
TEST(QuestionKeyForMouse, ARightClickIsTheAnswerGiven) {
  using B = platform::MouseButton;
  // The three events share one position, so the button alone accounts for the different results.
  const struct Case {
    const char* what;
    platform::MouseEvent event;
    std::string key;
  } cases[] = {
      {"right click", {B::Right, 11, 50}, std::string(1, kRightClickAnswer)},
      {"left click", {B::Left, 11, 50}, ""},
      {"wheel", {B::WheelDown, 11, 50}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(questionKeyForMouse(c.event), c.key) << c.what;
}

}  // namespace
}  // namespace screen
