// The credits box: a double-framed black-on-cyan box on the right half of
// the screen naming the menu's maker, with three small labelled boxes and
// a blinking label. It draws and returns; it waits for nothing.
#include "shell/credits.h"

#include "screen/text_output.h"
#include "screen/windows.h"

namespace shell {
namespace {

constexpr int kInk = 0, kPaper = 3;  // black on cyan
constexpr int kBlinkingLightCyan = 27;

// One of the small single-sided boxes with its label.
void labelledBox(platform::Console& console, int top, int left, int bottom, int right,
                 int labelColumn, const char* label) {
  screen::drawWindow(console.video, top, left, bottom, right, 2, kInk, kPaper, "");
  screen::printAt(console, top + 1, labelColumn, kInk, kPaper, label);
}

}  // namespace

void showCredits(platform::Console& console, const edition::CreditsColumns& columns) {
  platform::VideoMemory& video = console.video;
  screen::drawWindow(video, 4, 32, 18, 72, 1, kInk, kPaper, "");
  // The shadow's right edge is an edition's own: one edition passes the
  // box's right edge minus 3 as usual, the other minus 4.
  screen::dropShadow(video, 6, 31, 18, columns.shadowRight);
  screen::drawDivider(video, 6, 32, 6, 72, 3, kInk, kPaper);
  screen::printAt(console, 5, columns.heading, kInk, kPaper,
                  "Menu system courtesy of");
  screen::printAt(console, 7, 41, kInk, kPaper, kMakerNameLine);
  screen::printAt(console, 8, 41, kInk, kPaper, kMakerTownLine);
  screen::printAt(console, 9, 41, kInk, kPaper, kMakerTelephoneLine);
  screen::drawDivider(video, 10, 32, 10, 72, 3, kInk, kPaper);
  labelledBox(console, 11, 36, 13, 45, 38, "Set-Up");
  labelledBox(console, 13, 47, 15, 57, 49, "Service");
  labelledBox(console, 15, 59, 17, 69, 61, "Upgrade");
  screen::printAt(console, 11, 49, kBlinkingLightCyan, kPaper, "SAMPLE");
}

}  // namespace shell
