// The cursor's way back to where a frame started (the clock's tick while
// the hidden cursor rests on the bar): the description's save and restore
// of the cursor where that is fewer bytes than the move back, with the
// colours and the character set the restore brings back; byte-level cases
// and random frames replayed through the model terminal.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/encoder/encoder.h"
#include "support/model_terminal.h"
#include "support/random_frames.h"
#include "support/shown_bytes.h"

namespace platform {
namespace {

using test_support::firstDifference;
using test_support::ModelTerminal;
using test_support::shownSequence;

// ESC 7 and ESC 8, as xterm's description has them.
const std::string kSave = std::string(1, '\x1b') + '7';
const std::string kRestore = std::string(1, '\x1b') + '8';

OutputCapabilities savingCursor() {
  OutputCapabilities caps;
  caps.eraseCharacters = "\x1b[%p1%dX";
  caps.saveCursor = kSave;
  caps.restoreCursor = kRestore;
  return caps;
}

CursorState restingAt(int row, int column) {
  CursorState cursor;
  cursor.visible = false;
  cursor.restRow = row;
  cursor.restColumn = column;
  return cursor;
}

struct Cell {
  int row, column;
  uint8_t ch, attr;
};

struct ReturnStep {
  const char* what;
  std::vector<Cell> cells;
  CursorState cursor;
  std::string expected;
};

// Every step replayed in the model terminal too, which must show the
// screen with the cursor on its goal.
void checkSteps(ColourMode mode, const OutputCapabilities& caps, const CharacterSet& set,
                const std::vector<ReturnStep>& steps) {
  ScreenEncoder encoder(mode, caps, set);
  ModelTerminal terminal;
  VideoMemory video;
  terminal.feed(encoder.encode(video, restingAt(6, 11)));
  for (const ReturnStep& step : steps) {
    SCOPED_TRACE(step.what);
    for (const Cell& c : step.cells) video.setCell(c.row, c.column, c.ch, c.attr);
    const std::string bytes = encoder.encode(video, step.cursor);
    EXPECT_EQ(shownSequence(bytes), shownSequence(step.expected));
    terminal.feed(bytes);
    EXPECT_EQ(terminal.fault(), "");
    EXPECT_EQ(firstDifference(terminal, video, set, {}, mode), "");
    const int row = step.cursor.visible ? step.cursor.row : step.cursor.restRow;
    const int column = step.cursor.visible ? step.cursor.column : step.cursor.restColumn;
    EXPECT_EQ((std::vector<int>{terminal.row_, terminal.column_}), (std::vector<int>{row, column}));
    EXPECT_FALSE(terminal.lineDrawing_);
  }
}

// The first frame leaves the terminal in 0x07 with the cursor resting on
// 6,11. The save keeps the colour set before it, so that the restore
// brings back the colour the tick drew in, and the next tick needs none.
TEST(ScreenEncoderRestore, ATickGoesBackByTheRestoreWhereThatIsShorter) {
  const CursorState resting = restingAt(6, 11);
  checkSteps(ColourMode::Palette256, savingCursor(), {},
             {
                 {"the first tick: its colour, the save, the digit, the restore",
                  {{23, 18, '4', 0x70}},
                  resting,
                  "\x1b[30;48;5;248m" + kSave + "\x1b[23;18H4" + kRestore},
                 {"the next: the colour the restore brought back",
                  {{23, 18, '5', 0x70}},
                  resting,
                  kSave + "\x1b[23;18H5" + kRestore},
                 {"two digits",
                  {{23, 17, '1', 0x70}, {23, 18, '0', 0x70}},
                  resting,
                  kSave + "\x1b[23;17H10" + kRestore},
                 {"beside the resting cell the backspaces are shorter",
                  {{6, 12, 'x', 0x70}},
                  resting,
                  "\x1b[Cx\b\b"},
                 {"nothing changed: nothing sent", {}, resting, ""},
                 {"the bar one down: only the step down", {}, restingAt(7, 11), "\x1b[B"},
             });
}

// Cells of two colours: the restore brings back the colour the save kept,
// the first cell's, and the next frame counts on that one.
TEST(ScreenEncoderRestore, TheRestoreBringsBackTheColourOfTheSave) {
  const CursorState resting = restingAt(6, 11);
  checkSteps(ColourMode::Ansi16, savingCursor(), {},
             {
                 {"a blue cell, then a grey one, and back",
                  {{20, 11, 'a', 0x17}, {23, 11, 'b', 0x70}},
                  resting,
                  "\x1b[44m" + kSave + "\x1b[20;11Ha\x1b[3B\b\x1b[30;47mb" + kRestore},
                 {"a blue cell needs no colour now",
                  {{22, 11, 'c', 0x17}},
                  resting,
                  kSave + "\x1b[22;11Hc" + kRestore},
             });
}

// A visible cursor that stays where it is comes back the same way; the
// shape and the showing are not the save's and are sent as before.
TEST(ScreenEncoderRestore, AVisibleCursorThatStaysComesBackTheSameWay) {
  const CursorState visible{10, 20, true, 6, 7};
  checkSteps(
      ColourMode::Palette256, savingCursor(), {},
      {
          {"shown at its cell", {}, visible, "\x1b[4 q\x1b[10;20H\x1b[?25h"},
          {"a cell elsewhere", {{23, 18, '4', 0x07}}, visible, kSave + "\x1b[23;18H4" + kRestore},
      });
}

// Outside UTF-8 the frame leaves the line-drawing set before the restore,
// which brings back the set of the save: text.
TEST(ScreenEncoderRestore, TheLineDrawingSetIsLeftBeforeTheRestore) {
  const CharacterSet set =
      characterSetFor(TextEncoding::Ascii, "xterm-256color", "qqxx", "\x1b(0", "\x1b(B");
  checkSteps(ColourMode::Ansi16, savingCursor(), set,
             {{"a line elsewhere",
               {{23, 18, 0xC4, 0x07}},
               restingAt(6, 11),
               kSave + "\x1b[23;18H\x1b(0q\x1b(B" + kRestore}});
}

// Without the description's save and restore the move back stays.
TEST(ScreenEncoderRestore, WithoutThemTheMoveBackStays) {
  for (const bool hasSave : {false, true}) {
    OutputCapabilities caps = savingCursor();
    (hasSave ? caps.restoreCursor : caps.saveCursor).clear();
    checkSteps(ColourMode::Palette256, caps, {},
               {{"a tick", {{23, 18, '4', 0x07}}, restingAt(6, 11), "\x1b[23;18H4\x1b[6;11H"}});
  }
}

// Random frames whose cursor stays put for a few frames at a time, in
// each colour mode and character set, the screen at the window's corner
// or centred in a larger one: after each the model must show the screen
// with the cursor at its place, and many frames must have gone back by
// the restore.
int replayWithRestores(ColourMode mode, const CharacterSet& set, int rows, int columns) {
  std::mt19937 random(28);
  ScreenEncoder encoder(mode, savingCursor(), set);
  encoder.setWindow(rows, columns, Alignment::Centred);
  ModelTerminal terminal(true, rows, columns);
  VideoMemory video;
  CursorState cursor;
  int restores = 0;
  for (int frame = 0; frame < 300; ++frame) {
    test_support::changeSomeCells(random, video);
    if (frame % 4 == 0) cursor = test_support::randomCursor(random);
    const std::string bytes = encoder.encode(video, cursor);
    restores += bytes.find(kRestore) != std::string::npos ? 1 : 0;
    terminal.feed(bytes);
    EXPECT_EQ(terminal.fault(), "") << "frame " << frame;
    const std::string difference = firstDifference(terminal, video, set, encoder.origin(), mode);
    EXPECT_EQ(difference, "") << "frame " << frame;
    EXPECT_FALSE(terminal.lineDrawing_) << "frame " << frame;
    if (!difference.empty() || !terminal.fault().empty()) break;
    if (!cursor.visible && cursor.restRow == 0) continue;
    const int row = cursor.visible ? cursor.row : cursor.restRow;
    const int column = cursor.visible ? std::min(cursor.column, kColumns) : cursor.restColumn;
    EXPECT_EQ((std::vector<int>{terminal.row_, terminal.column_}),
              (std::vector<int>{encoder.origin().rows + row, encoder.origin().columns + column}))
        << "frame " << frame;
  }
  return restores;
}

TEST(ScreenEncoderRestore, RandomFramesReplayExactlyWithTheRestore) {
  const std::vector<CharacterSet> sets = {
      {}, characterSetFor(TextEncoding::Ascii, "tmux-256color", "qqxxllkk", "\x0e", "\x0f")};
  for (ColourMode mode : {ColourMode::Ansi16, ColourMode::Palette256, ColourMode::Direct})
    for (const CharacterSet& set : sets)
      for (const auto& [rows, columns] : {std::pair{kRows, kColumns}, std::pair{40, 120}}) {
        SCOPED_TRACE(testing::Message()
                     << "mode " << static_cast<int>(mode) << ", narrow "
                     << (set.encoding != TextEncoding::Utf8) << ", " << rows << " x " << columns);
        EXPECT_GT(replayWithRestores(mode, set, rows, columns), 60);
      }
}

}  // namespace
}  // namespace platform
