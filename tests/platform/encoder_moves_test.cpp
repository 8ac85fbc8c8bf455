// The encoder's use of the terminal description beyond its VT subset:
// moved rows sent as scrolls of a region, runs of one cell as a character
// and its repeat. Byte-level cases with xterm's strings written out, and
// random screens and shifts replayed through the model terminal for every
// description the tests know, each of which must end showing exactly the
// screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/encoder/encoder.h"
#include "platform/encoder/output_capabilities.h"
#include "platform/terminfo/terminfo_description.h"
#include "support/model_terminal.h"
#include "support/shifted_screen.h"
#include "support/shown_bytes.h"
#include "support/terminal_descriptions.h"

namespace platform {
namespace {

using test_support::Description;
using test_support::firstDifference;
using test_support::firstDifferenceBeside;
using test_support::knownDescriptions;
using test_support::ModelTerminal;
using test_support::regionWith;
using test_support::shifted;
using test_support::shownSequence;
using test_support::xtermStrings;

CursorState hiddenCursor() {
  CursorState cursor;
  cursor.visible = false;
  return cursor;
}

OutputCapabilities withoutMoves(OutputCapabilities caps) {
  caps.changeScrollRegion.clear();
  return caps;
}

struct DescriptionCase {
  const char* name;
  bool movesRows;
  bool repeats;
  bool erases;
};

TEST(OutputCapabilities, ReadFromTheDescriptions) {
  const std::vector<DescriptionCase> cases = {
      {"xterm-256color", true, true, true}, {"tmux-256color", true, false, false},
      {"screen-256color", true, false, false}, {"linux", true, false, true},
      {"vt100", true, false, false}, {"dumb", false, false, false},
  };
  std::string missing;
  for (const DescriptionCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (!DescriptionReader(c.name).loaded()) {
      missing += std::string(" ") + c.name;
      continue;
    }
    const OutputCapabilities caps = outputCapabilitiesFor(c.name);
    EXPECT_EQ(caps.movesRows(), c.movesRows);
    EXPECT_EQ(caps.repeatsAfterCharacter(), c.repeats);
    EXPECT_EQ(caps.erasesRuns(), c.erases);
  }
  if (DescriptionReader("xterm-256color").loaded()) {
    const OutputCapabilities xterm = outputCapabilitiesFor("xterm-256color");
    EXPECT_EQ(shownSequence(xterm.changeScrollRegion), shownSequence(xtermStrings().changeScrollRegion));
    EXPECT_EQ(shownSequence(xterm.repeatAfterCharacter(78)), "ESC[77b");
    EXPECT_EQ(shownSequence(xterm.saveCursor + xterm.restoreCursor),
              shownSequence(xtermStrings().saveCursor + xtermStrings().restoreCursor));
  }
  // vt100's reverse scroll carries padding, which a fast line does without.
  if (DescriptionReader("vt100").loaded()) {
    EXPECT_EQ(shownSequence(withParameters(outputCapabilitiesFor("vt100").scrollReverse, 0)), "ESCM");
  }
  if (!missing.empty()) GTEST_SKIP() << "no terminal description for" << missing;
}

TEST(OutputCapabilities, PaddingIsLeftOutAndNothingElse) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"\x1bM$<5>", "\x1bM"},        {"\x1b(0$<2>", "\x1b(0"},
      {"\x1b[H$<2.5*/>x", "\x1b[Hx"}, {"a$<b>c", "a$<b>c"},
      {"$<>", "$<>"},                {"50$<", "50$<"},
  };
  for (const auto& [with, without] : cases)
    EXPECT_EQ(shownSequence(withoutPadding(with)), shownSequence(without)) << shownSequence(with);
  EXPECT_EQ(shownSequence(withParameters("\x1b[%p1%dS$<5>", 3)), "ESC[3S");
}

