// What the terminal is known to be in, and the bytes that change it: the
// cursor's place, visibility and shape, the current attributes as SGR in
// the terminal's colour depth, the character set, and the capability
// strings of the terminal's description. The screen encoder decides what
// to draw; every byte it sends is made here.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/console.h"
#include "platform/encoder/charset.h"
#include "platform/encoder/output_capabilities.h"
#include "platform/encoder/screen_origin.h"

namespace platform {

enum class ColourMode { Monochrome, Ansi16, Palette256, Direct };

struct Rgb {
  uint8_t r, g, b;
};
// The sixteen PC text colours.
Rgb pcColour(int colour);

// The sequences that take a count, by what they do.
enum Counted { kRepeat, kScrollUp, kScrollDown, kDeleteLines, kInsertLines, kErase, kCountedKinds };

class TerminalWriter {
 public:
  TerminalWriter(ColourMode mode, OutputCapabilities capabilities, CharacterSet charset);

  ColourMode mode() const { return mode_; }
  const OutputCapabilities& capabilities() const { return fixed_->caps; }
  const CharacterSet& charset() const { return fixed_->charset; }
  // Whether rep can follow a glyph.
  bool repeats() const { return fixed_->repeats; }
  // The shortest form of a counted sequence: what follows a character for
  // it to show count times in all, the scroll of a region by count rows
  // (each way by scrolling and by deleting or inserting lines), or the
  // erase of count cells; empty where the description has no form.
  const std::string& sequence(Counted kind, int count) const {
    return fixed_->sequence(kind, count);
  }

  // Where the screen stands in the window, and the part of it the window
  // shows; cells are the screen's.
  void setOrigin(ScreenOrigin origin) { origin_ = origin; }
  ScreenOrigin origin() const { return origin_; }
  void setView(const ScreenView& view) { view_ = view; }

  // The cursor's place as the terminal has it: 0 where it is unknown; a
  // known row with column 0 is the cursor waiting to wrap.
  int row() const { return row_; }
  int column() const { return column_; }
  bool at(int row, int column) const { return row_ == row && column_ == column; }
  void forgetPlace() { row_ = column_ = 0; }
  // The attribute the terminal draws in; -1 just after a reset.
  int attribute() const { return attr_; }

  // The shortest move from where the cursor is to (row, column).
  std::string cursorTo(int row, int column) const;
  // The move, where the cursor is not there already.
  void moveTo(std::string& out, int row, int column);
  void appendAttribute(std::string& out, uint8_t attr);
  // The attribute a cell is best sent in, which for a blank may be the
  // terminal's own or the next cell's.
  uint8_t shownAttribute(uint8_t ch, uint8_t attr, int nextAttr) const;
  void appendGlyph(std::string& out, uint8_t ch);
  // Bytes of a glyph in the character set.
  size_t glyphBytes(uint8_t ch) const;
  // Bytes of a glyph sent without a change of character set; 0 when it
  // needs one.
  size_t plainGlyphBytes(uint8_t ch) const;
  // One cell: the move, its attribute, its glyph.
  void appendCell(std::string& out, int row, int column, uint8_t ch, uint8_t attr, int nextAttr);
  // After a cell drawn at column, the character shown run cells in all.
  void appendRepeat(std::string& out, int column, int run);
  // run cells from the cursor on blanked in the current attribute, with
  // the description's ech.
  void appendErase(std::string& out, int run);
  // The whole terminal cleared, black set first where blackBeside; the
  // cursor's place then known only at the corner.
  std::string clearTerminal(bool blackBeside);
  // After a clear in black that left the terminal's default background
  // (no bce): the cells of a window of rows x columns beside the view of
  // the screen, written as blanks in that black; the cursor's place then
  // unknown.
  std::string blanksBeside(int rows, int columns);
  // After a clear: attributes, visibility and shape unknown.
  void forgetModes();
  // Bytes that hide the cursor unless it is hidden already.
  std::string hideCursor();
  // Leaves the line-drawing set, so that whatever else is written to the
  // terminal reads as text.
  void leaveLineDrawing(std::string& out);
  // The cursor as the screen has it, kept within the view; a hidden one
  // goes to its resting cell, where there is one.
  void appendCursor(std::string& out, const CursorState& cursor);
  // Whether appendCursor would leave the cursor where it is now, its place
  // known, on a terminal that saves and restores the cursor (sc and rc):
  // a frame may then go back to its start by the restore.
  bool mayReturnByRestore(const CursorState& cursor) const;
  // The frame from now on saves the cursor (sc) just before its first
  // byte that moves it, the attribute of the cell it goes to set before
  // the save so that the save keeps it; appendCursor then goes back to
  // the saved place by the restore (rc), after which the terminal is in
  // the attributes and the character set it was in at the save.
  void saveBeforeFirstMove() { save_ = Save::Due; }
  // The scroll region from window row top to bottom (from 1).
  std::string scrollRegion(int top, int bottom) const;

 private:
  // What stays the same for the writer's life, shared by the copies the
  // encoder tries alternatives on; the counted sequences are filled in
  // when first wanted.
  struct Fixed {
    OutputCapabilities caps;
    CharacterSet charset;
    bool repeats = false;
    const std::string& sequence(Counted kind, int count) const;

   private:
    mutable std::array<std::array<std::string, kColumns + 1>, 2> alongRow_;  // repeats, erases
    mutable std::array<std::array<std::string, kRows>, kErase - 1> scrolls_;
    mutable std::array<std::bitset<kColumns + 1>, kCountedKinds> filled_;
  };

  // Where appendCursor puts the cursor; false where it leaves it (hidden,
  // with no resting cell).
  bool cursorGoal(const CursorState& cursor, int& row, int& column) const;
  void appendPlace(std::string& out, int row, int column);
  // The save, where one is due, before a byte that moves the cursor.
  void saveIfDue(std::string& out);
  // Where the cursor is after a cell drawn in column: the next one, or
  // unknown after the view's last column, where the terminal waits to wrap.
  int columnAfter(int column) const { return column < view_.right() ? column + 1 : 0; }
  int backgroundShown(int attr) const;
  int blankBackground(uint8_t attr) const;
  // count blanks from the cursor on, as a blank and its repeat where shorter.
  void appendBlanks(std::string& out, int count) const;

  ColourMode mode_;
  std::shared_ptr<const Fixed> fixed_;
  ScreenOrigin origin_;
  ScreenView view_;
  int row_ = 0, column_ = 0;  // 0: unknown
  int attr_ = -1;             // -1: SGR just reset (default colours)
  int visible_ = -1;          // -1: unknown, 0 hidden, 1 shown
  int shape_ = -1;            // DECSCUSR number, -1: unknown
  bool lineDrawing_ = false;  // in the line-drawing set (only within a frame)
  // The cursor's save within a frame: due at the first move, then made.
  enum class Save { None, Due, Made } save_ = Save::None;
  struct Saved {
    int row, column, attr;
    bool lineDrawing;
  } saved_{};
};

}  // namespace platform
