// The probe of the terminal's claims that follows the first frame: which
// queries each description gets, that a terminal doing as described ends
// each query with its cursor where the query expects and shows exactly the
// screen again after the next frame, and what the encoder sends once told
// to draw without repeats or in the line-drawing set.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/encoder/encoder.h"
#include "support/model_terminal.h"
#include "support/shown_bytes.h"
#include "support/terminal_descriptions.h"

namespace platform {
namespace {

using test_support::firstDifference;
using test_support::ModelTerminal;
using test_support::shownSequence;

constexpr std::string_view kQuery = kVtCursorPositionQuery;

CursorState restingCursor() {
  CursorState cursor;
  cursor.visible = false;
  cursor.restRow = 6;
  cursor.restColumn = 11;
  return cursor;
}

// A frame and shading as the menu's backdrop has them, a window of blanks
// and an item in it.
VideoMemory menuScreen() {
  VideoMemory video;
  for (int row = 1; row <= kRows; ++row)
    for (int column = 1; column <= kColumns; ++column) {
      const bool edge = row == 1 || row == kRows || column == 1 || column == kColumns;
      video.setCell(row, column, edge ? 205 : 178, edge ? 0x70 : 0x07);
    }
  for (int row = 5; row < 15; ++row)
    for (int column = 10; column < 30; ++column) video.setCell(row, column, ' ', 0x17);
  const std::string item = "Programs Menu";
  for (size_t i = 0; i < item.size(); ++i)
    video.setCell(6, 11 + static_cast<int>(i), static_cast<uint8_t>(item[i]), 0x70);
  return video;
}

// No two neighbours alike: no run for the probe to draw over unseen.
VideoMemory checkerScreen() {
  VideoMemory video;
  for (int row = 1; row <= kRows; ++row)
    for (int column = 1; column <= kColumns; ++column)
      video.setCell(row, column, (row + column) % 2 != 0 ? 'x' : 205,
                    static_cast<uint8_t>(0x10 + column % 7));
  return video;
}

// Where a terminal that does as described has its cursor after a query.
std::pair<int, int> truthfulAnswer(const ProbeQuery& query) {
  switch (query.ask) {
    case ProbeAsk::BoxWidth: return {query.row, query.column + 1};
    case ProbeAsk::BoxRepeat: return {query.row, query.column + 3};
    default: return {query.row, query.column + 2};
  }
}

// Whether the bytes hold a repeat, ESC [ n b.
bool hasRepeat(const std::string& bytes) {
  for (size_t at = bytes.find("\x1b["); at != std::string::npos; at = bytes.find("\x1b[", at + 1)) {
    size_t end = at + 2;
    while (end < bytes.size() && bytes[end] >= '0' && bytes[end] <= '9') ++end;
    if (end > at + 2 && end < bytes.size() && bytes[end] == 'b') return true;
  }
  return false;
}

std::vector<ProbeAsk> asksOf(const std::vector<ProbeQuery>& queries) {
  std::vector<ProbeAsk> asks;
  for (const ProbeQuery& query : queries) asks.push_back(query.ask);
  return asks;
}

struct ProbeCase {
  const char* name;
  OutputCapabilities caps;
  CharacterSet charset;
  std::vector<ProbeAsk> asks;
};

std::vector<ProbeCase> probeCases() {
  const OutputCapabilities xterm = test_support::xtermStrings();
  OutputCapabilities insideTmux = xterm;
  insideTmux.repeatsMultibyteCharacters = false;
  OutputCapabilities noRepeat = xterm;
  noRepeat.repeatCharacter.clear();
  OutputCapabilities noQuery = xterm;
  noQuery.cursorPositionQuery.clear();
  const CharacterSet narrow =
      characterSetFor(TextEncoding::Ascii, "xterm", "", "\x1b(0", "\x1b(B");
  using enum ProbeAsk;
  return {
      {"xterm", xterm, {}, {BoxWidth, BoxRepeat, AsciiRepeat}},
      {"xterm's strings inside tmux", insideTmux, {}, {BoxWidth, AsciiRepeat}},
      {"no repeat", noRepeat, {}, {BoxWidth}},
      {"xterm outside UTF-8", xterm, narrow, {AsciiRepeat}},
      {"no repeat outside UTF-8", noRepeat, narrow, {}},
      {"no query of the cursor's place", noQuery, {}, {}},
  };
}

// The first frame, the probe and the frame after it, fed to a terminal
// that does as described; the probe's queries are checked against where
// its cursor stands at each.
void checkProbe(const ProbeCase& c, const VideoMemory& video, int rows, int columns) {
  SCOPED_TRACE(std::string(c.name) + " in " + std::to_string(columns) + " x " +
               std::to_string(rows));
  ScreenEncoder encoder(ColourMode::Palette256, c.caps, c.charset);
  encoder.setWindow(rows, columns, Alignment::Centred);
  ModelTerminal terminal(true, rows, columns);
  terminal.feed(encoder.encode(video, restingCursor()));
  std::vector<ProbeQuery> queries;
  const std::string probe = encoder.probe(queries);
  EXPECT_EQ(asksOf(queries), c.asks) << shownSequence(probe);
  EXPECT_EQ(probe.empty(), queries.empty());
  size_t from = 0;
  for (const ProbeQuery& query : queries) {
    const size_t at = probe.find(kQuery, from);
    ASSERT_NE(at, std::string::npos) << shownSequence(probe);
    terminal.feed(probe.substr(from, at - from));
    from = at + kQuery.size();
    EXPECT_GE(query.row, 2) << "an answer on row 1 could read as a key";
    EXPECT_EQ(std::make_pair(terminal.row_, terminal.column_), truthfulAnswer(query))
        << shownSequence(probe);
  }
  EXPECT_EQ(probe.find(kQuery, from), std::string::npos) << shownSequence(probe);
  terminal.feed(probe.substr(from));
  terminal.feed(encoder.encode(video, restingCursor()));
  EXPECT_EQ(terminal.fault(), "") << shownSequence(probe);
  EXPECT_EQ(firstDifference(terminal, video, c.charset, encoder.origin()), "");
  EXPECT_FALSE(terminal.lineDrawing_);
  EXPECT_EQ(std::make_pair(terminal.row_, terminal.column_),
            std::make_pair(encoder.origin().rows + 6, encoder.origin().columns + 11));
  EXPECT_FALSE(terminal.visible_);
}

TEST(ScreenProbe, EachDescriptionIsAskedWhatItsFramesRelyOnAndTheScreenStays) {
  for (const ProbeCase& c : probeCases())
    for (const VideoMemory& video : {menuScreen(), checkerScreen()})
      for (const auto& [rows, columns] : {std::pair{kRows, kColumns}, std::pair{40, 120}})
        checkProbe(c, video, rows, columns);
}

// Where the screen has runs of the glyphs the probe draws, a terminal that
// does as described is sent only the probe and a move of the cursor back.
TEST(ScreenProbe, ATruthfulTerminalPaysOnlyTheQueriesFewBytes) {
  ScreenEncoder encoder(ColourMode::Palette256, test_support::xtermStrings());
  const VideoMemory video = menuScreen();
  encoder.encode(video, restingCursor());
  std::vector<ProbeQuery> queries;
  const std::string probe = encoder.probe(queries);
  const std::string after = encoder.encode(video, restingCursor());
  EXPECT_LE(probe.size() + after.size(), 64u) << shownSequence(probe + after);
  EXPECT_EQ(shownSequence(after), shownSequence("\x1b[6;11H"));
}

// Told to draw without repeats, or in the line-drawing set, the encoder
// draws the next frame whole that way.
TEST(ScreenProbe, NewCapabilitiesDrawTheScreenWholeTheSafeWay) {
  const VideoMemory video = menuScreen();
  OutputCapabilities noRepeat = test_support::xtermStrings();
  noRepeat.repeatCharacter.clear();
  const CharacterSet narrow =
      characterSetFor(TextEncoding::Ascii, "xterm", "", "\x1b(0", "\x1b(B");
  for (const auto& [caps, charset] :
       {std::pair{noRepeat, CharacterSet{}}, std::pair{test_support::xtermStrings(), narrow}}) {
    ScreenEncoder encoder(ColourMode::Palette256, test_support::xtermStrings());
    encoder.setWindow(40, 120, Alignment::Centred);
    encoder.encode(video, restingCursor());
    encoder.setCapabilities(caps, charset);
    const std::string frame = encoder.encode(video, restingCursor());
    ModelTerminal terminal(true, 40, 120);
    terminal.feed(frame);
    EXPECT_EQ(terminal.fault(), "");
    EXPECT_EQ(firstDifference(terminal, video, charset, encoder.origin()), "");
    EXPECT_NE(frame.find("\x1b[2J"), std::string::npos);
    EXPECT_TRUE(hasRepeat(frame) != caps.repeatCharacter.empty());
    if (caps.repeatCharacter.empty()) {
      EXPECT_FALSE(hasRepeat(frame)) << shownSequence(frame);
    } else {
      EXPECT_TRUE(std::all_of(frame.begin(), frame.end(), [](char ch) { return (ch & 0x80) == 0; }));
    }
  }
}

}  // namespace
}  // namespace platform