TEST(OutputCapabilities, RepeatIsUsedOnlyWhereTheCharacterComesFirst) {
  OutputCapabilities caps;
  for (const auto& [rep, usable] : std::vector<std::pair<std::string, bool>>{
           {"%p1%c\x1b[%p2%{1}%-%db", true},
           {"\x1b[%p2%d;%p1%db", false},   // the character inside the sequence
           {"%p1%c%p1%c\x1b[%p2%db", false},  // the rest holds it again
           {"", false}}) {
    caps.repeatCharacter = rep;
    EXPECT_EQ(caps.repeatsAfterCharacter(), usable) << shownSequence(rep);
  }
}

// What every way out sends to make the whole screen the region again: fixed
// bytes, since the crash handler cannot fill in the window's height.
TEST(OutputCapabilities, TheWholeScreenRegionIsTheVtFormWithoutParameters) {
  const auto withRegion = [](const char* csr) {
    OutputCapabilities caps;
    caps.changeScrollRegion = csr;
    return caps;
  };
  const std::vector<std::pair<OutputCapabilities, std::string>> cases = {
      {xtermStrings(), "\x1b[r"},
      {withRegion("\x1b[%i%p1%d;%p2%dr$<2>"), "\x1b[r"},
      {withRegion(""), ""},
      {withRegion("\x1b[%p1%d;%p2%dr"), ""},  // rows from 0: not the VT form
      {withRegion("\x1b%p1%c%p2%c"), ""},
  };
  for (const auto& [caps, reset] : cases)
    EXPECT_EQ(shownSequence(caps.wholeScreenRegion()), shownSequence(reset))
        << shownSequence(caps.changeScrollRegion);
  std::string missing;
  for (const char* name : {"xterm-256color", "tmux-256color", "screen-256color", "linux", "vt100",
                           "dumb"}) {
    if (!DescriptionReader(name).loaded()) {
      missing += std::string(" ") + name;
      continue;
    }
    EXPECT_EQ(outputCapabilitiesFor(name).wholeScreenRegion(),
              std::string(name) == "dumb" ? "" : "\x1b[r")
        << name;
  }
  if (!missing.empty()) GTEST_SKIP() << "no terminal description for" << missing;
}

// Every row different: its number in the first columns, then a run of one
// letter, in a colour of its own.
VideoMemory numberedRows() {
  VideoMemory video;
  for (int row = 1; row <= kRows; ++row) {
    const std::string text = "Row " + std::to_string(row) + " ";
    for (int column = 1; column <= kColumns; ++column) {
      const auto i = static_cast<size_t>(column - 1);
      const char ch = i < text.size() ? text[i] : static_cast<char>('a' + row % 26);
      video.setCell(row, column, static_cast<uint8_t>(ch), static_cast<uint8_t>(0x10 + row % 7));
    }
  }
  return video;
}

// The terminal's window, and where the screen stands in it.
struct Window {
  int rows = kRows, columns = kColumns;
  Alignment alignment = Alignment::Centred;
  // Where the hidden cursor rests (none: 0), which places the view of a
  // window smaller than the screen.
  int restRow = 0, restColumn = 0;
};

struct MoveCase {
  const char* what;
  OutputCapabilities caps;
  int top, bottom, shift;
  Window window;
  std::string scroll;  // how the frame starts
};

