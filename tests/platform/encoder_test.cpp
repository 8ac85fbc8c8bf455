// Byte-level tests of the terminal output encoder: what a first frame, a
// changed cell, a colour or a cursor change send, per colour mode; that a
// menu screen stays small; the single-byte glyphs of non-UTF-8 locales;
// and, through a small model terminal, that any sequence of frames leaves
// the terminal showing exactly the screen.
#include "platform/encoder/encoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/encoder/charset.h"
#include "platform/cp437/cp437.h"
#include "platform/terminal/full_screen.h"
#include "support/model_terminal.h"
#include "support/random_frames.h"

namespace platform {
namespace {

using test_support::firstDifference;
using test_support::ModelTerminal;

// Escape bytes made readable in failure output.
std::string shown(const std::string& bytes) {
  std::string out;
  // Only ESC is replaced. Other control bytes such as \r, \b and 0x0E go through as they are, so
  // they still count in a comparison where both sides pass through here.
  for (char c : bytes) out += c == '\x1b' ? std::string("\\e") : std::string(1, c);
  return out;
}

// A terminal that erases runs of blanks (ech and bce) and nothing more.
OutputCapabilities erasing() {
  OutputCapabilities caps;
  // The %p1%d is where the count of cells goes in, so a run of 12 becomes ESC [ 12 X. The
  // background erase stays at the struct's default, which the frames built on this helper rely on.
  caps.eraseCharacters = "\x1b[%p1%dX";
  return caps;
}

// The resting cell is left at its default, which asks for none. Frames sent with this cursor
// therefore end right after the last glyph, and the expected strings in the cell tests have no
// move back.
CursorState hiddenCursor() {
  CursorState cursor;
  cursor.visible = false;
  return cursor;
}

const char* modeName(ColourMode mode) {
  switch (mode) {
    case ColourMode::Monochrome: return "Monochrome";
    case ColourMode::Ansi16: return "Ansi16";
    case ColourMode::Palette256: return "Palette256";
    // Direct has no case of its own, so a mode added later would be reported under that name until
    // it gets one.
    default: return "Direct";
  }
}

TEST(ScreenEncoder, FirstFrameClearsAndDrawsEveryCellThenNothingUntilAChange) {
  ScreenEncoder encoder(ColourMode::Ansi16);
  VideoMemory video;  // blanks in 0x07
  CursorState cursor;  // visible at 1,1, scan lines 6 to 7
  // The cursor is hidden before anything is drawn, and the attributes are reset before the clear.
  // The colour is then sent in full even for 0x07, because after a reset the terminal has its own
  // default colours, which need not be 37 on 40.
  std::string expected = "\x1b[?25l\x1b[0m\x1b[H\x1b[2J\x1b[37;40m";
  for (int row = 1; row <= kRows; ++row) {
    // The line break goes between rows and not after the last one, where a line feed would scroll
    // the screen up. The carriage return is needed because column 80 leaves the cursor's place
    // uncertain.
    if (row > 1) expected += "\r\n";
    expected += std::string(kColumns, ' ');
  }
  // Shape and place come before the showing, so the cursor does not appear at a wrong cell first.
  expected += "\x1b[4 q\x1b[H\x1b[?25h";
  EXPECT_EQ(shown(encoder.encode(video, cursor)), shown(expected));
  // The first call has the side effect of making this frame the encoder's record of the terminal.
  // The same screen and cursor then differ from it in nothing.
  EXPECT_EQ(shown(encoder.encode(video, cursor)), "");

  // After invalidate() the encoder sends what a fresh one sends.
  video.setCell(3, 4, 201, 0x1F);
  // The change is sent before invalidate(), so the last comparison cannot pass through an ordinary
  // difference: without the invalidation the encoder would have nothing left to send.
  encoder.encode(video, cursor);
  encoder.invalidate();
  ScreenEncoder fresh(ColourMode::Ansi16);
  EXPECT_EQ(shown(encoder.encode(video, cursor)), shown(fresh.encode(video, cursor)));
}

struct CellChange {
  // Byte i of the text lands in column + i with no wrapping, so a text has to fit in its row.
  int row, column;
  std::string text;  // code page 437 bytes written from (row, column)
  uint8_t attr;
};

struct CellCase {
  const char* name;
  std::vector<CellChange> changes;
  // What is sent after a first frame of blanks in 0x07, including the opening move.
  std::string expected;
};

TEST(ScreenEncoder, ChangedCellsSendCursorMovesOnlyWhereNeeded) {
  // Moves are counted from the cell after the last glyph. In the long gap, A at column 10 leaves
  // the cursor at 11, and 30 - 11 gives ESC [ 19 C. In the case of the waiting x, the cursor goes
  // from 11 to 13 for B, stands at 14, and three backspaces bring it to 11. A gap of one blank
  // costs one byte as a space, against three for ESC [ C.
  const std::vector<CellCase> cases = {
      {"one cell", {{5, 10, "A", 0x07}}, "\x1b[5;10HA"},
      {"a run needs one move", {{5, 10, "ABC", 0x07}}, "\x1b[5;10HABC"},
      {"box characters as UTF-8",
       {{1, 1, "\xC9\xCD\xBB", 0x07}},
       "\x1b[H\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97"},
      {"glyphs of 1, 127, 0 and 255", {{2, 1, std::string("\x01\x7F\0\xFF", 4), 0x07}},
       "\x1b[2H\xE2\x98\xBA\xE2\x8C\x82  "},
      {"a one-cell gap is rewritten, not jumped", {{5, 10, "A", 0x07}, {5, 12, "B", 0x07}},
       "\x1b[5;10HA B"},
      {"a long gap is jumped", {{5, 10, "A", 0x07}, {5, 30, "B", 0x07}},
       "\x1b[5;10HA\x1b[19CB"},
      {"a cell in other colours waits for its colour's pass",
       {{5, 10, "A", 0x07}, {5, 11, "x", 0x70}, {5, 13, "B", 0x07}},
       "\x1b[5;10HA\x1b[2CB\b\b\b\x1b[30;47mx"},
      {"colours in the order they come when that is shorter",
       {{5, 10, "AB", 0x07}, {5, 12, "xy", 0x70}},
       "\x1b[5;10HAB\x1b[30;47mxy"},
      {"a row further down by a step down", {{5, 10, "A", 0x07}, {7, 11, "B", 0x07}},
       "\x1b[5;10HA\x1b[2BB"},
      {"back along the row by a carriage return",
       {{5, 1, "A", 0x07}, {5, 2, "x", 0x70}, {5, 3, "BCDEFG", 0x07}},
       "\x1b[5HA\x1b[CBCDEFG\r\x1b[C\x1b[30;47mx"},
      {"column 80 leaves the cursor unknown", {{5, 80, "A", 0x07}, {6, 1, "B", 0x07}},
       "\x1b[5;80HA\r\nB"},
      {"a new colour", {{5, 10, "X", 0x1E}}, "\x1b[5;10H\x1b[93;44mX"},
  };
  for (const CellCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new encoder for each case, so that neither the colour nor the cursor's place left by one
    // case shortens the bytes of the next.
    ScreenEncoder encoder(ColourMode::Ansi16);
    VideoMemory video;
    // This frame is sent only to be remembered. It ends in the last column, so the place of the
    // cursor is unknown, and each expected string opens with an absolute move.
    encoder.encode(video, hiddenCursor());
    // The loop goes by size() and not to a terminator, because one text holds a zero byte. The
    // cast keeps codes above 127 from turning negative where char is signed.
    for (const CellChange& change : c.changes)
      for (size_t i = 0; i < change.text.size(); ++i)
        video.setCell(change.row, change.column + static_cast<int>(i),
                      static_cast<uint8_t>(change.text[i]), change.attr);
    EXPECT_EQ(shown(encoder.encode(video, hiddenCursor())), shown(c.expected));
  }
}

struct SgrCase {
  ColourMode mode;
  // PC attributes: the foreground in the low four bits, the background in bits 4 to 6, blinking in
  // bit 7. So 0x87 is 0x07 blinking, and going there from 0x07 needs nothing but ESC [ 5 m.
  uint8_t from, to;
  std::string sgr;  // between the cursor move and the glyph
};

TEST(ScreenEncoder, AttributeChangeSendsOneSgrWithOnlyWhatChanged) {
  // All changed parts share one sequence: 0x17 to 0xF0 changes foreground, background and
  // blinking, hence 30;47;5. In monochrome, 0x7F to 0x0F drops the inverse with 27 and keeps the
  // bold. From 0x7F to 0x07 nothing remains set, so the reset does it, and from 0x70 to 0x07 the
  // reset is also a byte shorter than 27.
  const std::vector<SgrCase> cases = {
      {ColourMode::Ansi16, 0x07, 0x07, ""},
      {ColourMode::Ansi16, 0x07, 0x1E, "\x1b[93;44m"},
      {ColourMode::Ansi16, 0x07, 0x47, "\x1b[41m"},
      {ColourMode::Ansi16, 0x07, 0x87, "\x1b[5m"},
      {ColourMode::Ansi16, 0x87, 0x07, "\x1b[25m"},
      {ColourMode::Ansi16, 0x17, 0xF0, "\x1b[30;47;5m"},
      // Pairs a sixteen-colour terminal cannot show readably go as others.
      {ColourMode::Ansi16, 0x07, 0x67, "\x1b[41m"},
      {ColourMode::Ansi16, 0x20, 0x2E, "\x1b[43m"},
      {ColourMode::Ansi16, 0x07, 0x08, "\x1b[30m"},
      {ColourMode::Palette256, 0x07, 0x70, "\x1b[30;48;5;248m"},
      {ColourMode::Palette256, 0x07, 0x0C, "\x1b[38;5;203m"},
      {ColourMode::Palette256, 0x07, 0x37, "\x1b[48;5;37m"},
      {ColourMode::Direct, 0x07, 0x06, "\x1b[38;2;170;85;0m"},
      {ColourMode::Direct, 0x07, 0x1F, "\x1b[38;2;255;255;255;48;2;0;0;170m"},
      {ColourMode::Direct, 0x07, 0x87, "\x1b[5m"},
      {ColourMode::Monochrome, 0x07, 0x06, ""},
      {ColourMode::Monochrome, 0x07, 0x70, "\x1b[7m"},
      {ColourMode::Monochrome, 0x07, 0x0F, "\x1b[1m"},
      {ColourMode::Monochrome, 0x07, 0x01, "\x1b[4m"},
      {ColourMode::Monochrome, 0x07, 0x09, "\x1b[1;4m"},
      {ColourMode::Monochrome, 0x07, 0x87, "\x1b[5m"},
      {ColourMode::Monochrome, 0x07, 0x00, "\x1b[8m"},
      {ColourMode::Monochrome, 0x7F, 0x0F, "\x1b[27m"},
      {ColourMode::Monochrome, 0x70, 0x07, "\x1b[0m"},
      {ColourMode::Monochrome, 0x7F, 0x07, "\x1b[0m"},
  };
  for (const SgrCase& c : cases) {
    SCOPED_TRACE(testing::Message() << modeName(c.mode) << " from 0x" << std::hex
                                    << int{c.from} << " to 0x" << int{c.to});
    ScreenEncoder encoder(c.mode);
    VideoMemory video;
    // The whole screen is painted in the starting attribute, so that this is the colour the
    // terminal is left in when the one cell changes.
    video.clear(c.from);
    encoder.encode(video, hiddenCursor());
    video.setCell(5, 10, 'A', c.to);
    EXPECT_EQ(shown(encoder.encode(video, hiddenCursor())), shown("\x1b[5;10H" + c.sgr + "A"));
  }
}

// In 256 colours each PC colour goes as the nearest entry of the xterm
// palette, but black, which goes in its short ANSI form (entry 0 of every
// palette as much as 16).
TEST(ScreenEncoder, NearestPaletteEntriesAndExactColours) {
  // Indexed by PC colour. Brown, for example, is AA 55 00: the nearest steps of the palette's 6 x
  // 6 x 6 cube are 3, 1 and 0, and 16 + 36 * 3 + 6 * 1 + 0 = 130.
  const int expected[16] = {16, 19, 34, 37, 124, 127, 130, 248,
                            240, 63, 83, 87, 203, 207, 227, 231};
  for (int colour = 0; colour < 16; ++colour) {
    ScreenEncoder encoder(ColourMode::Palette256);
    VideoMemory video;
    // Colour 7 starts from a screen in 0x0F. On one in 0x07 the cell would already have the
    // current colour, and no sequence would be sent to check. The background is black in both, so
    // just the foreground changes.
    video.clear(colour == 7 ? 0x0F : 0x07);
    encoder.encode(video, hiddenCursor());
    video.setCell(5, 10, 'A', static_cast<uint8_t>(colour));
    const std::string sgr = colour == 0 ? "30" : "38;5;" + std::to_string(expected[colour]);
    EXPECT_EQ(shown(encoder.encode(video, hiddenCursor())), shown("\x1b[5;10H\x1b[" + sgr + "mA"))
        << "PC colour " << colour;
  }
  // Brown has half the green that a plain dark yellow would have. The same three values appear as
  // 170;85;0 in the direct-colour case above.
  const Rgb brown = pcColour(6);
  EXPECT_EQ((std::vector<int>{brown.r, brown.g, brown.b}), (std::vector<int>{0xAA, 0x55, 0}));
}

struct CursorStep {
  // Filled in order with row, column, visibility, and the first and last scan line of the shape.
  CursorState cursor;
  std::string expected;
};

TEST(ScreenEncoder, CursorIsSentOnlyWhenItChanges) {
  // The steps share one encoder, so each expectation is relative to the step before. While hidden,
  // the cursor's new place and shape are held back. The next visible step then has to send all
  // three: the shape, as the terminal still has the block, the move and the showing.
  const std::vector<CursorStep> steps = {
      {{10, 20, true, 6, 7}, "\x1b[4 q\x1b[10;20H\x1b[?25h"},
      {{10, 20, true, 6, 7}, ""},
      {{10, 20, true, 1, 7}, "\x1b[2 q"},
      {{10, 20, false, 1, 7}, "\x1b[?25l"},
      {{12, 5, false, 6, 7}, ""},             // hidden: neither moved nor reshaped
      {{3, 81, true, 6, 7}, "\x1b[4 q\x1b[3;80H\x1b[?25h"},  // past the end: column 80
      {{3, 80, true, 4, 7}, "\x1b[2 q"},      // half the cell height is a block
  };
  ScreenEncoder encoder(ColourMode::Palette256);
  VideoMemory video;
  encoder.encode(video, hiddenCursor());
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "step " << i);
    EXPECT_EQ(shown(encoder.encode(video, steps[i].cursor)), shown(steps[i].expected));
  }
}

