// The credits box: a double-framed black-on-cyan box on the right half of
// the screen naming the menu's maker, with three small labelled boxes and
// a blinking label. It draws and returns; it waits for nothing.
#include "shell/credits.h"

#include "screen/colour.h"
#include "screen/text_output.h"
#include "screen/windows.h"

namespace shell {
namespace {

using screen::Colour;

constexpr screen::Colours kBoxText{Colour::Black, Colour::Cyan};
constexpr screen::Colours kBlinkingLabel{screen::blinking(Colour::LightCyan), Colour::Cyan};
constexpr screen::Rect kBox{4, 32, 18, 72};

// One of the small boxes, double across and single down, with its label.
void labelledBox(platform::Console& console, const screen::Rect& box, int labelColumn,
                 const char* label) {
  screen::drawWindow(console.video, box, screen::Frame::DoubleAcrossSingleDown, kBoxText, "");
  screen::printAt(console, box.top + 1, labelColumn, kBoxText, label);
}

// A single rule across the box, its ends on the double sides.
void drawRule(platform::VideoMemory& video, int row) {
  screen::drawDivider(video, {row, kBox.left, row, kBox.right},
                      screen::Divider::SingleAcrossDoubleSides, kBoxText);
}

}  // namespace

void showCredits(platform::Console& console, const edition::CreditsColumns& columns) {
  platform::VideoMemory& video = console.video;
  screen::drawWindow(video, kBox, screen::Frame::Double, kBoxText, "");
  // The shadow's right edge is an edition's own: one edition passes the
  // box's right edge minus 3 as usual, the other minus 4.
  screen::Rect shadow = screen::shadowOf(kBox);
  shadow.right = columns.shadowRight;
  screen::dropShadow(video, shadow);
  drawRule(video, 6);
  screen::printAt(console, 5, columns.heading, kBoxText, "Menu system courtesy of");
  screen::printAt(console, 7, 41, kBoxText, kMakerNameLine);
  screen::printAt(console, 8, 41, kBoxText, kMakerTownLine);
  screen::printAt(console, 9, 41, kBoxText, kMakerTelephoneLine);
  drawRule(video, 10);
  labelledBox(console, {11, 36, 13, 45}, 38, "Set-Up");
  labelledBox(console, {13, 47, 15, 57}, 49, "Service");
  labelledBox(console, {15, 59, 17, 69}, 61, "Upgrade");
  screen::printAt(console, 11, 49, kBlinkingLabel, "SAMPLE");
}

}  // namespace shell