TEST(ScreenEncoder, MovedRowsGoAsTheDescriptionScrollsThem) {
  const std::vector<MoveCase> cases = {
      {"up by one: the region, a line feed at its foot, the whole screen again", xtermStrings(),
       5, 20, 1, {}, "\x1b[5;20r\x1b[20H\n\x1b[1;25r"},
      {"down by two: one reverse scroll of two lines", xtermStrings(), 5, 20, -2, {},
       "\x1b[5;20r\x1b[5H\x1b[2T\x1b[1;25r"},
      {"up by three: three line feeds are shorter than one scroll of three", xtermStrings(), 3,
       24, 3, {}, "\x1b[3;24r\x1b[24H\n\n\n\x1b[1;25r"},
      {"up by four: deleting four lines at the top is shorter than scrolling at the foot",
       xtermStrings(), 3, 24, 4, {}, "\x1b[3;24r\x1b[3H\x1b[4M\x1b[1;25r"},
      {"the whole screen needs no region", xtermStrings(), 1, 25, 1, {}, "\x1b[25H\n"},
      {"a taller window gets all its rows back", xtermStrings(), 5, 20, 1,
       {40, kColumns, Alignment::TopLeft}, "\x1b[5;20r\x1b[20H\n\x1b[1;40r"},
      {"the screen centred lower: the region at its rows", xtermStrings(), 5, 20, 1,
       {40, kColumns}, "\x1b[12;27r\x1b[27H\n\x1b[1;40r"},
      {"the whole screen in a taller window is a region", xtermStrings(), 1, 25, 1, {40, kColumns},
       "\x1b[8;32r\x1b[32H\n\x1b[1;40r"},
      // The last cell drawn left a blue background, in which the scroll
      // would erase the rows it brings in beside the screen. (Its red on
      // blue went as white; red on black goes as light red, to be read.)
      {"a wider window: black first", xtermStrings(), 5, 20, 1, {40, 120},
       "\x1b[91;40m\x1b[12;27r\x1b[27H\n\x1b[1;40r"},
      {"top-left in a wider window: black first", xtermStrings(), 5, 20, -2,
       {25, 120, Alignment::TopLeft}, "\x1b[91;40m\x1b[5;20r\x1b[5H\x1b[2T\x1b[1;25r"},
      {"a window one row short: its rows are the whole region", xtermStrings(), 1, 25, 1,
       {kRows - 1, kColumns}, "\x1b[24H\n"},
      {"a window one row short gets its own rows back", xtermStrings(), 5, 20, 1,
       {kRows - 1, kColumns}, "\x1b[5;20r\x1b[20H\n\x1b[1;24r"},
      {"single scrolls only", regionWith("\n", "\x1bM", false), 5, 20, -2, {},
       "\x1b[5;20r\x1b[5H\x1bM\x1bM\x1b[1;25r"},
      {"single line deletions only", regionWith("\x1b[M", "\x1b[L", true), 5, 20, 2, {},
       "\x1b[5;20r\x1b[5H\x1b[M\x1b[M\x1b[1;25r"},
      {"single line insertions only", regionWith("\x1b[M", "\x1b[L", true), 5, 20, -1, {},
       "\x1b[5;20r\x1b[5H\x1b[L\x1b[1;25r"},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScreenEncoder encoder(ColourMode::Ansi16, c.caps);
    encoder.setWindow(c.window.rows, c.window.columns, c.window.alignment);
    ModelTerminal terminal(true, c.window.rows, c.window.columns);
    const VideoMemory before = numberedRows();
    terminal.feed(encoder.encode(before, hiddenCursor()));
    const VideoMemory after = shifted(before, c.top, c.bottom, c.shift);
    const std::string bytes = encoder.encode(after, hiddenCursor());
    EXPECT_EQ(shownSequence(bytes.substr(0, c.scroll.size())), shownSequence(c.scroll))
        << shownSequence(bytes);
    terminal.feed(bytes);
    EXPECT_EQ(terminal.fault(), "");
    EXPECT_EQ(firstDifference(terminal, after, {}, encoder.origin(), ColourMode::Ansi16), "");
    EXPECT_EQ(firstDifferenceBeside(terminal, encoder.origin(), false), "");
    EXPECT_TRUE(terminal.wholeScreenScrolls());
    EXPECT_GT(terminal.scrolls(), 0);
  }
}

