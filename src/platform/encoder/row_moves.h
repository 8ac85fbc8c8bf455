// Rows of a new screen that the terminal already shows elsewhere: a region
// of whole rows whose contents moved up or down, worth sending as one
// scroll of the terminal before the cells are compared.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

#include "platform/video.h"

namespace platform {

// Rows top to bottom (from 1) scroll by shift rows: up when positive, so
// that row r then shows what row r + shift showed, down when negative.
// The rows the scroll empties are those it brings in at one end.
struct RowMove {
  int top = 0, bottom = 0, shift = 0;
  bool operator==(const RowMove&) const = default;
};

// What the terminal shows, cell by cell, and which of its cells are known
// to show that (row r, column c is bit c - 1 of entry r - 1).
using ScreenCells = std::array<uint8_t, kRows * kBytesPerRow>;
using KnownCells = std::array<std::bitset<kColumns>, kRows>;

// Moves worth trying, the most promising first, at most `most`: for each
// shift, the rows that would differ in fewer cells after it than before,
// spanned by one region; only where that saves a few cells at least. Only
// rows firstRow to lastRow take part: those the terminal shows.
std::vector<RowMove> candidateRowMoves(const ScreenCells& shown, const KnownCells& known,
                                       const uint8_t* wanted, int firstRow, int lastRow,
                                       size_t most);

// What the terminal shows after the move: the rows move within the region
// and the rows it brings in are unknown.
void applyRowMove(ScreenCells& shown, KnownCells& known, RowMove move);

}  // namespace platform
