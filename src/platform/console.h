// The console as the PC's text console behaves: current colours, a cursor
// with visibility and shape, printing at the cursor with wrap and scroll,
// clearing. It writes into the one VideoMemory.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/video.h"

namespace platform {

// A rectangle of screen cells, rows and columns from 1, corners included;
// none while top is 0.
struct CellArea {
  int top = 0, left = 0, bottom = 0, right = 0;
  bool none() const { return top <= 0; }
  bool holds(int row, int column) const {
    return !none() && row >= top && row <= bottom && column >= left && column <= right;
  }
  bool operator==(const CellArea&) const = default;
};

struct CursorState {
  int row = 1;
  int column = 1;
  bool visible = true;
  int shapeStart = 6;  // scan lines of the cursor shape
  int shapeStop = 7;
  // Where the hidden cursor rests on the terminal: the cell the user's
  // attention is on (the bar's first character, the help window's first
  // text cell), for whatever follows the cursor there. 0: nowhere.
  int restRow = 0;
  int restColumn = 0;
  // The window the cursor's cell (shown, or resting) belongs to: a list,
  // a form, a question, the help window. A terminal window smaller than
  // the screen shows all of it where it fits.
  CellArea attention{};
  // A notice standing in the status rows: until the next key it holds the
  // attention rather than the cursor's cell.
  CellArea notice{};
};

class Console {
 public:
  VideoMemory video;

  // Colours as the text-mode colour numbers: foreground 0 to 15, 16 to 31
  // for blinking; background 0 to 7.
  void setColours(int foreground, int background);
  int foreground() const { return foreground_; }
  int background() const { return background_; }
  uint8_t attribute() const;

  void moveCursor(int row, int column);
  void showCursor(bool visible) { cursor_.visible = visible; }
  void setCursorShape(int start, int stop);
  // The cell the hidden cursor rests on until the next rest or clear.
  void restCursorAt(int row, int column) {
    cursor_.restRow = row;
    cursor_.restColumn = column;
  }
  // The window the user works in, around the cursor's cell, until the
  // next call or clear.
  void attendWithin(const CellArea& window) { cursor_.attention = window; }
  // A notice just shown, which holds the attention until the next key (or
  // clear) ends it.
  void standNotice(const CellArea& notice) { cursor_.notice = notice; }
  void endNotice() { cursor_.notice = {}; }
  const CursorState& cursor() const { return cursor_; }

  // Prints each byte as its glyph at the cursor and advances it; past
  // column 80 it wraps, past row 25 the screen scrolls up one row.
  void print(std::string_view text);
  void printLine(std::string_view text);  // print, then a line break
  // Blanks in the current colours, cursor home; no resting cell, attention
  // window or notice.
  void clearScreen();

  uint8_t charAt(int row, int column) const { return video.charAt(row, column); }
  uint8_t attrAt(int row, int column) const { return video.attrAt(row, column); }

 private:
  void lineFeed();

  int foreground_ = 7;
  int background_ = 0;
  CursorState cursor_;
};

}  // namespace platform