// A scroll brings rows in across the window's width; without bce they
// come in the default background, which beside the screen is not the
// black it must show. A window wider than the screen is then never
// scrolled; one as wide as the screen still is.
TEST(ScreenEncoder, WithoutBceAWindowWiderThanTheScreenIsNeverScrolled) {
  OutputCapabilities caps = xtermStrings();
  caps.backgroundColourErase = false;
  for (const Window window : {Window{40, 120}, Window{kRows, 81, Alignment::TopLeft},
                              Window{40, kColumns}, Window{}}) {
    SCOPED_TRACE(testing::Message() << window.rows << " x " << window.columns);
    ScreenEncoder encoder(ColourMode::Ansi16, caps);
    encoder.setWindow(window.rows, window.columns, window.alignment);
    ModelTerminal terminal(true, window.rows, window.columns);
    terminal.withoutBackgroundColourErase();
    const VideoMemory before = numberedRows();
    terminal.feed(encoder.encode(before, hiddenCursor()));
    const VideoMemory after = shifted(before, 5, 20, 1);
    terminal.feed(encoder.encode(after, hiddenCursor()));
    EXPECT_EQ(terminal.fault(), "");
    EXPECT_EQ(firstDifference(terminal, after, {}, encoder.origin(), ColourMode::Ansi16), "");
    EXPECT_EQ(firstDifferenceBeside(terminal, encoder.origin(), false), "");
    EXPECT_EQ(terminal.scrolls() > 0, window.columns == kColumns);
  }
}

TEST(ScreenEncoder, WithoutAScrollRegionMovedRowsAreWrittenOut) {
  OutputCapabilities caps = xtermStrings();
  caps.changeScrollRegion.clear();
  ScreenEncoder encoder(ColourMode::Ansi16, caps);
  const VideoMemory before = numberedRows();
  ModelTerminal terminal;
  terminal.feed(encoder.encode(before, hiddenCursor()));
  const VideoMemory after = shifted(before, 5, 20, 1);
  terminal.feed(encoder.encode(after, hiddenCursor()));
  EXPECT_EQ(terminal.scrolls(), 0);
  EXPECT_EQ(firstDifference(terminal, after, {}, {}, ColourMode::Ansi16), "");
}

// The help viewer's screen: the backdrop's frame and shading, the window
// with its divider and position indicator, the shadow on its left and
// below, and fifteen lines of text from `first` on.
VideoMemory helpScreen(int first) {
  VideoMemory video;
  for (int row = 1; row <= kRows; ++row)
    for (int column = 1; column <= kColumns; ++column) {
      const bool side = column == 1 || column == kColumns;
      const bool edge = side || row == 1 || row == kRows;
      video.setCell(row, column, side ? 186 : edge ? 205 : 178, edge ? 0x70 : 0x07);
    }
  for (int row = 3; row <= 19; ++row)
    for (int column = 4; column <= 77; ++column) {
      const bool frame = row == 3 || row == 19 || column == 4 || column == 75 || column == 77;
      video.setCell(row, column, frame ? 186 : ' ', 0x30);
    }
  for (int row = 4; row <= 20; ++row) video.setCell(row, 3, 178, 0x08);
  for (int column = 4; column <= 76; ++column) video.setCell(20, column, 178, 0x08);
  static const char* const words[] = {"the", "menu", "speaks", "of", "drive", "letters",
                                      "as", "on", "a", "PC;", "each", "names", "folder."};
  for (int i = 0; i < 15; ++i) {
    std::string text;
    for (unsigned w = static_cast<unsigned>(first + i); text.size() < 60; w = w * 7 + 3)
      text += std::string(words[w % 13]) + " ";
    for (size_t k = 0; k < text.size() && k < 70; ++k)
      video.setCell(4 + i, 5 + static_cast<int>(k), static_cast<uint8_t>(text[k]), 0x30);
  }
  video.setCell(4 + first / 12, 76, 18, 0x30);  // moves a row every twelve lines
  return video;
}

