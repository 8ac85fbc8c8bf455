// Turns the text screen model into terminal output: a fixed VT subset
// (cursor position, SGR colours and blink, cursor visibility and shape),
// code page 437 as UTF-8, and only the cells that changed since the last
// frame, returned as one string for one write. Where the locale is not
// UTF-8 each cell is one byte instead, boxes through the line-drawing set.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/charset.h"
#include "platform/console.h"
#include "platform/screen_origin.h"

namespace platform {

enum class ColourMode { Monochrome, Ansi16, Palette256, Direct };

struct Rgb {
  uint8_t r, g, b;
};
// The sixteen PC text colours.
Rgb pcColour(int colour);
// The nearest entry of the xterm 256-colour palette (16 to 255) to a PC colour.
int nearest256(int colour);

class ScreenEncoder {
 public:
  // eraseCharacters: the terminal erases a run of cells in the current
  // background with one sequence (its description has ech and bce).
  // charset: how glyphs go out; UTF-8 unless the locale says otherwise.
  explicit ScreenEncoder(ColourMode mode, bool eraseCharacters = false, CharacterSet charset = {})
      : mode_(mode), eraseCharacters_(eraseCharacters), charset_(std::move(charset)) {}

  // Bytes that bring the terminal from the last encoded frame to this
  // screen and cursor. The first frame (and the first after invalidate())
  // clears the terminal and draws every cell.
  std::string encode(const VideoMemory& video, const CursorState& cursor);
  void invalidate() { valid_ = false; }
  ColourMode mode() const { return mode_; }
  // The terminal's window: the screen stands at originFor() in it (see
  // screen_origin.h). A change clears the terminal, the cells beside the
  // screen in black, and draws the screen whole.
  void setWindow(int rows, int columns, Alignment alignment);
  ScreenOrigin origin() const { return origin_; }

 private:
  void appendChangedCells(std::string& out, const uint8_t* cells);
  // Whether rewriting the unchanged cells between the terminal's cursor and
  // this cell costs fewer bytes than a cursor move.
  bool cheaperToRewrite(const uint8_t* cells, int row, int column) const;
  void appendCell(std::string& out, int row, int column, uint8_t ch, uint8_t attr, int nextAttr);
  void appendAttribute(std::string& out, uint8_t attr);
  void appendGlyph(std::string& out, uint8_t ch);
  // Bytes of a glyph sent without a change of character set; 0 when it
  // needs one.
  size_t plainGlyphBytes(uint8_t ch) const;
  uint8_t shownAttribute(uint8_t ch, uint8_t attr, int nextAttr) const;
  int blankRun(const uint8_t* cells, int row, int column) const;
  void appendCursor(std::string& out, const CursorState& cursor);
  // The shortest move from where the terminal's cursor is to (row, column).
  std::string cursorTo(int row, int column) const;
  std::string clearTerminal();

  ColourMode mode_;
  bool eraseCharacters_;
  CharacterSet charset_;
  bool valid_ = false;
  std::array<uint8_t, kRows * kColumns * 2> shown_{};
  // What the terminal is known to hold right now.
  int termRow_ = 0, termColumn_ = 0;  // 0: unknown
  int termAttr_ = -1;                 // -1: SGR just reset (default colours)
  int termVisible_ = -1;  // -1: unknown, 0 hidden, 1 shown
  int termShape_ = -1;    // DECSCUSR number, -1: unknown
  bool termLineDrawing_ = false;  // in the line-drawing set (only within a frame)
  ScreenOrigin origin_;
  bool surrounded_ = false;  // the window has cells beside the screen
  int windowRows_ = kRows, windowColumns_ = kColumns;
};

// Sequences that enter and leave full-screen mode (alternate screen,
// keypad mode from terminfo when given, the line-drawing set made ready
// where it needs that) and the one that restores the ordinary modes, written
// also from the crash handler.
std::string enterFullScreen(const std::string& keypadOn, const std::string& charsetOn = "");
std::string leaveFullScreen(const std::string& keypadOff, const std::string& charsetOff = "");

}  // namespace platform
