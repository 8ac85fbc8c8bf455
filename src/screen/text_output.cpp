// The text screen primitives: printing at a place through the console, the
// fast write straight into the video page, and the small services beside
// them (keyboard flush, display kind, file test, error sound).
#include "screen/text_output.h"

#include <vector>

namespace screen {

void printAt(platform::Console& console, int row, int column, Colours colours,
             std::string_view text) {
  const int half = static_cast<int>(text.size()) / 2;
  if (column == 0) {
    column = 40 - half;
  } else if (column < 0) {
    column = -column - half;
  }
  setColours(console, colours);
  console.moveCursor(row, column);
  console.print(text);
}

void fastWrite(platform::VideoMemory& video, std::string_view text, int row, int column,
               int attribute) {
  if (text.empty()) return;
  // Rows are 80 cells apart, so a text running past the right edge simply
  // continues on the next row. The page is plain memory, written the same
  // way on every display.
  int offset = platform::VideoMemory::cellOffset(row, column);
  const auto attr = static_cast<uint8_t>(attribute & 0xFF);
  for (char c : text) {
    video.poke(offset, static_cast<uint8_t>(c));
    video.poke(offset + 1, attr);
    offset += 2;
  }
}

void flushKeyboard(platform::Host& host) {
  host.flushKeyboard(platform::Host::FlushKeeps::WhatCameWithEsc);
}

void dropKeysFor(platform::Host& host, int ms) {
  host.pause(ms);
  host.flushKeyboard(platform::Host::FlushKeeps::Nothing);
}

int isColourDisplay(const platform::VideoMemory& video) { return video.monochrome ? 0 : 1; }

bool fileExists(platform::Files& files, std::string_view name) {
  if (name.empty()) return false;
  return files.findFirst(name);
}

std::vector<platform::Tone> errorToneList(const ErrorSound& sound) {
  std::vector<platform::Tone> tones;
  for (int frequency : sound.frequencies)
    tones.push_back({frequency, platform::kTimerTickMs});
  return tones;
}

void errorTones(platform::Host& host, const ErrorSound& sound) {
  host.playTones(errorToneList(sound), false);
}

}  // namespace screen
