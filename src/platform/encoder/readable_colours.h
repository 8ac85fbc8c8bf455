// Colours a terminal of sixteen colours can show readably. Such a terminal
// shows the ANSI colours in shades of its own, not the PC's: grey on brown
// is grey on yellow in xterm. The pairs sent there are chosen so that every
// glyph stands out at least 3:1 from its background in the common palettes
// (xterm's, VTE's and GNOME Terminal's, the Linux console's).
#pragma once

#include <cstdint>

#include "platform/encoder/terminal_writer.h"

namespace platform {

// The ANSI colour (0 to 15) that stands for a PC colour (0 to 15).
int ansiIndex(int pcColour);

// The contrast ratio of WCAG 2 (1 to 21) of two colours, by their relative
// luminance.
double contrastRatio(Rgb a, Rgb b);

// The lowest contrast of a PC foreground (0 to 15) on a PC background (0 to
// 7) among the common palettes.
double leastContrast(int foreground, int background);

// The least contrast a glyph is sent in.
inline constexpr double kReadableContrast = 3.0;

// The attribute whose colours go to a sixteen-colour terminal for attr:
// attr where its pair reads in every common palette (or hides its glyphs,
// its colours alike), else a pair that does; the blink bit is kept.
uint8_t readableAttribute(uint8_t attr);

// The background a blank of attr shows there: a blank takes its background
// alone, whatever its foreground, so that blanks of one PC background look
// alike (readableAttribute may set a single glyph on another).
int readableBackground(uint8_t attr);

// An attribute of attr's PC background (and blink) that readableAttribute
// sends with readableBackground(attr): attr itself where it is one.
uint8_t readableBlank(uint8_t attr);

}  // namespace platform
