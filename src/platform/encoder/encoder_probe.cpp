// The probe that checks the description's claims, sent right after a
// frame. Each query starts from an absolute move, since on a terminal
// whose description is wrong no relative move can be trusted, and draws
// over cells that already show what it draws, so that a terminal that does
// as described shows nothing new. A repeat follows its glyph directly: a
// control sequence between them may make the terminal forget the glyph.
#include <algorithm>
#include <bitset>
#include <cstddef>
#include <cstdint>

#include "platform/encoder/encoder.h"

namespace platform {
namespace {

// Glyphs drawn over a cell where no cell shows one of their kind.
constexpr uint8_t kProbeBox = 196;  // a horizontal line
constexpr uint8_t kProbeAscii = ' ';

// Box pieces, shades and blocks: the glyphs a terminal that takes
// ambiguous-width characters as wide draws two cells wide.
bool boxOrBlock(uint8_t ch) { return ch >= 176 && ch <= 223; }
bool asciiGlyph(uint8_t ch) { return ch >= 0x20 && ch < 0x7F; }

size_t offsetOf(int row, int column) {
  return static_cast<size_t>(VideoMemory::cellOffset(row, column));
}

}  // namespace

// The cells from (row, column) on all show what the first shows.
bool ScreenEncoder::probeRun(int row, int column, int run) const {
  const size_t at = offsetOf(row, column);
  const auto& known = known_[static_cast<size_t>(row - 1)];
  for (int k = 0; k < run; ++k)
    if (!known[static_cast<size_t>(column - 1 + k)] || shown_[at + 2 * k] != shown_[at] ||
        shown_[at + 2 * k + 1] != shown_[at + 1])
      return false;
  return true;
}

// In the view, on a window row below the first, so that no answer has
// the form of a key (ESC [ 1 ; 3 R is also Alt+F3), and with the cursor
// after the cells still inside the window, where it is never left waiting
// to wrap. Of the
// runs, the first of each attribute is weighed by the bytes of its move
// and its colours, and the cheapest taken.
bool ScreenEncoder::probePlace(bool box, int run, int cells, Place& place,
                               bool& drawnOver) const {
  const ScreenOrigin origin = writer_.origin();
  const int top = std::max(view_.top, 2 - origin.rows);
  const int bottom = std::min(view_.bottom(), windowRows_ - origin.rows);
  const int left = std::max(view_.left, 1 - origin.columns);
  const int right = std::min(view_.right() - cells + 1, windowColumns_ - cells - origin.columns);
  if (top > bottom || left > right) return false;
  place = {static_cast<uint8_t>(top), static_cast<uint8_t>(left)};
  std::bitset<256> weighed;
  size_t best = SIZE_MAX;
  for (int row = top; row <= bottom; ++row)
    for (int column = left; column <= right; ++column) {
      const size_t at = offsetOf(row, column);
      if (weighed[shown_[at + 1]] || !(box ? boxOrBlock(shown_[at]) : asciiGlyph(shown_[at])) ||
          !probeRun(row, column, run))
        continue;
      weighed.set(shown_[at + 1]);
      const size_t cost = probeCost(row, column);
      if (cost >= best) continue;
      best = cost;
      place = {static_cast<uint8_t>(row), static_cast<uint8_t>(column)};
    }
  drawnOver = best == SIZE_MAX;
  return true;
}

size_t ScreenEncoder::probeCost(int row, int column) const {
  const size_t at = offsetOf(row, column);
  TerminalWriter trial = writer_;
  std::string sgr;
  trial.appendAttribute(sgr, writer_.shownAttribute(shown_[at], shown_[at + 1], shown_[at + 1]));
  const ScreenOrigin origin = writer_.origin();
  const auto digits = [](int n) { return n >= 100 ? 3u : n >= 10 ? 2u : 1u; };
  return sgr.size() + digits(origin.rows + row) + digits(origin.columns + column);
}

void ScreenEncoder::appendProbeGlyph(std::string& out, int row, int column, uint8_t ch) {
  const uint8_t attr = shown_[offsetOf(row, column) + 1];
  writer_.appendCell(out, row, column, ch, attr, attr);
}

void ScreenEncoder::forgetCells(int row, int column, int count) {
  for (int k = 0; k < count; ++k)
    known_[static_cast<size_t>(row - 1)].reset(static_cast<size_t>(column - 1 + k));
}

// A box glyph and its width; then, where box glyphs are repeated, the
// glyph again with a repeat: three glyphs, two cells each where the
// terminal draws them wide.
void ScreenEncoder::appendBoxQueries(std::string& out, std::vector<ProbeQuery>& queries,
                                     bool repeated) {
  Place place{};
  bool drawnOver = false;
  const int glyphs = repeated ? 3 : 1;
  if (!probePlace(true, glyphs, 2 * glyphs, place, drawnOver)) return;
  const uint8_t ch = drawnOver ? kProbeBox : shown_[offsetOf(place.row, place.column)];
  writer_.forgetPlace();
  appendProbeGlyph(out, place.row, place.column, ch);
  out += writer_.capabilities().cursorPositionQuery;
  const ScreenOrigin origin = writer_.origin();
  queries.push_back({ProbeAsk::BoxWidth, origin.rows + place.row, origin.columns + place.column});
  if (repeated) {
    appendProbeGlyph(out, place.row, place.column + 1, ch);
    out += writer_.capabilities().repeatAfterCharacter(2);
    out += writer_.capabilities().cursorPositionQuery;
    queries.push_back({ProbeAsk::BoxRepeat, queries.back().row, queries.back().column});
  }
  if (drawnOver) forgetCells(place.row, place.column, glyphs);
}

void ScreenEncoder::appendAsciiQuery(std::string& out, std::vector<ProbeQuery>& queries) {
  Place place{};
  bool drawnOver = false;
  if (!probePlace(false, 2, 2, place, drawnOver)) return;
  const uint8_t ch = drawnOver ? kProbeAscii : shown_[offsetOf(place.row, place.column)];
  writer_.forgetPlace();
  appendProbeGlyph(out, place.row, place.column, ch);
  out += writer_.capabilities().repeatAfterCharacter(2);
  out += writer_.capabilities().cursorPositionQuery;
  const ScreenOrigin origin = writer_.origin();
  queries.push_back(
      {ProbeAsk::AsciiRepeat, origin.rows + place.row, origin.columns + place.column});
  if (drawnOver) forgetCells(place.row, place.column, 2);
}

std::string ScreenEncoder::probe(std::vector<ProbeQuery>& queries) {
  queries.clear();
  const bool utf8 = writer_.charset().encoding == TextEncoding::Utf8;
  const bool repeats = writer_.repeats();
  const bool asks = !writer_.capabilities().cursorPositionQuery.empty();
  if (!valid_ || !asks || (!utf8 && !repeats)) return "";
  const TerminalWriter before = writer_;
  std::string out = writer_.hideCursor();
  if (utf8)
    appendBoxQueries(out, queries, repeats && writer_.capabilities().repeatsMultibyteCharacters);
  if (repeats) appendAsciiQuery(out, queries);
  if (queries.empty()) {
    writer_ = before;
    return "";
  }
  writer_.leaveLineDrawing(out);
  writer_.forgetPlace();
  return out;
}

void ScreenEncoder::setCapabilities(OutputCapabilities capabilities, CharacterSet charset) {
  writer_ = TerminalWriter(writer_.mode(), std::move(capabilities), std::move(charset));
  placeView(view_);
}

}  // namespace platform
