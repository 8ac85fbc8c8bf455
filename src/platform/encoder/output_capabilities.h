// What the screen encoder takes from the terminal's description beyond its
// fixed VT subset: erasing runs of blanks, moving rows by scrolling a
// region, repeating a character, the cursor's shape, the save and restore
// of its place and the query of it. Each string is the description's own,
// empty where it lacks that capability. Left as they are made, they stand
// for a terminal without a description, taken for an ANSI one as xterm is:
// it erases in the current background, takes the VT cursor shapes and
// answers the VT query of the cursor's place, and has nothing more.
#pragma once

#include <string>

namespace platform {

// DECSCUSR, the cursor shape as xterm and the terminals after it take it.
inline constexpr const char* kVtCursorShape = "\x1b[%p1%d q";
// DSR 6, the query of the cursor's place as the VT100 and the terminals
// after it take it; they answer ESC [ row ; column R.
inline constexpr const char* kVtCursorPositionQuery = "\x1b[6n";

struct OutputCapabilities {
  std::string eraseCharacters;  // ech
  // bce: what the terminal erases (ech, a clear, the rows a scroll brings
  // in) takes the current background; else its default one.
  bool backgroundColourErase = true;
  std::string changeScrollRegion;                      // csr
  std::string scrollForward, scrollReverse;            // ind, ri
  std::string scrollForwardLines, scrollReverseLines;  // indn, rin
  std::string deleteLine, insertLine;                  // dl1, il1
  std::string deleteLines, insertLines;                // dl, il
  std::string repeatCharacter;                         // rep
  // The description's rep takes the character as one byte; xterm repeats
  // any character that way, so a glyph of several UTF-8 bytes too, where
  // this is set. Not every terminal that takes xterm's name does.
  bool repeatsMultibyteCharacters = false;
  // Ss, or its VT form where the terminal is known to take it without
  // saying so; empty where the shape is never sent.
  std::string cursorShape = kVtCursorShape;
  // u7: the query of the cursor's place (the probe behind the first frame
  // asks nothing where it is empty).
  std::string cursorPositionQuery = kVtCursorPositionQuery;
  // sc and rc: the restore brings back what the save kept, as the VT100's
  // DECSC and DECRC do: the cursor's place, the attributes (SGR) and the
  // character set in use.
  std::string saveCursor, restoreCursor;

  // A run of cells is erased in one sequence, in the current background
  // (ech and bce).
  bool erasesRuns() const { return !eraseCharacters.empty() && backgroundColourErase; }
  // The cursor can be saved and restored (sc and rc).
  bool savesCursor() const { return !saveCursor.empty() && !restoreCursor.empty(); }
  // A region of rows can be scrolled up and down (csr, and each way one of
  // its two forms).
  bool movesRows() const;
  // rep is of the form "the character, then a sequence that repeats it",
  // so that the sequence can follow a glyph of any length.
  bool repeatsAfterCharacter() const;
  // What follows a character for the terminal to show it count times in
  // all (when repeatsAfterCharacter()).
  std::string repeatAfterCharacter(int count) const;
  // The whole screen as the scroll region again, whatever its height, in
  // fixed bytes: csr's VT form without parameters. Empty without csr (no
  // region is ever set then) and for any other form.
  std::string wholeScreenRegion() const;
};

// The capabilities of the description loaded now (after setupterm).
OutputCapabilities loadedOutputCapabilities();
// The capabilities of a named description; all empty where it is unknown.
OutputCapabilities outputCapabilitiesFor(const std::string& termName);

}  // namespace platform
