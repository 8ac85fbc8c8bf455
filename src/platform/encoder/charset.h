// The terminal's character set when the locale is not UTF-8: which single
// byte stands for each code page 437 character, drawn from the terminal's
// line-drawing set where it has one, Latin-1 where the locale is that, and
// plain ASCII stand-ins for the rest.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/locale.h"

namespace platform {

// The characters of the VT100 line-drawing set ("q" horizontal line, "a"
// checkerboard, ...) mapped to the bytes the terminal shows them for; 0
// where it lacks one.
using LineDrawingMap = std::array<char, 128>;

// The map an acsc capability describes (pairs of VT100 character and the
// terminal's byte).
LineDrawingMap lineDrawingMapOf(std::string_view acsc);

struct CharacterSet {
  TextEncoding encoding = TextEncoding::Utf8;
  // The sequences that enter and leave the line-drawing set; both empty
  // when the terminal has none.
  std::string enterLineDrawing, leaveLineDrawing;
  LineDrawingMap lineDrawing{};
  bool hasLineDrawing() const { return !enterLineDrawing.empty(); }
};

// The character set for a terminal: its description's acsc, smacs and rmacs
// when it has all three; the VT100 designations ESC ( 0 and ESC ( B when it
// has acsc alone or its name is one of the VT100-like families (xterm,
// linux, screen, tmux, rxvt, vt100, vt220); no line-drawing set otherwise.
CharacterSet characterSetFor(TextEncoding encoding, std::string_view termName,
                             std::string_view acsc, std::string_view smacs,
                             std::string_view rmacs);

// One code page 437 character as a non-UTF-8 terminal gets it: one byte,
// to be sent inside the line-drawing set or outside it.
struct NarrowGlyph {
  char byte;
  bool lineDrawing;
};
NarrowGlyph narrowGlyph(uint8_t code, const CharacterSet& set);

}  // namespace platform