// A hidden cursor with a resting cell ends every frame there: one move
// after the cells that changed, none when it is there already.
TEST(ScreenEncoder, AHiddenCursorEndsEveryFrameOnItsRestingCell) {
  struct RestStep {
    const char* what;
    // Row 0 stands for no resting cell.
    int restRow, restColumn;
    int changedRow;  // a cell 'x' at column 11 of this row first; 0: none
    std::string expected;
  };
  // Each step starts where the last one left the cursor. The third leaves it at 7,11, so the cell
  // at 9,11 is two rows straight down, ESC [ 2 B, and after the x it stays at column 12.
  const std::vector<RestStep> steps = {
      {"nothing changed: no move", 6, 11, 0, ""},
      {"a tick elsewhere: the cell, then back", 6, 11, 23, "\x1b[23;11Hx\x1b[6;11H"},
      {"the bar one down: a step down", 7, 11, 0, "\x1b[B"},
      {"no resting cell: the cursor stays after the cell", 0, 0, 9, "\x1b[2Bx"},
  };
  ScreenEncoder encoder(ColourMode::Palette256);
  VideoMemory video;
  CursorState cursor = hiddenCursor();
  cursor.restRow = 6;
  cursor.restColumn = 11;
  const std::string first = encoder.encode(video, cursor);
  // ESC [ 6;11H is seven bytes long, so this looks at the very end of the first frame: the move to
  // the resting cell comes after all drawing.
  EXPECT_EQ(shown(first.substr(first.size() - 7)), shown("\x1b[6;11H"));
  for (const RestStep& step : steps) {
    SCOPED_TRACE(step.what);
    cursor.restRow = step.restRow;
    cursor.restColumn = step.restColumn;
    // The x has the attribute of the blanks around it, so no colour sequence enters the expected
    // bytes.
    if (step.changedRow > 0) video.setCell(step.changedRow, 11, 'x', 0x07);
    EXPECT_EQ(shown(encoder.encode(video, cursor)), shown(step.expected));
  }
}

