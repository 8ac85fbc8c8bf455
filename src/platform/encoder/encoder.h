// Turns the text screen model into terminal output: a fixed VT subset
// (cursor position, SGR colours and blink, cursor visibility and shape),
// code page 437 as UTF-8, and only the cells that changed since the last
// frame, returned as one string for one write; rows that moved go as a
// scroll and runs of one character as a repeat where the terminal's
// description has those. Where the locale is not UTF-8 each cell is one
// byte instead, boxes through the line-drawing set.
//
// The encoder plans: what the terminal shows, which cells are known, the
// order the changed cells go in, the rows to scroll. The terminal writer
// (terminal_writer.h) holds what the terminal is in and makes the bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/encoder/row_moves.h"
#include "platform/encoder/screen_origin.h"
#include "platform/encoder/screen_view.h"
#include "platform/encoder/terminal_probe.h"
#include "platform/encoder/terminal_writer.h"

namespace platform {

class ScreenEncoder {
 public:
  // capabilities: what the terminal's description offers beyond the VT
  // subset. charset: how glyphs go out; UTF-8 unless the locale says
  // otherwise.
  explicit ScreenEncoder(ColourMode mode, OutputCapabilities capabilities = {},
                         CharacterSet charset = {});

  // Bytes that bring the terminal from the last encoded frame to this
  // screen and cursor. The first frame (and the first after invalidate())
  // clears the terminal and draws every cell.
  std::string encode(const VideoMemory& video, const CursorState& cursor);
  void invalidate() { valid_ = false; }
  // The terminal's window: the screen stands at originFor() in it (see
  // screen_origin.h), and its whole height is the scroll region between
  // frames. In a window one row short the screen's last row is left out:
  // neither drawn nor scrolled, and the cursor stays above it. A window
  // smaller still shows a view of the screen (screen_view.h), which each
  // frame places to hold the cursor's attention; only the cells in the
  // view are drawn, and the cursor stays in it. A change of the window or
  // a move of the view clears the terminal, the cells beside the screen in
  // black (written out where the terminal's clear leaves its default
  // background), and draws what the window shows whole.
  void setWindow(int rows, int columns, Alignment alignment);
  ScreenOrigin origin() const { return writer_.origin(); }
  // The part of the screen the window shows.
  const ScreenView& view() const { return view_; }

  // Right after a frame: the check of what the description claims that
  // the frames rely on (terminal_probe.h): the width of a box glyph in
  // UTF-8, and the repeats where they would be sent, each drawn where the
  // terminal already shows those glyphs. The queries made go into queries;
  // empty where there is nothing to ask. Afterwards the cursor's place is
  // unknown, and a cell the probe had to draw over differently is drawn
  // again by the next frame.
  std::string probe(std::vector<ProbeQuery>& queries);
  // Capabilities and a character set to draw with from now on, in place of
  // the description's; the next frame is drawn whole.
  void setCapabilities(OutputCapabilities capabilities, CharacterSet charset);

 private:
  // After the clear or the scrolls: the changed cells, the way out of the
  // line-drawing set and the cursor.
  std::string cellsAndCursor(std::string cells, const VideoMemory& video,
                             const CursorState& cursor);
  // Scrolls that bring rows the terminal shows to where the screen wants
  // them, while each saves bytes over writing the cells.
  void appendRowMoves(std::string& out, const uint8_t* cells);
  // Bytes of the changed cells after the move (none: no move).
  size_t bytesAfterMove(const uint8_t* cells, const RowMove* move) const;
  // The scroll of one move and the full region back; false where the
  // terminal has no way to do it.
  bool appendRowMove(std::string& out, RowMove move);
  // A scroll erases the rows it brings in, across the window's whole width,
  // in the current background: where that takes in cells beside the screen,
  // the background is first made the black they were cleared in.
  void appendEraseBackground(std::string& out);
  // The changed cells in whichever order sends fewer bytes: row by row, or
  // colour by colour.
  void appendChangedCells(std::string& out, const uint8_t* cells);
  struct Place {
    uint8_t row, column;
  };
  std::vector<Place> changedCells(const uint8_t* cells) const;
  // The orders of attributes worth a try; none where one pass takes all.
  std::vector<std::vector<uint8_t>> passOrders(const uint8_t* cells,
                                               const std::vector<Place>& pending) const;
  std::vector<std::vector<Place>> passesFor(const uint8_t* cells, const std::vector<Place>& pending,
                                            const std::vector<uint8_t>& order) const;
  bool appendPass(std::string& out, const uint8_t* cells, const std::vector<Place>& places,
                  size_t most);
  // Bytes of the changed cells row by row, the estimate a move is judged by.
  size_t rowOrderBytes(const uint8_t* cells);
  void appendErase(std::string& out, const uint8_t* cells, int row, int column, int run);
  // Whether the terminal already shows this cell as the screen has it.
  bool alreadyShown(const uint8_t* cells, int row, int column) const {
    const auto cell = static_cast<size_t>((row - 1) * kColumns + column - 1);
    return known_[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)] &&
           cells[2 * cell] == shown_[2 * cell] && cells[2 * cell + 1] == shown_[2 * cell + 1];
  }
  // Whether rewriting the unchanged cells between the terminal's cursor and
  // this cell costs fewer bytes than a cursor move.
  bool cheaperToRewrite(const uint8_t* cells, int row, int column) const;
  int blankRun(const uint8_t* cells, int row, int column) const;
  // Cells from (row, column) on worth sending as one character and its
  // repeat; 0 where that is not shorter.
  int repeatRun(const uint8_t* cells, int row, int column) const;
  void appendRepeat(std::string& out, const uint8_t* cells, int row, int column, int run);
  // Where the probe draws its glyphs: the first of `run` equal cells of a
  // box or block glyph (or an ASCII character) with room for `cells` cells
  // and the cursor after them, the cheapest to reach; else any cell with
  // that room, drawn over. False where none.
  bool probePlace(bool box, int run, int cells, Place& place, bool& drawnOver) const;
  bool probeRun(int row, int column, int run) const;
  // The bytes of the move to a cell and of the colours its glyph needs.
  size_t probeCost(int row, int column) const;
  void appendBoxQueries(std::string& out, std::vector<ProbeQuery>& queries, bool repeated);
  void appendAsciiQuery(std::string& out, std::vector<ProbeQuery>& queries);
  // One glyph of the probe at (row, column), the cell's own attribute.
  void appendProbeGlyph(std::string& out, int row, int column, uint8_t ch);
  // Cells the terminal may no longer show as known: the next frame draws them.
  void forgetCells(int row, int column, int count);
  void markShown(const uint8_t* cells, int row, int column, int count) {
    const auto first = static_cast<size_t>((row - 1) * kColumns + column - 1);
    for (size_t cell = first; cell < first + static_cast<size_t>(count); ++cell) {
      shown_[2 * cell] = cells[2 * cell];
      shown_[2 * cell + 1] = cells[2 * cell + 1];
      known_[static_cast<size_t>(row - 1)].set(cell - first + static_cast<size_t>(column - 1));
    }
  }

  // The view at its place, with the origin that goes with it.
  void placeView(const ScreenView& view);

  TerminalWriter writer_;  // the terminal's state, and every byte sent
  bool valid_ = false;
  int windowRows_ = kRows, windowColumns_ = kColumns;
  Alignment alignment_ = Alignment::Centred;
  ScreenView view_;
  ScreenCells shown_{};
  KnownCells known_;  // none before the first frame, none in rows a scroll emptied
};

}  // namespace platform
