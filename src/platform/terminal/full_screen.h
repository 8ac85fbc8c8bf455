// The sequences that enter and leave full-screen mode: the alternate
// screen and the keypad mode as the terminal's description has them, the
// line-drawing set made ready where it needs that, the cursor hidden and
// shown again in its usual shape. The menu's terminal writes them, also
// from its crash handler, and qlr writes the leaving one after a menu that
// could not. Also what the description tells before anything is drawn: a
// terminal that cannot place the cursor is refused, one without a
// description is taken for an ANSI terminal, and that is said.
#pragma once

#include <string>
#include <string_view>

#include "platform/encoder/output_capabilities.h"

namespace platform {

// Each empty where the terminal lacks it. Left as they are made, they are
// the ANSI terminal taken where there is no description: xterm's
// alternate screen and cursor shapes, no keypad mode.
struct FullScreenStrings {
  std::string alternateOn = "\x1b[?1049h";   // smcup
  std::string alternateOff = "\x1b[?1049l";  // rmcup
  // Sent on leaving where there is no alternate screen, so that the menu's
  // picture does not stay: the description's clear, else the VT one.
  std::string clear = "\x1b[H\x1b[2J";
  std::string keypadOn, keypadOff;           // smkx, rmkx
  std::string cursorShape = kVtCursorShape;  // as OutputCapabilities::cursorShape
};

// Whether the terminal is known to take the VT cursor shapes (DECSCUSR)
// although its description may not say so: the xterm family, VTE, kitty,
// konsole, rxvt-unicode, tmux and GNU screen, by the first part of TERM.
bool knownToTakeCursorShapes(std::string_view termName);
// The shape string for a terminal: the description's Ss, else the VT form
// where the terminal is known to take it, else none.
std::string cursorShapeFor(std::string_view termName, const std::string& described);

// The strings of the description loaded now (after setupterm) of termName.
FullScreenStrings loadedFullScreenStrings(std::string_view termName);
// The strings of a description by name; the ANSI terminal's where there
// is none.
FullScreenStrings fullScreenStringsFor(const std::string& termName);

std::string enterFullScreen(const FullScreenStrings& strings, const std::string& charsetOn = "");
// The character set is put back last, so that it holds on the ordinary
// screen also where the terminal has no alternate one.
std::string leaveFullScreen(const FullScreenStrings& strings, const std::string& charsetOff = "");

// The line a terminal is refused with where its description cannot place
// the cursor (as TERM=dumb's) or TERM is empty: it names TERM and what to
// set. Empty where the menu can draw, an unknown TERM included.
std::string terminalRefusal(const std::string& termName);
// The line that says what was taken for a TERM without a description;
// empty where it has one.
std::string assumedTerminalNote(const std::string& termName);

}  // namespace platform