// The shape goes as the description's Ss has it, and not at all where the
// terminal takes none (a VT100, the Linux console): the cursor is still
// placed and shown.
TEST(ScreenEncoder, TheCursorShapeIsSentOnlyWhereTheTerminalTakesIt) {
  // The parameter in the string is the shape's number, 4 for the underline and 2 for the block.
  // The $<2> of the second case is a padding delay and must not reach the terminal as text.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {kVtCursorShape, "\x1b[4 q\x1b[10;20H\x1b[?25h"},
      {"\x1b[%p1%d q$<2>", "\x1b[4 q\x1b[10;20H\x1b[?25h"},
      {"", "\x1b[10;20H\x1b[?25h"},
  };
  for (const auto& [shape, expected] : cases) {
    SCOPED_TRACE(shown(shape));
    OutputCapabilities caps;
    caps.cursorShape = shape;
    ScreenEncoder encoder(ColourMode::Ansi16, caps);
    VideoMemory video;
    encoder.encode(video, hiddenCursor());
    EXPECT_EQ(shown(encoder.encode(video, {10, 20, true, 6, 7})), shown(expected));
    const std::string insert = encoder.encode(video, {10, 20, true, 1, 7});
    EXPECT_EQ(shown(insert), shape.empty() ? "" : shown("\x1b[2 q"));
  }
}