TEST(ScreenEncoder, OneLineOfHelpScrollsInAFewBytes) {
  for (const auto& [name, caps] : std::vector<std::pair<const char*, OutputCapabilities>>{
           {"xterm", xtermStrings()}, {"no moves", withoutMoves(xtermStrings())}}) {
    SCOPED_TRACE(name);
    ScreenEncoder encoder(ColourMode::Palette256, caps);
    ModelTerminal terminal;
    terminal.feed(encoder.encode(helpScreen(16), hiddenCursor()));
    const std::string down = encoder.encode(helpScreen(17), hiddenCursor());
    const std::string up = encoder.encode(helpScreen(16), hiddenCursor());
    const std::string page = encoder.encode(helpScreen(31), hiddenCursor());
    for (const std::string* bytes : {&down, &up, &page}) terminal.feed(*bytes);
    EXPECT_EQ(terminal.fault(), "");
    EXPECT_EQ(firstDifference(terminal, helpScreen(31), {}), "");
    if (caps.movesRows()) {
      EXPECT_LE(down.size(), 200u) << shownSequence(down);
      EXPECT_LE(up.size(), 200u) << shownSequence(up);
    } else {
      EXPECT_GT(down.size(), 800u);
    }
  }
}

struct RepeatCase {
  const char* what;
  OutputCapabilities caps;
  CharacterSet set;
  std::string cells;  // code page 437 bytes drawn from row 2, column 1
  uint8_t attr;
  std::string expected;  // after the move to row 2
};

TEST(ScreenEncoder, RunsOfOneCellGoAsTheCharacterAndItsRepeatWhereShorter) {
  OutputCapabilities asciiOnly = xtermStrings();
  asciiOnly.repeatsMultibyteCharacters = false;
  OutputCapabilities noRepeat = xtermStrings();
  noRepeat.repeatCharacter.clear();
  const CharacterSet lineDrawing =
      characterSetFor(TextEncoding::Ascii, "xterm-256color", "", "\x1b(0", "\x1b(B");
  const std::vector<RepeatCase> cases = {
      {"a shaded row", xtermStrings(), {}, std::string(78, '\xB2'), 0x07, "\xE2\x96\x93\x1b[77b"},
      {"three shades are shorter repeated", xtermStrings(), {}, "\xB2\xB2\xB2", 0x07,
       "\xE2\x96\x93\x1b[2b"},
      {"two are not", xtermStrings(), {}, "\xB2\xB2", 0x07, "\xE2\x96\x93\xE2\x96\x93"},
      {"six letters are", xtermStrings(), {}, "======", 0x07, "=\x1b[5b"},
      {"five are not", xtermStrings(), {}, "=====", 0x07, "====="},
      {"ten blanks keep their erase", xtermStrings(), {}, std::string(10, ' '), 0x17,
       "\x1b[44m\x1b[10X"},
      {"fewer blanks are repeated", xtermStrings(), {}, std::string(8, ' ') + "x", 0x17,
       "\x1b[44m \x1b[7bx"},
      {"a run of other colours is a run of its own", xtermStrings(), {},
       "\xCD\xCD\xCD\xCD", 0x1F, "\x1b[97;44m\xE2\x95\x90\x1b[3b"},
      {"where the terminal repeats only ASCII", asciiOnly, {}, "\xB2\xB2\xB2======", 0x07,
       "\xE2\x96\x93\xE2\x96\x93\xE2\x96\x93=\x1b[5b"},
      {"the line-drawing set", xtermStrings(), lineDrawing, std::string(20, '\xC4'), 0x07,
       "\x1b(0q\x1b[19b\x1b(B"},
      {"no rep, no repeats", noRepeat, {}, "========", 0x07, "========"},
  };
  for (const RepeatCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScreenEncoder encoder(ColourMode::Ansi16, c.caps, c.set);
    VideoMemory video;
    encoder.encode(video, hiddenCursor());
    for (size_t i = 0; i < c.cells.size(); ++i)
      video.setCell(2, 1 + static_cast<int>(i), static_cast<uint8_t>(c.cells[i]), c.attr);
    EXPECT_EQ(shownSequence(encoder.encode(video, hiddenCursor())),
              shownSequence("\x1b[2H" + c.expected));
  }
}

