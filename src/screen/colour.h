// The sixteen text-mode colours by their PC names, a pair of them for the
// text and the cells behind it, and the attribute byte they make.
#pragma once

#include <cstdint>

#include "platform/console.h"

namespace screen {

// Foregrounds 0 to 15; backgrounds are the first eight. A foreground from
// 16 on blinks (see blinking).
enum class Colour : uint8_t {
  Black, Blue, Green, Cyan, Red, Magenta, Brown, LightGrey,
  DarkGrey, LightBlue, LightGreen, LightCyan, LightRed, LightMagenta, Yellow, White,
};

// The blinking form of a foreground colour: its number plus 16.
constexpr Colour blinking(Colour colour) {
  return static_cast<Colour>(static_cast<int>(colour) + 16);
}

constexpr int colourNumber(Colour colour) { return static_cast<int>(colour); }

struct Colours {
  Colour foreground;
  Colour background;
};

// (background AND 7) x 16 + foreground; the foreground is not masked.
constexpr int textAttribute(Colours colours) {
  return (colourNumber(colours.background) & 7) * 16 + colourNumber(colours.foreground);
}

// Makes them the console's current colours (they stay set).
inline void setColours(platform::Console& console, Colours colours) {
  console.setColours(colourNumber(colours.foreground), colourNumber(colours.background));
}

}  // namespace screen
