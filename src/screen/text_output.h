// The text screen primitives every drawing routine is built from: printing
// at a place in given colours, the fast write into video memory, and the
// small services beside them (keyboard flush, display kind, file test,
// error sound).
#pragma once

#include <string_view>
#include <vector>

#include "platform/host.h"
#include "screen/colour.h"

namespace screen {

// Sets the console colours (they stay set), moves the cursor and prints the
// text there. column 0 centres the text on the screen, a negative column
// centres it on |column|.
void printAt(platform::Console& console, int row, int column, Colours colours,
             std::string_view text);

// Stores the text with the attribute's low byte into consecutive cells
// from (row, column), wrapping to the next row; cursor and colours stay.
void fastWrite(platform::VideoMemory& video, std::string_view text, int row, int column,
               int attribute);

// Discards every key waiting and returns at once; only keys that came with
// the last Esc read stay, once, for the screen after the one it closed
// (Host::flushKeyboard).
void flushKeyboard(platform::Host& host);
// Lets ms pass, then discards every key typed until then, an Esc's
// companions too: nothing typed ahead meanwhile is taken.
void dropKeysFor(platform::Host& host, int ms);

// 0 for a monochrome display, 1 otherwise.
int isColourDisplay(const platform::VideoMemory& video);

// True when a directory search finds an entry matching name; an empty name
// is never searched for.
bool fileExists(platform::Files& files, std::string_view name);

// An edition's error sound: one tone of each frequency in turn.
struct ErrorSound {
  std::vector<int> frequencies;
};

// The error sound's tones, each one timer tick long.
std::vector<platform::Tone> errorToneList(const ErrorSound& sound);
// Plays the error sound.
void errorTones(platform::Host& host, const ErrorSound& sound);

}  // namespace screen
