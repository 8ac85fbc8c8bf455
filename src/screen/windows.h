// Windows, frames, dividers, shadows, the full-screen backdrop and the
// one-key question, all drawn straight into video memory.
#pragma once

#include <string>
#include <string_view>

#include "platform/host.h"
#include "screen/colour.h"
#include "screen/rect.h"
#include "screen/text_output.h"

namespace screen {

// The frame styles of drawWindow, by the lines that run across (top and
// bottom) and down (the sides), and the same four with a black shadow
// drawn left of and below the window first. None fills the rectangle
// without a frame.
enum class Frame {
  None = 0,
  Double,
  DoubleAcrossSingleDown,
  SingleAcrossDoubleDown,
  Single,
  DoubleShadowed,
  DoubleAcrossSingleDownShadowed,
  SingleAcrossDoubleDownShadowed,
  SingleShadowed,
};

// The dividers of drawDivider, by their line and the frame lines their
// ends meet: across a window, ending on its sides, or down it, ending on
// its top and bottom lines.
enum class Divider {
  DoubleAcrossDoubleSides = 1,
  DoubleAcrossSingleSides,
  SingleAcrossDoubleSides,
  SingleAcrossSingleSides,
  DoubleDownDoubleEnds,
  DoubleDownSingleEnds,
  SingleDownDoubleEnds,
  SingleDownSingleEnds,
};

// The frame of the given style (its title from the window's fourth column
// on); Frame::None fills the rectangle in the colours.
void drawWindow(platform::VideoMemory& video, const Rect& window, Frame frame, Colours colours,
                std::string_view title);
// An across divider runs along line.top from line.left to line.right, a
// down divider along line.left from line.top to line.bottom; its end
// characters stand on those first and last cells.
void drawDivider(platform::VideoMemory& video, const Rect& line, Divider divider,
                 Colours colours);
// Darkens column shadow.left (rows shadow.top - 1 to shadow.bottom + 1)
// and row shadow.bottom + 1 (columns shadow.left + 1 to shadow.right + 2);
// nothing on a monochrome display. shadowOf(window) is the usual rectangle.
void dropShadow(platform::VideoMemory& video, const Rect& shadow);
// Names the window to the console as the one the user works in, around
// the cursor's cell: a terminal window smaller than the screen shows all
// of it where it fits.
inline void attendWithin(platform::Console& console, const Rect& window) {
  console.attendWithin({window.top, window.left, window.bottom, window.right});
}
// The background: framed screen with the title bar, shaded fill, divider
// on row 21 above the status rows.
void drawBackdrop(platform::Console& console);
// What a right click answers a question: a key askKey takes (Esc is none)
// that no question of the system takes as yes, no or save, so it is the
// question's "any other key", the way out.
inline constexpr char kRightClickAnswer = '-';

// Shows prompt + " [ ]" from column (0: centred) and waits for a key from
// 33 to 126 (others sound the error tones): the key as typed. A right
// click answers kRightClickAnswer.
[[nodiscard]] std::string askKey(platform::Host& host, int row, int column, Colours colours,
                                 std::string_view prompt, const ErrorSound& refusal);
// The key a click or wheel step is to a question: a right click is
// kRightClickAnswer; anything else is nothing ("").
std::string questionKeyForMouse(const platform::MouseEvent& event);

}  // namespace screen