// A run of blanks is erased with the description's own ech, its padding
// left out; without bce it is written out.
TEST(ScreenEncoder, ARunOfBlanksIsErasedWithTheDescriptionsEch) {
  struct EraseCase {
    const char* what;
    std::string ech;
    bool bce;
    std::string expected;  // after the move to row 2
  };
  // The erase of 12 cells takes five bytes in xterm's form against 12 spaces. Without bce the
  // erased cells might not take the blue background, so the spaces are needed for a correct screen
  // although they are longer.
  const std::vector<EraseCase> cases = {
      {"xterm's", "\x1b[%p1%dX", true, "\x1b[44m\x1b[12X"},
      {"with padding", "\x1b[%p1%dX$<1>", true, "\x1b[44m\x1b[12X"},
      {"another form", "\x1b[%p1%d;0X", true, "\x1b[44m\x1b[12;0X"},
      {"no bce", "\x1b[%p1%dX", false, "\x1b[44m" + std::string(12, ' ')},
  };
  for (const EraseCase& c : cases) {
    SCOPED_TRACE(c.what);
    OutputCapabilities caps;
    caps.eraseCharacters = c.ech;
    caps.backgroundColourErase = c.bce;
    ScreenEncoder encoder(ColourMode::Ansi16, caps);
    VideoMemory video;
    encoder.encode(video, hiddenCursor());
    // The run starts in column 1, which is why the expected move is ESC [ 2 H with the column left
    // out.
    for (int column = 1; column <= 12; ++column) video.setCell(2, column, ' ', 0x17);
    EXPECT_EQ(shown(encoder.encode(video, hiddenCursor())), shown("\x1b[2H" + c.expected));
  }
}