TEST(ScreenEncoder, ARepeatEndsAtTheLastChangedCell) {
  ScreenEncoder encoder(ColourMode::Ansi16, xtermStrings());
  VideoMemory video;
  for (int column = 1; column <= 40; ++column) video.setCell(2, column, 178, 0x07);
  encoder.encode(video, hiddenCursor());
  for (int column = 1; column <= 40; ++column) video.setCell(2, column, 178, 0x0F);
  for (int column = 11; column <= 40; ++column) video.setCell(2, column, 178, 0x07);
  EXPECT_EQ(shownSequence(encoder.encode(video, hiddenCursor())),
            shownSequence("\x1b[2H\x1b[97m\xE2\x96\x93\x1b[9b"));
}

// A random screen of runs: letters, shades, frame lines and blanks, in a
// few colours, so that it holds runs to repeat and to erase.
void randomRow(VideoMemory& video, int row, std::mt19937& random) {
  static const uint8_t glyphs[] = {'a', 'Q', '=', ' ', ' ', 178, 205, 186, 0, 255, 196};
  static const uint8_t attrs[] = {0x07, 0x17, 0x70, 0x1E, 0x30, 0x08, 0x8F};
  for (int column = 1; column <= kColumns;) {
    const uint8_t ch = glyphs[random() % sizeof glyphs];
    const uint8_t attr = attrs[random() % sizeof attrs];
    for (int length = 1 + static_cast<int>(random() % 24); length > 0 && column <= kColumns; --length)
      video.setCell(row, column++, ch, attr);
  }
}

// Random frames, most of them a random span of rows shifted by a random
// count with new rows brought in, some with cells changed besides; each is
// replayed in a model of the window and must leave it showing the screen at
// its place, blank black cells beside it, the whole window as the scroll
// region and no fault. Returns the scrolls the model saw.
int replayRandomShifts(const Description& d, ColourMode mode, const CharacterSet& set,
                       unsigned seed, Window window = {}) {
  std::mt19937 random(seed);
  ScreenEncoder encoder(mode, d.caps, set);
  encoder.setWindow(window.rows, window.columns, window.alignment);
  ModelTerminal terminal(d.caps.repeatsMultibyteCharacters, window.rows, window.columns);
  if (!d.caps.backgroundColourErase) terminal.withoutBackgroundColourErase();
  CursorState cursor = hiddenCursor();
  cursor.restRow = window.restRow;
  cursor.restColumn = window.restColumn;
  VideoMemory video;
  for (int row = 1; row <= kRows; ++row) randomRow(video, row, random);
  for (int frame = 0; frame < 80; ++frame) {
    const int top = 1 + static_cast<int>(random() % (kRows - 1));
    const int bottom = top + 1 + static_cast<int>(random() % static_cast<unsigned>(kRows - top));
    const int count = 1 + static_cast<int>(random() % static_cast<unsigned>(bottom - top));
    const int shift = random() % 2 == 0 ? count : -count;
    if (frame % 5 != 4) {
      video = shifted(video, top, bottom, shift);
      const int brought = shift > 0 ? bottom - count + 1 : top;
      for (int row = brought; row < brought + count; ++row)
        if (random() % 2 == 0) randomRow(video, row, random);
    }
    if (frame % 3 == 0) randomRow(video, 1 + static_cast<int>(random() % kRows), random);
    if (frame == 40) encoder.invalidate();
    const std::string bytes = encoder.encode(video, cursor);
    terminal.feed(bytes);
    const std::string difference = firstDifference(terminal, video, set, encoder.origin(), mode) +
                                   firstDifferenceBeside(terminal, encoder.origin(),
                                                         mode == ColourMode::Monochrome);
    EXPECT_EQ(terminal.fault(), "") << "frame " << frame;
    EXPECT_EQ(difference, "") << "frame " << frame << " after " << top << ".." << bottom
                              << " by " << shift;
    EXPECT_TRUE(terminal.wholeScreenScrolls()) << "frame " << frame;
    EXPECT_FALSE(terminal.lineDrawing_) << "frame " << frame;
    if (!difference.empty() || !terminal.fault().empty()) break;
  }
  return terminal.scrolls();
}

