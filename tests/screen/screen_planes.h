// Test helpers for screens: a rectangle of the video page as two planes,
// the characters (code page 437 shown as UTF-8 glyphs) and the attributes
// (one legend letter each), and builders of the expected planes.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/video.h"

namespace screen_test {

// The glyph of a code page 437 byte: ASCII as itself, the line, block and
// shade characters (176 to 223) as their box-drawing forms, others as '?'.
inline std::string glyph(uint8_t code) {
  static const char* const kBoxes[48] = {
      "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",
      "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",
      "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀"};
  if (code >= 32 && code < 127) return std::string(1, static_cast<char>(code));
  if (code >= 176 && code <= 223) return kBoxes[code - 176];
  return "?";
}

// Rows top to bottom, columns left to right, one line per row.
inline std::string charPlane(const platform::VideoMemory& video, int top, int left, int bottom,
                             int right) {
  std::string plane;
  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column) plane += glyph(video.charAt(row, column));
    plane += '\n';
  }
  return plane;
}

using Legend = std::map<uint8_t, char>;

// Each attribute as its legend letter; '?' for one the legend lacks.
inline std::string attrPlane(const platform::VideoMemory& video, int top, int left, int bottom,
                             int right, const Legend& legend) {
  std::string plane;
  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column) {
      const auto it = legend.find(video.attrAt(row, column));
      plane += it == legend.end() ? '?' : it->second;
    }
    plane += '\n';
  }
  return plane;
}

// Lines joined as a plane reads, for expected values.
inline std::string lines(std::initializer_list<std::string> rows) {
  std::string plane;
  for (const auto& row : rows) plane += row + '\n';
  return plane;
}

// A text of count copies of piece (for long frame lines).
inline std::string rep(const std::string& piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

}  // namespace screen_test