TEST(ScreenEncoder, MonochromeCursorShapeCountsFourteenScanLines) {
  ScreenEncoder encoder(ColourMode::Monochrome);
  VideoMemory video;
  // This is a first frame that draws the whole screen, so the shape is searched for in it. The two
  // steps after it send the shape alone and can be compared whole.
  EXPECT_NE(encoder.encode(video, {1, 1, true, 12, 13}).find("\x1b[4 q"), std::string::npos);
  EXPECT_EQ(shown(encoder.encode(video, {1, 1, true, 6, 13})), shown("\x1b[2 q"));
  EXPECT_EQ(shown(encoder.encode(video, {1, 1, true, 8, 13})), shown("\x1b[4 q"));
}

// Without a description: the ANSI terminal's strings.
TEST(ScreenEncoder, FullScreenSequences) {
  FullScreenStrings keypad;
  keypad.keypadOn = "\x1b[?1h\x1b=";
  // The keypad string goes out after the switch to the alternate screen and before the cursor is
  // hidden.
  EXPECT_EQ(shown(enterFullScreen(keypad)), shown("\x1b[?1049h\x1b[?1h\x1b=\x1b[?25l"));
  // Attributes, cursor and shape are put back before the alternate screen is left.
  EXPECT_EQ(shown(leaveFullScreen({})), shown("\x1b[0m\x1b[?25h\x1b[0 q\x1b[?1049l"));
}

// A menu screen: double frame, shaded background, a window with a bar.
VideoMemory menuScreen() {
  VideoMemory video;
  for (int row = 1; row <= kRows; ++row)
    for (int column = 1; column <= kColumns; ++column) video.setCell(row, column, 178, 0x07);
  // The edges stop one cell short of each corner, and the corners are set on their own further
  // down. The title and the window come last because they draw over cells already filled.
  for (int column = 2; column < kColumns; ++column) {
    video.setCell(1, column, 205, 0x70);
    video.setCell(kRows, column, 205, 0x70);
  }
  for (int row = 2; row < kRows; ++row) {
    video.setCell(row, 1, 186, 0x70);
    video.setCell(row, kColumns, 186, 0x70);
  }
  video.setCell(1, 1, 201, 0x70);
  video.setCell(1, kColumns, 187, 0x70);
  video.setCell(kRows, 1, 200, 0x70);
  video.setCell(kRows, kColumns, 188, 0x70);
  const std::string title = " Main Menu ";
  // Eleven characters from column 35 to 45, over the top edge.
  for (size_t i = 0; i < title.size(); ++i)
    video.setCell(1, 35 + static_cast<int>(i), static_cast<uint8_t>(title[i]), 0x70);
  for (int row = 5; row < 15; ++row)
    for (int column = 10; column < 30; ++column) video.setCell(row, column, ' ', 0x17);
  return video;
}

void paintItem(VideoMemory& video, int row, const std::string& text, uint8_t attr) {
  // Exactly 15 cells, columns 11 to 25, are written: a shorter text is filled up with blanks and a
  // longer one is cut. Painting an item again in another attribute thus recolours the entire bar
  // and leaves no old letters behind.
  for (int i = 0; i < 15; ++i)
    video.setCell(row, 11 + i, static_cast<uint8_t>(i < static_cast<int>(text.size()) ? text[i] : ' '),
                  attr);
}

