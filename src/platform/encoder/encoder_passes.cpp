// The order the changed cells go in: row by row, or colour by colour (a
// pass for each attribute, in the order they first appear, or with the
// terminal's current one first), whichever sends fewer bytes. Colour by
// colour spares the SGR between cells of colours that interleave (a frame's
// sides and the shading between them, a hot letter in its item) for cursor
// moves, which are mostly shorter.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#include "platform/cp437/cp437.h"
#include "platform/encoder/encoder.h"

namespace platform {

// Each order is tried on a copy of the encoder and given up as soon as it
// is longer than the shortest so far; row by row comes last and wins a tie.
void ScreenEncoder::appendChangedCells(std::string& out, const uint8_t* cells) {
  const std::vector<Place> pending = changedCells(cells);
  std::vector<std::vector<std::vector<Place>>> orders;
  for (const std::vector<uint8_t>& order : passOrders(cells, pending))
    orders.push_back(passesFor(cells, pending, order));
  orders.push_back({pending});
  std::optional<ScreenEncoder> best;  // row by row, last and unbounded, always fits
  std::string bestBytes;
  for (size_t i = 0; i < orders.size(); ++i) {
    const bool found = best.has_value();
    const bool byRows = i + 1 == orders.size();
    const size_t most = !found ? SIZE_MAX : byRows ? bestBytes.size() : bestBytes.size() - 1;
    ScreenEncoder trial = *this;
    std::string bytes;
    // A trial that gets longer than the shortest so far is given up.
    if (found) bytes.reserve(bestBytes.size() + 1);
    bool within = true;
    for (const std::vector<Place>& pass : orders[i])
      if (within) within = trial.appendPass(bytes, cells, pass, most);
    if (within && bytes.size() <= most) {
      best = std::move(trial);
      bestBytes = std::move(bytes);
    }
  }
  *this = std::move(*best);
  out += bestBytes;
}

size_t ScreenEncoder::rowOrderBytes(const uint8_t* cells) {
  std::string bytes;
  appendPass(bytes, cells, changedCells(cells), SIZE_MAX);
  return bytes.size();
}

std::vector<ScreenEncoder::Place> ScreenEncoder::changedCells(const uint8_t* cells) const {
  std::vector<Place> places;
  for (int row = view_.top; row <= view_.bottom(); ++row) {
    const auto offset = static_cast<size_t>(row - 1) * kBytesPerRow;
    if (known_[static_cast<size_t>(row - 1)].all() &&
        std::memcmp(cells + offset, shown_.data() + offset, kBytesPerRow) == 0)
      continue;
    for (int column = view_.left; column <= view_.right(); ++column)
      if (!alreadyShown(cells, row, column))
        places.push_back({static_cast<uint8_t>(row), static_cast<uint8_t>(column)});
  }
  return places;
}

namespace {

// Which pass of an order takes a cell: the first of its attribute or, as a
// blank shows only its background, of its background.
class PassIndex {
 public:
  PassIndex(const std::vector<uint8_t>& order, bool blanksByBackground) {
    byAttr_.fill(kNone);
    byBackground_.fill(kNone);
    for (size_t i = 0; i < order.size(); ++i) add(order[i], static_cast<int>(i), blanksByBackground);
  }
  void add(uint8_t attr, int pass, bool blanksByBackground) {
    if (byAttr_[attr] == kNone) byAttr_[attr] = pass;
    if (blanksByBackground && byBackground_[(attr >> 4) & 7] == kNone)
      byBackground_[(attr >> 4) & 7] = pass;
  }
  // kNone where no pass takes it.
  int of(uint8_t ch, uint8_t attr) const {
    const int own = byAttr_[attr];
    const int shared = cp437ToUnicode(ch) == U' ' ? byBackground_[(attr >> 4) & 7] : kNone;
    return std::min(own, shared);
  }
  static constexpr int kNone = 1 << 20;

 private:
  std::array<int, 256> byAttr_{};
  std::array<int, 8> byBackground_{};
};

}  // namespace

std::vector<std::vector<uint8_t>> ScreenEncoder::passOrders(const uint8_t* cells,
                                                            const std::vector<Place>& pending) const {
  const bool blanksByBackground = writer_.mode() != ColourMode::Monochrome;
  std::vector<uint8_t> order;
  PassIndex index({}, blanksByBackground);
  for (const auto& [row, column] : pending) {
    const auto at = static_cast<size_t>(VideoMemory::cellOffset(row, column));
    if (index.of(cells[at], cells[at + 1]) != PassIndex::kNone) continue;
    index.add(cells[at + 1], static_cast<int>(order.size()), blanksByBackground);
    order.push_back(cells[at + 1]);
  }
  if (order.size() <= 1) return {};
  std::vector<std::vector<uint8_t>> orders = {order};
  const auto current = std::find(order.begin(), order.end(), writer_.attribute());
  if (current != order.end() && current != order.begin()) {
    std::rotate(order.begin(), current, current + 1);
    orders.push_back(order);
  }
  return orders;
}

std::vector<std::vector<ScreenEncoder::Place>> ScreenEncoder::passesFor(
    const uint8_t* cells, const std::vector<Place>& pending,
    const std::vector<uint8_t>& order) const {
  const PassIndex index(order, writer_.mode() != ColourMode::Monochrome);
  std::vector<std::vector<Place>> passes(order.size());
  for (const Place& place : pending) {
    const auto at = static_cast<size_t>(VideoMemory::cellOffset(place.row, place.column));
    passes[static_cast<size_t>(index.of(cells[at], cells[at + 1]))].push_back(place);
  }
  return passes;
}

// A cell an earlier run (an erase, a repeat, a rewritten gap) has drawn is
// shown by then, and passed over. False, and the pass given up, once the
// bytes are more than `most`.
bool ScreenEncoder::appendPass(std::string& out, const uint8_t* cells,
                               const std::vector<Place>& places, size_t most) {
  for (const auto& [row, column] : places) {
    if (out.size() > most) return false;
    if (alreadyShown(cells, row, column)) continue;
    const auto at = static_cast<size_t>(VideoMemory::cellOffset(row, column));
    if (const int run = blankRun(cells, row, column); run >= 10) {
      appendErase(out, cells, row, column, run);
      continue;
    }
    if (cheaperToRewrite(cells, row, column))
      for (int gap = writer_.column(); gap < column; ++gap) {
        const auto g = static_cast<size_t>(VideoMemory::cellOffset(row, gap));
        writer_.appendCell(out, row, gap, cells[g], cells[g + 1], cells[g + 3]);
        markShown(cells, row, gap, 1);
      }
    if (const int run = repeatRun(cells, row, column); run > 0) {
      appendRepeat(out, cells, row, column, run);
      continue;
    }
    writer_.appendCell(out, row, column, cells[at], cells[at + 1],
                       column < kColumns ? cells[at + 3] : -1);
    markShown(cells, row, column, 1);
  }
  return out.size() <= most;
}

}  // namespace platform
