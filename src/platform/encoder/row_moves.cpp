// Finding moved rows: for every shift, each changed row of the new screen
// is compared with the row the shift would bring to its place, counting
// the cells that differ. The rows that gain span the region to scroll.
#include "platform/encoder/row_moves.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

// Fewer cells than this saved are not worth a scroll's twenty bytes.
constexpr int kLeastGain = 8;

const uint8_t* rowOf(const uint8_t* cells, int row) {
  return cells + static_cast<size_t>(row - 1) * kBytesPerRow;
}

// Cells of a wanted row that a shown row does not show (an unknown cell
// shows nothing), counted up to `most`.
int differingCells(const uint8_t* wanted, const ScreenCells& shown, const KnownCells& known,
                   int shownRow, int most = kColumns) {
  const uint8_t* have = rowOf(shown.data(), shownRow);
  const std::bitset<kColumns>& knownHere = known[static_cast<size_t>(shownRow - 1)];
  if (knownHere.all() && std::memcmp(wanted, have, kBytesPerRow) == 0) return 0;
  int count = 0;
  for (size_t column = 0; column < kColumns && count < most; ++column) {
    const size_t i = 2 * column;
    if (!knownHere[column] || wanted[i] != have[i] || wanted[i + 1] != have[i + 1]) ++count;
  }
  return count;
}

struct Candidate {
  RowMove move;
  int gain = 0;
};

// The rows that gain from one shift, and the region that spans them.
Candidate candidateFor(int shift, const ScreenCells& shown, const KnownCells& known,
                       const uint8_t* wanted, const std::array<int, kRows>& unmoved, int firstRow,
                       int lastRow) {
  Candidate c;
  int first = 0, last = 0;
  for (int row = std::max(firstRow, firstRow - shift); row <= std::min(lastRow, lastRow - shift);
       ++row) {
    const int now = unmoved[static_cast<size_t>(row - 1)];
    if (now == 0) continue;
    const int from = row + shift;
    const int moved = differingCells(rowOf(wanted, row), shown, known, from, now);
    if (moved >= now) continue;
    c.gain += now - moved;
    if (first == 0) first = row;
    last = row;
  }
  if (first == 0) return c;
  c.move = shift > 0 ? RowMove{first, last + shift, shift} : RowMove{first + shift, last, shift};
  return c;
}

}  // namespace

std::vector<RowMove> candidateRowMoves(const ScreenCells& shown, const KnownCells& known,
                                       const uint8_t* wanted, int firstRow, int lastRow,
                                       size_t most) {
  std::array<int, kRows> unmoved{};
  bool anyChanged = false;
  for (int row = firstRow; row <= lastRow; ++row) {
    const auto i = static_cast<size_t>(row - 1);
    unmoved[i] = differingCells(rowOf(wanted, row), shown, known, row);
    anyChanged = anyChanged || unmoved[i] > 0;
  }
  std::vector<Candidate> found;
  if (!anyChanged) return {};
  const int rows = lastRow - firstRow + 1;
  for (int shift = 1 - rows; shift < rows; ++shift) {
    if (shift == 0) continue;
    const Candidate c = candidateFor(shift, shown, known, wanted, unmoved, firstRow, lastRow);
    if (c.gain >= kLeastGain) found.push_back(c);
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const Candidate& a, const Candidate& b) { return a.gain > b.gain; });
  std::vector<RowMove> moves;
  for (size_t i = 0; i < found.size() && i < most; ++i) moves.push_back(found[i].move);
  return moves;
}

void applyRowMove(ScreenCells& shown, KnownCells& known, RowMove move) {
  const int span = move.bottom - move.top + 1;
  const int count = std::abs(move.shift);
  if (move.top < 1 || move.bottom > kRows || count == 0 || count >= span) return;
  // Moving up, each row takes the one below it, so the rows go top first;
  // moving down, bottom first.
  const int first = move.shift > 0 ? move.top : move.bottom;
  const int step = move.shift > 0 ? 1 : -1;
  for (int row = first; row >= move.top && row <= move.bottom; row += step) {
    const int from = row + move.shift;
    const bool inside = from >= move.top && from <= move.bottom;
    if (inside)
      std::memcpy(shown.data() + static_cast<size_t>(row - 1) * kBytesPerRow,
                  rowOf(shown.data(), from), kBytesPerRow);
    known[static_cast<size_t>(row - 1)] =
        inside ? known[static_cast<size_t>(from - 1)] : std::bitset<kColumns>();
  }
}

}  // namespace platform