TEST(ScreenEncoder, MenuScreenFramesStaySmall) {
  for (ColourMode mode : {ColourMode::Palette256, ColourMode::Direct}) {
    SCOPED_TRACE(modeName(mode));
    // The erase capability is given here because the window's blank runs are part of what keeps
    // the frame small.
    ScreenEncoder encoder(mode, erasing());
    VideoMemory video = menuScreen();
    paintItem(video, 6, "Word processor", 0x70);
    paintItem(video, 7, "Spreadsheet", 0x17);
    EXPECT_LT(encoder.encode(video, hiddenCursor()).size(), 8192u);
    // The bar moves down one item.
    paintItem(video, 6, "Word processor", 0x17);
    // The two items swap attributes and keep their text, so 30 cells change in colour only.
    paintItem(video, 7, "Spreadsheet", 0x70);
    const std::string bar = encoder.encode(video, hiddenCursor());
    // The tight bound is asked of the 256-colour mode alone, as direct colours spell out three
    // numbers for each foreground and background.
    if (mode == ColourMode::Palette256) {
      EXPECT_LT(bar.size(), 100u) << shown(bar);
    }
  }
}

// Random frames of random cells and cursors, with one invalidate() on the
// way; after each the model terminal must show exactly the screen and be
// out of the line-drawing set. Returns every byte sent.
std::string checkRandomFrames(const CharacterSet& set) {
  // A fixed seed, so that a frame number in a failure message names the same frame on the next
  // run.
  std::mt19937 random(437);
  ScreenEncoder encoder(ColourMode::Ansi16, erasing(), set);
  ModelTerminal terminal;
  VideoMemory video = menuScreen();
  CursorState cursor;
  std::string sent;
  for (int frame = 0; frame < 300; ++frame) {
    test_support::changeSomeCells(random, video);
    cursor = test_support::randomCursor(random);
    // The model terminal keeps its contents here while the encoder forgets them. The frame that
    // follows must be right whatever the terminal was showing.
    if (frame == 150) encoder.invalidate();
    const std::string bytes = encoder.encode(video, cursor);
    sent += bytes;
    terminal.feed(bytes);
    EXPECT_EQ(terminal.fault(), "") << "frame " << frame;
    const std::string difference = firstDifference(terminal, video, set, {}, ColourMode::Ansi16);
    EXPECT_EQ(difference, "") << "frame " << frame;
    // After the first mismatch the model and the encoder no longer agree, and later frames would
    // mostly repeat the same failure.
    if (!difference.empty() || !terminal.fault().empty()) return sent;
    EXPECT_FALSE(terminal.lineDrawing_) << "frame " << frame << " ends in the line-drawing set";
    EXPECT_EQ(terminal.visible_, cursor.visible) << "frame " << frame;
    if (cursor.visible) {
      // Random cursors may lie past the last column, and the encoder then places them in column
      // 80. The expected column is cut the same way.
      EXPECT_EQ((std::vector<int>{terminal.row_, terminal.column_}),
                (std::vector<int>{cursor.row, std::min(cursor.column, kColumns)}))
          << "frame " << frame;
    } else if (cursor.restRow > 0) {
      // Checked just for a hidden cursor that has a resting cell. Without one, the cursor may stay
      // wherever the drawing ended.
      EXPECT_EQ((std::vector<int>{terminal.row_, terminal.column_}),
                (std::vector<int>{cursor.restRow, cursor.restColumn}))
          << "frame " << frame << ": the hidden cursor rests elsewhere";
    }
  }
  return sent;
}

TEST(ScreenEncoder, ModelTerminalAlwaysShowsTheScreenAfterRandomFrames) {
  checkRandomFrames(CharacterSet{});
}

// Character sets of terminals in a non-UTF-8 locale, as the terminal layer
// builds them from their descriptions.
constexpr const char* kTmuxAcsc =
    "++,,--..00``aaffgghhiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
// Pairs of bytes: the VT100 name of a glyph, then what this terminal is sent for it. There is no
// pair for 0, the solid block, so code 0xDB falls back to # with this set, while the tmux string
// above has one.
constexpr const char* kXtermAcsc = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";

CharacterSet tmuxSet(TextEncoding encoding = TextEncoding::Ascii) {
  // The shifts in and out are single bytes here, against three each for xterm's designations.
  return characterSetFor(encoding, "tmux-256color", kTmuxAcsc, "\x0e", "\x0f");
}
CharacterSet xtermSet() {
  return characterSetFor(TextEncoding::Ascii, "xterm-256color", kXtermAcsc, "\x1b(0", "\x1b(B");
}
CharacterSet undescribedXtermSet() {
  // With nothing described, the terminal's name alone decides: xterm is taken to have the VT100
  // set, whereas dumb in the helper below gets none.
  return characterSetFor(TextEncoding::Ascii, "xterm", "", "", "");
}
CharacterSet plainSet(TextEncoding encoding = TextEncoding::Ascii) {
  return characterSetFor(encoding, "dumb", "", "", "");
}

struct NarrowCase {
  const char* what;
  CharacterSet set;
  std::string cells;     // code page 437 bytes drawn from row 1, column 1
  std::string expected;  // after the cursor's move there
};

