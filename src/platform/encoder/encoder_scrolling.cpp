// Moved rows as terminal scrolls: the encoder tries the promising moves on
// a copy of itself and keeps the one whose bytes, scroll and remaining
// cells together, are fewest, as long as that beats writing the cells.
// A scroll sets the region (csr), scrolls it with the description's own
// forward or reverse scroll or line deletion or insertion, and sets the
// whole terminal as the region again, all in the same frame.
#include <algorithm>
#include <cstdlib>

#include "platform/encoder/encoder.h"

namespace platform {
namespace {

// One frame rarely needs more than a couple of moves; each round costs a
// few trial diffs.
constexpr int kMostMovesAFrame = 2;
constexpr size_t kMovesTried = 3;

}  // namespace

// Without bce the rows a scroll brings in come in the terminal's default
// background across the window: beside the screen that is not the black
// they must show, so a window wider than the screen is never scrolled.
void ScreenEncoder::appendRowMoves(std::string& out, const uint8_t* cells) {
  if (!writer_.capabilities().movesRows()) return;
  if (!writer_.capabilities().backgroundColourErase && windowColumns_ > kColumns) return;
  for (int round = 0; round < kMostMovesAFrame; ++round) {
    const std::vector<RowMove> moves =
        candidateRowMoves(shown_, known_, cells, view_.top, view_.bottom(), kMovesTried);
    if (moves.empty()) return;
    size_t fewest = bytesAfterMove(cells, nullptr);
    const RowMove* best = nullptr;
    for (const RowMove& move : moves)
      if (const size_t bytes = bytesAfterMove(cells, &move); bytes < fewest) {
        fewest = bytes;
        best = &move;
      }
    if (best == nullptr || !appendRowMove(out, *best)) return;
  }
}

size_t ScreenEncoder::bytesAfterMove(const uint8_t* cells, const RowMove* move) const {
  ScreenEncoder trial = *this;
  std::string bytes;
  if (move != nullptr && !trial.appendRowMove(bytes, *move)) return SIZE_MAX;
  return bytes.size() + trial.rowOrderBytes(cells);
}

// Scrolling forward wants the cursor on the region's last row, reverse on
// its first, and deleting or inserting lines on its first (at the start of
// the row, as the descriptions assume: the window's first column, left of
// the screen's where it stands to the right, the view's first in a narrower
// window).
bool ScreenEncoder::appendRowMove(std::string& out, RowMove move) {
  const int count = std::abs(move.shift);
  const bool up = move.shift > 0;
  const std::string& scroll = writer_.sequence(up ? kScrollUp : kScrollDown, count);
  const std::string& lines = writer_.sequence(up ? kDeleteLines : kInsertLines, count);
  if (scroll.empty() && lines.empty()) return false;
  appendEraseBackground(out);
  const bool whole =
      move.top == view_.top && move.bottom == view_.bottom() && windowRows_ == view_.rows;
  const int above = writer_.origin().rows;
  if (!whole) out += writer_.scrollRegion(above + move.top, above + move.bottom);
  // Setting the region leaves the cursor where the terminal likes.
  writer_.forgetPlace();
  const int scrollRow = up ? move.bottom : move.top;
  const int rowStart = 1 - writer_.origin().columns;
  const std::string byScroll = scroll.empty() ? "" : writer_.cursorTo(scrollRow, rowStart) + scroll;
  const std::string byLines = lines.empty() ? "" : writer_.cursorTo(move.top, rowStart) + lines;
  out += byLines.empty() || (!byScroll.empty() && byScroll.size() <= byLines.size()) ? byScroll
                                                                                     : byLines;
  if (!whole) out += writer_.scrollRegion(1, windowRows_);
  writer_.forgetPlace();
  applyRowMove(shown_, known_, move);
  return true;
}

// Rows of the region span the window's width; the rows brought in are
// erased in the current background (where the terminal erases in the
// default one, so did the clear). Beside the screen that must stay the
// clear's black: the last cell written may have left another background.
// Within the screen's 80 columns those rows are unknown and drawn anew.
void ScreenEncoder::appendEraseBackground(std::string& out) {
  if (windowColumns_ <= kColumns) return;
  if (writer_.mode() == ColourMode::Monochrome) {
    writer_.appendAttribute(out, 0x07);  // every monochrome attribute off, as after the clear
    return;
  }
  const int current = writer_.attribute();
  const int foreground = current < 0 ? 7 : current & 0x0F;
  writer_.appendAttribute(out, static_cast<uint8_t>(foreground));
}

}  // namespace platform
