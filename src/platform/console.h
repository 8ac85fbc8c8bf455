// The console as the PC's text console behaves: current colours, a cursor
// with visibility and shape, printing at the cursor with wrap and scroll,
// clearing. It writes into the one VideoMemory.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/video.h"

namespace platform {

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
  const CursorState& cursor() const { return cursor_; }

  // Prints each byte as its glyph at the cursor and advances it; past
  // column 80 it wraps, past row 25 the screen scrolls up one row.
  void print(std::string_view text);
  void printLine(std::string_view text);  // print, then a line break
  void clearScreen();  // blanks in the current colours, cursor home, no resting cell

  uint8_t charAt(int row, int column) const { return video.charAt(row, column); }
  uint8_t attrAt(int row, int column) const { return video.attrAt(row, column); }

 private:
  void lineFeed();

  int foreground_ = 7;
  int background_ = 0;
  CursorState cursor_;
};

}  // namespace platform