TEST(ScreenEncoder, OutsideUtf8BoxesGoThroughTheLineDrawingSetOrPlainAscii) {
  // A blank looks the same in both sets, so it causes no switch: the blank after the first bar is
  // sent before the shift back, which waits for the A. In the last case the pairs map q to R and l
  // to S. The corner and the line become S and R, while the vertical bar has no pair and is sent
  // as ASCII after leaving the set.
  const std::vector<NarrowCase> cases = {
      {"double frame, tmux's shift out and in", tmuxSet(), "\xC9\xCD\xBB", "\x0elqk\x0f"},
      {"double frame, xterm's designations", xtermSet(), "\xC9\xCD\xBB", "\x1b(0lqk\x1b(B"},
      {"no description: the VT100 set", undescribedXtermSet(), "\xC8\xCD\xBC",
       "\x1b(0mqj\x1b(B"},
      {"single frame", tmuxSet(), "\xDA\xC4\xBF\xB3\xC0\xD9", "\x0elqkxmj\x0f"},
      {"junctions of both kinds", tmuxSet(), "\xCC\xB9\xCE\xC1\xCB\xC7\xB6\xD8",
       "\x0etunvwtun\x0f"},
      {"a blank stays in the set, a letter leaves it", tmuxSet(), "\xBA A \xBA",
       "\x0ex \x0f" "A \x0ex\x0f"},
      {"shades are the checkerboard", tmuxSet(), "\xB0\xB1\xB2", "\x0e" "aaa\x0f"},
      {"full block is the solid block", tmuxSet(), "\xDB", "\x0e" "0\x0f"},
      {"xterm has no solid block", xtermSet(), "\xDB\xDC\xDF", "###"},
      {"VT100 symbols", undescribedXtermSet(), "\xF8\xF1\xF3\xF2\xE3\xFA\x04",
       "\x1b(0fgyz{~`\x1b(B"},
      {"no line-drawing set: ASCII boxes", plainSet(), "\xC9\xCD\xBB\xBA\xC4\xB3\xC5",
       "+-+|-|+"},
      {"no line-drawing set: shades and blocks", plainSet(), "\xB0\xB1\xB2\xDB\xDC", "#####"},
      {"accented letters as their base letter", tmuxSet(), "\x82\x80\x8E\x94\xA4\xE1",
       "eCAons"},
      {"arrows and pointers", tmuxSet(), "\x18\x19\x1A\x1B\x1E\x1F\x10\x11",
       "^v><^v><"},
      {"anything else", tmuxSet(), "\x01\x7F\xEC", "???"},
      {"0 and 255 are blanks", plainSet(), std::string("A\0\xFF", 3) + "B", "A  B"},
      {"ASCII as it is", tmuxSet(), "Quit Menu ~_`{|}", "Quit Menu ~_`{|}"},
      {"Latin-1 where the locale is that", plainSet(TextEncoding::Latin1), "\x82\xE1\xA4\x9C",
       "\xE9\xDF\xF1\xA3"},
      {"Latin-1 before the VT100 symbols", tmuxSet(TextEncoding::Latin1), "\xF8\xF1\xCD",
       "\xB0\xB1\x0eq\x0f"},
      {"the terminal's own bytes", characterSetFor(TextEncoding::Ascii, "odd", "qRlS", "<", ">"),
       "\xC9\xCD\xB3", "<SR>|"},
  };
  for (const NarrowCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Default capabilities: only the character set differs between the cases, and no erase
    // replaces the blanks in the expected text.
    ScreenEncoder encoder(ColourMode::Ansi16, {}, c.set);
    VideoMemory video;
    encoder.encode(video, hiddenCursor());
    for (size_t i = 0; i < c.cells.size(); ++i)
      video.setCell(1, 1 + static_cast<int>(i), static_cast<uint8_t>(c.cells[i]), 0x07);
    EXPECT_EQ(shown(encoder.encode(video, hiddenCursor())), shown("\x1b[H" + c.expected));
  }
}

TEST(ScreenEncoder, OutsideUtf8EveryCodeIsOnePrintableAsciiByte) {
  const std::vector<std::pair<const char*, CharacterSet>> sets = {
      {"tmux", tmuxSet()}, {"xterm", xtermSet()}, {"plain", plainSet()}};
  for (const auto& [name, set] : sets)
    for (int code = 0; code < 256; ++code) {
      const NarrowGlyph glyph = narrowGlyph(static_cast<uint8_t>(code), set);
      // The range leaves out control codes and DEL, which would move the cursor or do nothing
      // instead of filling one cell.
      EXPECT_TRUE(glyph.byte >= 0x20 && glyph.byte < 0x7F) << name << " code " << code;
      // A glyph marked for the line-drawing set is a letter such as q in ordinary text, so the
      // mark is allowed only where the set can be entered.
      EXPECT_TRUE(!glyph.lineDrawing || set.hasLineDrawing()) << name << " code " << code;
    }
}

