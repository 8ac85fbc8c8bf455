// The check of a terminal's description against the terminal itself: a
// few glyphs drawn over cells that already show them, each followed by the
// description's query of the cursor's place (u7, CSI 6 n on every terminal
// that has it). Where the cursor stands after each tells whether a box
// glyph takes one cell or two, whether the repeat sequence repeats such a
// glyph, and whether it repeats an ASCII character.
#pragma once

namespace platform {

enum class ProbeAsk {
  BoxWidth,     // a box glyph drawn at the cell, then the query
  BoxRepeat,    // after that, the glyph drawn again and repeated once
  AsciiRepeat,  // an ASCII character drawn at the cell and repeated once
};

// One query: what it asks, and the terminal's cell (row and column of the
// window, from 1) where its first glyph went.
struct ProbeQuery {
  ProbeAsk ask = ProbeAsk::BoxWidth;
  int row = 0;
  int column = 0;
  bool operator==(const ProbeQuery&) const = default;
};

}  // namespace platform
