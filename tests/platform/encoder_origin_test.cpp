// The screen where it stands in a larger window: each frame replays in a
// model of the window exactly as it does at the corner of an 80 x 25 one,
// shifted by the origin, with every cell beside the screen blank and black
// (written so where the terminal's clear leaves its default background);
// a new window size places it anew. In an 80 x 25 window nothing changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "e2e/screen_model.h"
#include "platform/encoder/encoder.h"
#include "support/model_terminal.h"
#include "support/random_frames.h"
#include "support/terminal_descriptions.h"

namespace platform {
namespace {

using e2e::ScreenModel;
using test_support::xtermStrings;

// The window's model shows the corner model's screen at the origin, and
// blank black cells around it.
::testing::AssertionResult sameScreenAt(const ScreenModel& corner, const ScreenModel& window,
                                        ScreenOrigin origin, const ScreenModel::Look& black) {
  for (int row = 1; row <= window.rows(); ++row)
    for (int column = 1; column <= window.columns(); ++column) {
      const int r = row - origin.rows, c = column - origin.columns;
      const bool inside = r >= 1 && r <= kRows && c >= 1 && c <= kColumns;
      const std::string glyph = inside ? corner.glyph(r, c) : " ";
      const ScreenModel::Look look = inside ? corner.look(r, c) : black;
      // A blank shows only its background, whatever foreground it was sent in.
      const bool sameLook = glyph == " " ? window.look(row, column).bg == look.bg
                                         : window.look(row, column) == look;
      if (window.glyph(row, column) != glyph || !sameLook)
        return ::testing::AssertionFailure()
               << "window cell " << row << "," << column << " shows \"" << window.glyph(row, column)
               << "\" on " << window.look(row, column).bg << " where \"" << glyph << "\" on "
               << look.bg << " belongs";
    }
  return ::testing::AssertionSuccess();
}

TEST(ScreenEncoderOrigin, FramesReplayCentredAsAtTheCorner) {
  for (const ColourMode mode : {ColourMode::Ansi16, ColourMode::Palette256, ColourMode::Direct}) {
    SCOPED_TRACE(static_cast<int>(mode));
    std::mt19937 random(1006);
    ScreenEncoder atCorner(mode, xtermStrings()), centred(mode, xtermStrings());
    centred.setWindow(40, 120, Alignment::Centred);
    ASSERT_EQ(centred.origin(), (ScreenOrigin{7, 20}));
    ScreenModel cornerModel, windowModel(40, 120);
    ScreenModel::Look black;
    black.bg = mode == ColourMode::Direct ? "2,0,0,0," : "40";
    VideoMemory video;
    CursorState cursor;
    for (int frame = 0; frame < 200; ++frame) {
      test_support::changeSomeCells(random, video);
      cursor = test_support::randomCursor(random);
      if (frame == 100) centred.invalidate();
      cornerModel.feed(atCorner.encode(video, cursor));
      windowModel.feed(centred.encode(video, cursor));
      ASSERT_TRUE(sameScreenAt(cornerModel, windowModel, centred.origin(), black)) << "frame " << frame;
      if (cursor.visible) {
        ASSERT_EQ((std::pair{windowModel.cursorRow(), windowModel.cursorColumn()}),
                  (std::pair{cursor.row + 7, std::min(cursor.column, kColumns) + 20}))
            << "frame " << frame;
      }
    }
  }
}

TEST(ScreenEncoderOrigin, ANewWindowSizeClearsItAndDrawsTheScreenWholeAtItsNewPlace) {
  std::mt19937 random(80);
  ScreenEncoder encoder(ColourMode::Ansi16, xtermStrings());
  encoder.setWindow(40, 120, Alignment::Centred);
  VideoMemory video;
  CursorState cursor;
  test_support::changeSomeCells(random, video);
  encoder.encode(video, cursor);
  encoder.setWindow(31, 101, Alignment::Centred);
  EXPECT_EQ(encoder.origin(), (ScreenOrigin{3, 10}));
  ScreenModel window(31, 101), corner;
  for (int row = 1; row <= 31; ++row)  // what the old frames left
    window.feed("\x1b[" + std::to_string(row) + "H" + std::string(101, 'x'));
  window.feed(encoder.encode(video, cursor));
  ScreenEncoder fresh(ColourMode::Ansi16, xtermStrings());
  corner.feed(fresh.encode(video, cursor));
  ScreenModel::Look black;
  black.bg = "40";
  EXPECT_TRUE(sameScreenAt(corner, window, {3, 10}, black));
}

TEST(ScreenEncoderOrigin, TheCornerOfALargerWindowUnderTopLeft) {
  ScreenEncoder encoder(ColourMode::Ansi16, xtermStrings());
  encoder.setWindow(40, 120, Alignment::TopLeft);
  EXPECT_EQ(encoder.origin(), ScreenOrigin{});
  VideoMemory video;
  video.setCell(1, 1, 201, 0x70);
  const std::string bytes = encoder.encode(video, CursorState{});
  EXPECT_NE(bytes.find("\x1b[0;40m\x1b[H\x1b[2J"), std::string::npos) << "cleared black";
  ScreenModel window(40, 120);
  window.feed(bytes);
  EXPECT_EQ(window.glyph(1, 1), "\u2554");
}

// In a window of the screen's own size, the bytes are those of an encoder
// never told about the window.
TEST(ScreenEncoderOrigin, AnEightyByTwentyFiveWindowChangesNoByte) {
  std::mt19937 random(25);
  ScreenEncoder told(ColourMode::Palette256, xtermStrings()), untold(ColourMode::Palette256, xtermStrings());
  told.setWindow(25, 80, Alignment::Centred);
  VideoMemory video;
  CursorState cursor;
  for (int frame = 0; frame < 50; ++frame) {
    test_support::changeSomeCells(random, video);
    cursor = test_support::randomCursor(random);
    ASSERT_EQ(told.encode(video, cursor), untold.encode(video, cursor)) << "frame " << frame;
  }
}

// A window one row short shows the screen's rows 1 to 24 as the full
// window does, in no more bytes; the last row is never sent, a change
// there alone sends nothing, and the cursor stays in the rows shown.
TEST(ScreenEncoderOrigin, AWindowOneRowShortShowsAllButTheLastRowInNoMoreBytes) {
  std::mt19937 random(24);
  ScreenEncoder full(ColourMode::Palette256, xtermStrings());
  ScreenEncoder oneShort(ColourMode::Palette256, xtermStrings());
  oneShort.setWindow(kRows - 1, kColumns, Alignment::Centred);
  EXPECT_EQ(oneShort.origin(), ScreenOrigin{});
  EXPECT_EQ(oneShort.view(), (ScreenView{1, 1, kRows - 1, kColumns}));
  ScreenModel fullModel, shortModel(kRows - 1, kColumns);
  VideoMemory video;
  for (int row = 1; row <= kRows; ++row) video.setCell(row, 40, static_cast<uint8_t>('A' + row), 0x1E);
  size_t fullBytes = 0, shortBytes = 0;
  CursorState cursor;
  for (int frame = 0; frame < 100; ++frame) {
    if (frame > 0) test_support::changeSomeCells(random, video);
    cursor = test_support::randomCursor(random);
    const std::string a = full.encode(video, cursor), b = oneShort.encode(video, cursor);
    fullBytes += a.size();
    shortBytes += b.size();
    if (frame == 0) {
      EXPECT_LE(b.size(), a.size());
    }
    fullModel.feed(a);
    shortModel.feed(b);
    for (int row = 1; row < kRows; ++row)
      for (int column = 1; column <= kColumns; ++column)
        ASSERT_EQ(shortModel.glyph(row, column), fullModel.glyph(row, column))
            << "frame " << frame << " cell " << row << "," << column;
    if (cursor.visible) {
      ASSERT_EQ(shortModel.cursorRow(), std::min(cursor.row, kRows - 1)) << "frame " << frame;
    }
  }
  EXPECT_LE(shortBytes, fullBytes);
  video.setCell(kRows, 1, 'x', 0x4F);
  EXPECT_EQ(oneShort.encode(video, cursor), "");
}

// A terminal without bce (GNU screen's description, tmux's, kitty's)
// clears in its default background, white under a light theme: the first
// frame writes the cells beside the screen as black blanks, repeated where
// the terminal repeats. In monochrome the default background is the black.
TEST(ScreenEncoderOrigin, WithoutBceTheCellsBesideTheScreenAreWrittenBlack) {
  struct MarginCase {
    int rows, columns;
    Alignment alignment;
  };
  const std::vector<MarginCase> windows = {{40, 120, Alignment::Centred},
                                           {60, 200, Alignment::Centred},
                                           {25, 100, Alignment::TopLeft},
                                           {40, kColumns, Alignment::Centred},
                                           {kRows - 1, 120, Alignment::Centred},
                                           // a view of the screen, wider or taller
                                           {20, 100, Alignment::Centred},
                                           {30, 60, Alignment::Centred}};
  OutputCapabilities repeating = xtermStrings();
  repeating.backgroundColourErase = false;
  OutputCapabilities plain = repeating;
  plain.repeatCharacter.clear();
  std::mt19937 random(60);
  VideoMemory video;
  test_support::changeSomeCells(random, video);
  for (const MarginCase& w : windows)
    for (const ColourMode mode : {ColourMode::Ansi16, ColourMode::Direct, ColourMode::Monochrome}) {
      SCOPED_TRACE(testing::Message() << w.rows << " x " << w.columns << " mode "
                                      << static_cast<int>(mode));
      size_t repeatedBytes = 0, writtenBytes = 0;
      for (const OutputCapabilities* caps : {&repeating, &plain}) {
        ScreenEncoder encoder(mode, *caps);
        encoder.setWindow(w.rows, w.columns, w.alignment);
        test_support::ModelTerminal window(true, w.rows, w.columns);
        window.withoutBackgroundColourErase();
        const std::string bytes = encoder.encode(video, CursorState{});
        (caps == &plain ? writtenBytes : repeatedBytes) = bytes.size();
        window.feed(bytes);
        EXPECT_EQ(window.fault(), "");
        // (The model reads colours only: monochrome's looks are not compared.)
        if (mode != ColourMode::Monochrome) {
          EXPECT_EQ(test_support::firstDifference(window, video, {}, encoder.origin(), mode), "");
        }
        EXPECT_EQ(test_support::firstDifferenceBeside(window, encoder.origin(),
                                                      mode == ColourMode::Monochrome),
                  "");
      }
      if (mode != ColourMode::Monochrome) {
        EXPECT_LT(repeatedBytes, writtenBytes);
      }
    }
}

// A random window the screen layer might name, around the cell or not.
CellArea randomArea(std::mt19937& random, int row, int column) {
  if (random() % 3 == 0) return {};
  const int top = std::max(1, row - static_cast<int>(random() % 12));
  const int left = std::max(1, column - static_cast<int>(random() % 50));
  return {top, left, std::min(kRows, top + static_cast<int>(random() % 20)),
          std::min(kColumns, left + static_cast<int>(random() % 70))};
}

// In a window smaller than the screen, each frame replays as at the corner
// of an 80 x 25 window, seen through the view: the view moves with the
// cursor and the windows named around it (a move draws it anew), and the
// cursor, shown or resting, is always inside it at its own cell.
TEST(ScreenEncoderOrigin, FramesReplayInTheViewOfASmallerWindowAsAtTheCorner) {
  struct Size {
    int rows, columns;
  };
  for (const Size size : {Size{23, 80}, Size{15, 60}, Size{12, 40}, Size{20, 100}, Size{30, 60}}) {
    SCOPED_TRACE(std::to_string(size.columns) + " x " + std::to_string(size.rows));
    std::mt19937 random(static_cast<unsigned>(size.rows * 100 + size.columns));
    ScreenEncoder atCorner(ColourMode::Palette256, xtermStrings());
    ScreenEncoder small(ColourMode::Palette256, xtermStrings());
    small.setWindow(size.rows, size.columns, Alignment::Centred);
    ScreenModel cornerModel, windowModel(size.rows, size.columns);
    ScreenModel::Look black;
    black.bg = "40";
    VideoMemory video;
    int moves = 0;
    for (int frame = 0; frame < 300; ++frame) {
      test_support::changeSomeCells(random, video);
      CursorState cursor = test_support::randomCursor(random);
      const int row = cursor.visible ? cursor.row : cursor.restRow;
      const int column = cursor.visible ? cursor.column : cursor.restColumn;
      cursor.attention = randomArea(random, row, column);
      if (random() % 10 == 0) cursor.notice = {24, 10, 24, 10 + static_cast<int>(random() % 60)};
      const ScreenView before = small.view();
      cornerModel.feed(atCorner.encode(video, cursor));
      windowModel.feed(small.encode(video, cursor));
      if (small.view() != before) ++moves;
      ASSERT_TRUE(sameScreenAt(cornerModel, windowModel, small.origin(), black)) << "frame " << frame;
      if (row == 0 || !cursor.notice.none()) continue;
      const int shownRow = std::min(row, small.view().rows < kRows ? kRows - 1 : kRows);
      const int shownColumn = std::min(column, kColumns);
      ASSERT_TRUE(small.view().shows(shownRow, shownColumn)) << "frame " << frame;
      ASSERT_EQ((std::pair{windowModel.cursorRow(), windowModel.cursorColumn()}),
                (std::pair{shownRow + small.origin().rows, shownColumn + small.origin().columns}))
          << "frame " << frame;
    }
    EXPECT_GT(moves, 10);
  }
}

// In a window of 80 x 25 or one row short, what the screen layer names
// of the attention changes no byte.
TEST(ScreenEncoderOrigin, TheAttentionChangesNoByteInAWindowThatShowsTheScreen) {
  for (const int rows : {kRows, kRows - 1}) {
    std::mt19937 random(static_cast<unsigned>(rows));
    ScreenEncoder named(ColourMode::Palette256, xtermStrings());
    ScreenEncoder unnamed(ColourMode::Palette256, xtermStrings());
    named.setWindow(rows, kColumns, Alignment::Centred);
    unnamed.setWindow(rows, kColumns, Alignment::Centred);
    VideoMemory video;
    for (int frame = 0; frame < 100; ++frame) {
      test_support::changeSomeCells(random, video);
      const CursorState cursor = test_support::randomCursor(random);
      CursorState attending = cursor;
      attending.attention = randomArea(random, cursor.row, cursor.column);
      if (frame % 7 == 0) attending.notice = {24, 18, 24, 61};
      ASSERT_EQ(named.encode(video, attending), unnamed.encode(video, cursor))
          << rows << " rows, frame " << frame;
    }
  }
}

TEST(ScreenEncoderOrigin, TheFirstCellOfACentredScreenIsAddressedAtItsOrigin) {
  ScreenEncoder encoder(ColourMode::Ansi16, xtermStrings());
  encoder.setWindow(40, 120, Alignment::Centred);
  VideoMemory video;
  video.setCell(1, 1, 201, 0x70);
  const std::string bytes = encoder.encode(video, CursorState{});
  EXPECT_NE(bytes.find("\x1b[0;40m\x1b[H\x1b[2J\x1b[8;21H"), std::string::npos) << bytes;
}

}  // namespace
}  // namespace platform