TEST(ScreenEncoder, OutsideUtf8ModelTerminalAlwaysShowsTheScreen) {
  for (const auto& [name, set] : std::vector<std::pair<const char*, CharacterSet>>{
           {"tmux", tmuxSet()}, {"xterm", undescribedXtermSet()}, {"plain", plainSet()}}) {
    SCOPED_TRACE(name);
    const std::string sent = checkRandomFrames(set);
    // The replay proves that the picture is right. This adds that no byte of any frame has its
    // high bit set, which a terminal outside UTF-8 could show as something else.
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(), [](char c) { return (c & 0x80) != 0; }), 0);
  }
}

TEST(ScreenEncoder, OutsideUtf8FramesAreOneByteACell) {
  VideoMemory video = menuScreen();
  // Both encoders get the same mode, capabilities and screen, so the difference in size comes from
  // the glyphs and the set switches.
  ScreenEncoder utf8(ColourMode::Palette256, erasing());
  ScreenEncoder narrow(ColourMode::Palette256, erasing(), tmuxSet());
  const size_t utf8Bytes = utf8.encode(video, hiddenCursor()).size();
  const size_t narrowBytes = narrow.encode(video, hiddenCursor()).size();
  // The menu screen is mostly shades and frames: three bytes each in UTF-8.
  EXPECT_LT(narrowBytes, utf8Bytes / 2) << narrowBytes << " against " << utf8Bytes;
  paintItem(video, 6, "Word processor", 0x70);
  // Written out plainly, the item takes 7 bytes for the move, 14 for the colours and 15 for the
  // cells, 36 in all. Three bytes a cell would already break the bound.
  EXPECT_LT(narrow.encode(video, hiddenCursor()).size(), 40u);
}

struct CharsetChoice {
  const char* termName;
  const char* acsc;
  const char* smacs;
  const char* rmacs;
  std::string enter, leave;  // empty: no line-drawing set
  char horizontal;           // what q (a horizontal line) is sent as
};

TEST(CharacterSet, LineDrawingComesFromTheDescriptionOrTheVt100Default) {
  // The enter and leave strings alone are not enough: the last case has both, but neither glyph
  // pairs nor a known name, and gets no set. The other way round, someterm has a pair but no
  // strings, so it is given the VT100 designations and keeps its own R for the horizontal line.
  const std::vector<CharsetChoice> cases = {
      {"tmux-256color", kTmuxAcsc, "\x0e", "\x0f", "\x0e", "\x0f", 'q'},
      {"vt220", kXtermAcsc, "\x1b(0$<2>", "\x1b(B$<4>", "\x1b(0", "\x1b(B", 'q'},  // no padding
      {"linux", kTmuxAcsc, "\x0e", "\x0f", "\x0e", "\x0f", 'q'},
      {"someterm", "qR", "", "", "\x1b(0", "\x1b(B", 'R'},
      {"xterm-kitty", "", "", "", "\x1b(0", "\x1b(B", 'q'},
      {"screen", "", "", "", "\x1b(0", "\x1b(B", 'q'},
      {"dumb", "", "", "", "", "", 0},
      {"", "", "\x0e", "\x0f", "", "", 0},
  };
  for (const CharsetChoice& c : cases) {
    SCOPED_TRACE(std::string("TERM=") + c.termName + " acsc=" + c.acsc);
    const CharacterSet set = characterSetFor(TextEncoding::Ascii, c.termName, c.acsc, c.smacs, c.rmacs);
    EXPECT_EQ(shown(set.enterLineDrawing), shown(c.enter));
    EXPECT_EQ(shown(set.leaveLineDrawing), shown(c.leave));
    // Zero marks the cases without a line-drawing set, where there is no byte to look up.
    if (c.horizontal != 0) {
      EXPECT_EQ(set.lineDrawing['q'], c.horizontal);
    }
  }
}

TEST(ScreenEncoder, FullScreenSequencesCarryTheLineDrawingSet) {
  // The designations follow the switch to the alternate screen, so they are made with that screen
  // in place. On the way out the shift back to text comes last of all.
  EXPECT_EQ(shown(enterFullScreen({}, "\x1b(B\x1b)0")), shown("\x1b[?1049h\x1b(B\x1b)0\x1b[?25l"));
  EXPECT_EQ(shown(leaveFullScreen({}, "\x0f")), shown("\x1b[0m\x1b[?25h\x1b[0 q\x1b[?1049l\x0f"));
}

}  // namespace
}  // namespace platform
