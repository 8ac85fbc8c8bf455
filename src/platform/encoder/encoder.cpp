// The terminal output encoder: compares the text screen with what was last
// sent and writes only the differences, runs of one cell as an erase or a
// repeat where that is shorter, and the cursor at the end. The terminal
// writer makes every byte: the moves, the attributes, the glyphs.
#include "platform/encoder/encoder.h"

#include <optional>
#include <string>
#include <utility>

#include "platform/cp437/cp437.h"

namespace platform {
namespace {

// Below this many bytes of cell output the cursor stays visible while
// drawing: hiding and showing it would cost more than the flicker is worth.
constexpr size_t kHideCursorAbove = 256;

}  // namespace

ScreenEncoder::ScreenEncoder(ColourMode mode, OutputCapabilities capabilities,
                             CharacterSet charset)
    : writer_(mode, std::move(capabilities), std::move(charset)) {}

void ScreenEncoder::setWindow(int rows, int columns, Alignment alignment) {
  const ScreenView view = viewSizedFor(rows, columns, view_);
  const bool sameWindow = rows == windowRows_ && columns == windowColumns_;
  windowRows_ = rows;
  windowColumns_ = columns;
  alignment_ = alignment;
  if (sameWindow && view == view_ && originFor(rows, columns, alignment, view) == origin()) return;
  placeView(view);
}

void ScreenEncoder::placeView(const ScreenView& view) {
  view_ = view;
  writer_.setOrigin(originFor(windowRows_, windowColumns_, alignment_, view));
  writer_.setView(view);
  invalidate();
}

// A frame that ends with the cursor where it starts (a clock's tick, the
// cursor resting elsewhere) is also tried with the cursor saved before its
// first move and restored at its end, where the description has both; the
// fewer bytes win, the plain moves a tie.
std::string ScreenEncoder::encode(const VideoMemory& video, const CursorState& cursor) {
  // The view follows the attention; where it moves, it is drawn anew.
  if (const ScreenView held = viewHolding(view_, cursor); held != view_) placeView(held);
  std::string cells;
  if (!valid_) {
    const bool beside = windowRows_ > kRows || windowColumns_ > kColumns;
    cells = writer_.clearTerminal(beside);
    if (beside && !writer_.capabilities().backgroundColourErase)
      cells += writer_.blanksBeside(windowRows_, windowColumns_);
    writer_.forgetModes();
    known_ = {};
  } else {
    appendRowMoves(cells, video.cells());
  }
  // Neither a clear nor a scroll: the cursor is still where it was.
  std::optional<ScreenEncoder> saving;
  if (cells.empty() && writer_.mayReturnByRestore(cursor)) {
    saving = *this;
    saving->writer_.saveBeforeFirstMove();
  }
  std::string out = cellsAndCursor(std::move(cells), video, cursor);
  if (saving) {
    std::string restoring = saving->cellsAndCursor({}, video, cursor);
    if (restoring.size() < out.size()) {
      *this = std::move(*saving);
      return restoring;
    }
  }
  return out;
}

std::string ScreenEncoder::cellsAndCursor(std::string cells, const VideoMemory& video,
                                          const CursorState& cursor) {
  appendChangedCells(cells, video.cells());
  // Each frame ends outside the line-drawing set, so that whatever else
  // is written to the terminal reads as text.
  writer_.leaveLineDrawing(cells);
  valid_ = true;

  std::string out;
  if (cells.size() > kHideCursorAbove) out = writer_.hideCursor();
  out += cells;
  writer_.appendCursor(out, cursor);
  return out;
}

// Ten blanks or more cost more than one erase of that many cells.
void ScreenEncoder::appendErase(std::string& out, const uint8_t* cells, int row, int column,
                                int run) {
  const auto at = static_cast<size_t>(VideoMemory::cellOffset(row, column));
  writer_.moveTo(out, row, column);
  writer_.appendAttribute(out, writer_.shownAttribute(cells[at], cells[at + 1], -1));
  writer_.appendErase(out, run);
  markShown(cells, row, column, run);
}

bool ScreenEncoder::cheaperToRewrite(const uint8_t* cells, int row, int column) const {
  const int from = writer_.column();
  if (writer_.row() != row || from == 0 || from >= column) return false;
  if (column - from > 8) return false;
  size_t bytes = 0;
  for (int gap = from; gap < column; ++gap) {
    const auto g = static_cast<size_t>(VideoMemory::cellOffset(row, gap));
    if (cells[g + 1] != writer_.attribute()) return false;
    const size_t glyphBytes = writer_.plainGlyphBytes(cells[g]);
    if (glyphBytes == 0) return false;
    bytes += glyphBytes;
  }
  return bytes < writer_.cursorTo(row, column).size();
}

// Blanks of one background from (row, column) on; 0 where the terminal
// cannot erase them in one go.
int ScreenEncoder::blankRun(const uint8_t* cells, int row, int column) const {
  if (writer_.mode() == ColourMode::Monochrome || !writer_.capabilities().erasesRuns()) return 0;
  const auto at = static_cast<size_t>(VideoMemory::cellOffset(row, column));
  int run = 0;
  for (int c = column; c <= view_.right(); ++c, ++run) {
    const auto k = static_cast<size_t>(VideoMemory::cellOffset(row, c));
    if (cp437ToUnicode(cells[k]) != U' ' || (cells[k + 1] & 0x70) != (cells[at + 1] & 0x70)) break;
  }
  return run;
}

// The run is of cells equal to this one, up to the last that changed. A
// glyph of several bytes is repeated only where the terminal repeats such.
int ScreenEncoder::repeatRun(const uint8_t* cells, int row, int column) const {
  if (!writer_.repeats()) return 0;
  const auto at = static_cast<size_t>(VideoMemory::cellOffset(row, column));
  const size_t glyphBytes = writer_.glyphBytes(cells[at]);
  if (glyphBytes > 1 && !writer_.capabilities().repeatsMultibyteCharacters) return 0;
  int end = column;
  for (int c = column + 1; c <= view_.right(); ++c) {
    const auto k = static_cast<size_t>(VideoMemory::cellOffset(row, c));
    if (cells[k] != cells[at] || cells[k + 1] != cells[at + 1]) break;
    if (!alreadyShown(cells, row, c)) end = c;
  }
  const int run = end - column + 1;
  // No repeat sequence is shorter than three bytes.
  if (glyphBytes * static_cast<size_t>(run - 1) <= 3) return 0;
  const size_t repeatBytes = writer_.sequence(kRepeat, run).size();
  return repeatBytes > 0 && repeatBytes < glyphBytes * static_cast<size_t>(run - 1) ? run : 0;
}

void ScreenEncoder::appendRepeat(std::string& out, const uint8_t* cells, int row, int column,
                                 int run) {
  const auto at = static_cast<size_t>(VideoMemory::cellOffset(row, column));
  writer_.appendCell(out, row, column, cells[at], cells[at + 1], cells[at + 1]);
  writer_.appendRepeat(out, column, run);
  markShown(cells, row, column, run);
}

}  // namespace platform
