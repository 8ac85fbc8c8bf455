// Moved rows as terminal scrolls: the encoder tries the promising moves on
// a copy of itself and keeps the one whose bytes, scroll and remaining
// cells together, are fewest, as long as that beats writing the cells.
// A scroll sets the region (csr), scrolls it with the description's own
// forward or reverse scroll or line deletion or insertion, and sets the
// whole terminal as the region again, all in the same frame.
#include <algorithm>
#include <cstdlib>

#include "platform/encoder/encoder.h"
#include "platform/terminfo/terminfo_description.h"

namespace platform {
namespace {

// One frame rarely needs more than a couple of moves; each round costs a
// few trial diffs.
constexpr int kMostMovesAFrame = 2;
constexpr size_t kMovesTried = 3;

// The scroll by count lines in one sequence or as count single ones,
// whichever is shorter; empty where the description has neither.
std::string shorterScroll(const std::string& single, const std::string& counted, int count) {
  std::string best = withParameters(counted, count);
  if (!single.empty()) {
    std::string repeated;
    const std::string one = withParameters(single, 0);
    for (int i = 0; i < count; ++i) repeated += one;
    if (best.empty() || repeated.size() < best.size()) best = repeated;
  }
  return best;
}

}  // namespace

const std::string& ScreenEncoder::Fixed::sequence(Counted kind, int count) const {
  const auto n = static_cast<size_t>(std::clamp(count, 0, kind == kRepeat ? kColumns : kRows - 1));
  std::string& filled = kind == kRepeat ? repeats_[n] : scrolls_[kind - 1][n];
  if (filled_[kind][n]) return filled;
  filled_[kind].set(n);
  switch (kind) {
    case kRepeat: filled = repeats ? caps.repeatAfterCharacter(count) : ""; break;
    case kScrollUp: filled = shorterScroll(caps.scrollForward, caps.scrollForwardLines, count); break;
    case kScrollDown: filled = shorterScroll(caps.scrollReverse, caps.scrollReverseLines, count); break;
    case kDeleteLines: filled = shorterScroll(caps.deleteLine, caps.deleteLines, count); break;
    default: filled = shorterScroll(caps.insertLine, caps.insertLines, count); break;
  }
  return filled;
}

void ScreenEncoder::appendRowMoves(std::string& out, const uint8_t* cells) {
  if (!fixed_->caps.movesRows()) return;
  for (int round = 0; round < kMostMovesAFrame; ++round) {
    const std::vector<RowMove> moves =
        candidateRowMoves(shown_, known_, cells, shownRows_, kMovesTried);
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
// the screen's where it stands to the right).
bool ScreenEncoder::appendRowMove(std::string& out, RowMove move) {
  const int count = std::abs(move.shift);
  const bool up = move.shift > 0;
  const std::string& scroll = fixed_->sequence(up ? kScrollUp : kScrollDown, count);
  const std::string& lines = fixed_->sequence(up ? kDeleteLines : kInsertLines, count);
  if (scroll.empty() && lines.empty()) return false;
  appendEraseBackground(out);
  const bool whole = move.top == 1 && move.bottom == shownRows_ && windowRows_ == shownRows_;
  if (!whole) out += scrollRegion(move.top, move.bottom);
  // Setting the region leaves the cursor where the terminal likes.
  termRow_ = termColumn_ = 0;
  const int scrollRow = up ? move.bottom : move.top;
  const int rowStart = 1 - origin_.columns;
  const std::string byScroll = scroll.empty() ? "" : cursorTo(scrollRow, rowStart) + scroll;
  const std::string byLines = lines.empty() ? "" : cursorTo(move.top, rowStart) + lines;
  out += byLines.empty() || (!byScroll.empty() && byScroll.size() <= byLines.size()) ? byScroll
                                                                                     : byLines;
  if (!whole) out += windowRegion();
  termRow_ = termColumn_ = 0;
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
  if (mode_ == ColourMode::Monochrome) {
    appendAttribute(out, 0x07);  // every monochrome attribute off, as after the clear
    return;
  }
  const int foreground = termAttr_ < 0 ? 7 : termAttr_ & 0x0F;
  appendAttribute(out, static_cast<uint8_t>(foreground));
}

// Rows from 1 as the screen counts them, at the screen's place in the
// window; csr counts from 0.
std::string ScreenEncoder::scrollRegion(int top, int bottom) const {
  return withParameters(fixed_->caps.changeScrollRegion, origin_.rows + top - 1,
                        origin_.rows + bottom - 1);
}

std::string ScreenEncoder::windowRegion() const {
  return withParameters(fixed_->caps.changeScrollRegion, 0, windowRows_ - 1);
}

}  // namespace platform