// One replay of random shifts: the colour mode, the description's own
// line-drawing set or UTF-8, and the window.
struct ShiftTrial {
  ColourMode mode;
  bool narrow;
  Window window;
};

// Each trial for each description the tests know: those that move rows
// must have scrolled more than `leastEach` times a trial, the others
// never. Without bce the rows a scroll brings in would leave the cells
// beside the screen in the default background: a window wider than the
// screen is never scrolled there (one narrower shows only screen cells).
void checkRandomShifts(const std::vector<ShiftTrial>& trials, unsigned seed, int leastEach) {
  std::string missing;
  for (const Description& d : knownDescriptions(missing)) {
    SCOPED_TRACE(d.name);
    int scrolls = 0, least = 0;
    for (const ShiftTrial& t : trials) {
      const int made =
          replayRandomShifts(d, t.mode, t.narrow ? d.narrow : CharacterSet{}, ++seed, t.window);
      const bool mayScroll =
          d.caps.movesRows() && (d.caps.backgroundColourErase || t.window.columns <= kColumns);
      if (!mayScroll) {
        EXPECT_EQ(made, 0) << t.window.rows << " x " << t.window.columns;
        continue;
      }
      scrolls += made;
      least += leastEach;
    }
    if (least > 0) {
      EXPECT_GT(scrolls, least);
    }
  }
  if (!missing.empty()) GTEST_SKIP() << "no terminal description for" << missing;
}

TEST(ScreenEncoder, RandomShiftsReplayExactlyForEveryKnownDescription) {
  checkRandomShifts({{ColourMode::Palette256, false, {}}, {ColourMode::Ansi16, true, {}}}, 14, 20);
}

// The same in a window one row short, where the scrolls span the rows it
// shows and the screen's last row is never drawn.
TEST(ScreenEncoder, RandomShiftsReplayExactlyInAWindowOneRowShort) {
  checkRandomShifts({{ColourMode::Palette256, false, {kRows - 1, kColumns}},
                     {ColourMode::Ansi16, true, {kRows - 1, kColumns}},
                     {ColourMode::Direct, false, {kRows - 1, 100}}},
                    240, 14);
}

// The same in windows smaller than the screen, each showing a view of it,
// at the corner or moved to a cell: the scrolls span the view's rows.
TEST(ScreenEncoder, RandomShiftsReplayExactlyInTheViewOfASmallerWindow) {
  checkRandomShifts({{ColourMode::Palette256, false, {23, kColumns}},
                     {ColourMode::Direct, false, {15, 60, Alignment::Centred, 20, 70}},
                     {ColourMode::Ansi16, true, {12, 40, Alignment::Centred, 12, 41}},
                     {ColourMode::Palette256, false, {20, 100, Alignment::Centred, 22, 5}},
                     {ColourMode::Ansi16, false, {30, 60, Alignment::Centred, 5, 70}}},
                    330, 8);
}

// The same in windows larger than the screen: centred (rows and columns
// beside it), lower only, and in the corner of a wider one. Rows a scroll
// brings in span the window's width, so that beside the screen they must
// come in black.
TEST(ScreenEncoder, RandomShiftsReplayExactlyInLargerWindows) {
  checkRandomShifts({{ColourMode::Palette256, false, {40, 120}},
                     {ColourMode::Direct, false, {31, 101}},
                     {ColourMode::Ansi16, true, {40, kColumns}},
                     {ColourMode::Ansi16, false, {kRows, 100, Alignment::TopLeft}}},
                    120, 20);
}

}  // namespace
}  // namespace platform
