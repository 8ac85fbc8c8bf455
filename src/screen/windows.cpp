// Windows with frames and titles, dividers that join a frame, shadows that
// darken the cells beside a window, the full-screen backdrop and the
// one-key question. Everything but the backdrop's fill and the echoed
// answer goes straight into video memory.
#include "screen/windows.h"

#include <algorithm>
#include <cstdint>

#include "screen/text_output.h"

namespace screen {
namespace {

struct FrameChars {
  uint8_t topLeft, topRight, bottomLeft, bottomRight, vertical, horizontal;
};

// Frame styles 1 to 4, code page 437.
constexpr FrameChars kFrames[4] = {
    {201, 187, 200, 188, 186, 205},  // double
    {213, 184, 212, 190, 179, 205},  // double horizontal, single vertical
    {214, 183, 211, 189, 186, 196},  // single horizontal, double vertical
    {218, 191, 192, 217, 179, 196},  // single
};

struct DividerChars {
  uint8_t line, firstEnd, secondEnd;
};

// Divider styles 1 to 4 run across, 5 to 8 run down.
constexpr DividerChars kDividers[8] = {
    {205, 204, 185}, {205, 198, 181}, {196, 199, 182}, {196, 195, 180},
    {186, 203, 202}, {186, 210, 208}, {179, 209, 207}, {179, 194, 193},
};

std::string repeated(int count, uint8_t c) {
  return std::string(static_cast<size_t>(std::max(count, 0)), static_cast<char>(c));
}

std::string oneChar(uint8_t c) { return std::string(1, static_cast<char>(c)); }

// The black shadow of styles 5 to 8: column left - 1 below the top line
// and the row under the window, drawn before the frame.
void drawBlackShadow(platform::VideoMemory& video, int top, int left, int bottom, int right) {
  for (int row = top + 1; row <= bottom; ++row) fastWrite(video, " ", row, left - 1, 0);
  fastWrite(video, repeated(right - left, ' '), bottom + 1, left - 1, 0);
}

// Style 0 is a plain filled rectangle.
void fillRectangle(platform::VideoMemory& video, int top, int left, int bottom, int right,
                   int attribute) {
  const std::string blanks = repeated(right - left + 1, ' ');
  for (int row = top; row <= bottom; ++row) fastWrite(video, blanks, row, left, attribute);
}

// Rounds half of length to the nearest whole number, a half to the even one.
int halfRoundedToEven(int length) {
  const int half = length / 2;
  if (length % 2 == 0) return half;
  return half % 2 == 0 ? half : half + 1;
}

}  // namespace

void drawWindow(platform::VideoMemory& video, int top, int left, int bottom, int right,
                int style, int foreground, int background, std::string_view title) {
  const int attribute = textAttribute(foreground, background);
  if (style == 0) {
    fillRectangle(video, top, left, bottom, right, attribute);
    return;
  }
  if (style < 1 || style > 8) return;  // no frame characters for it
  if (style > 4) {
    style -= 4;
    drawBlackShadow(video, top, left, bottom, right);
  }
  const FrameChars& f = kFrames[style - 1];
  const int w = right - left - 1;
  const std::string topLine = oneChar(f.topLeft) + repeated(w, f.horizontal) + oneChar(f.topRight);
  const std::string middleLine = oneChar(f.vertical) + repeated(w, ' ') + oneChar(f.vertical);
  const std::string bottomLine =
      oneChar(f.bottomLeft) + repeated(w, f.horizontal) + oneChar(f.bottomRight);
  fastWrite(video, topLine, top, left, attribute);
  for (int row = top + 1; row <= bottom - 1; ++row) fastWrite(video, middleLine, row, left, attribute);
  fastWrite(video, bottomLine, bottom, left, attribute);
  if (!title.empty()) fastWrite(video, title, top, left + 3, attribute);
}

void drawDivider(platform::VideoMemory& video, int firstRow, int firstColumn, int secondRow,
                 int secondColumn, int style, int foreground, int background) {
  if (style < 1 || style > 8) return;
  const DividerChars& d = kDividers[style - 1];
  const int attribute = textAttribute(foreground, background);
  if (style <= 4) {
    fastWrite(video, repeated(secondColumn - firstColumn, d.line), firstRow, firstColumn,
              attribute);
  } else {
    for (int row = firstRow + 1; row <= secondRow - 1; ++row)
      fastWrite(video, oneChar(d.line), row, firstColumn, attribute);
  }
  fastWrite(video, oneChar(d.firstEnd), firstRow, firstColumn, attribute);
  fastWrite(video, oneChar(d.secondEnd), secondRow, secondColumn, attribute);
}

void dropShadow(platform::VideoMemory& video, int top, int left, int bottom, int right) {
  if (video.monochrome()) return;
  // The shade comes from one sampled cell: its foreground made dark, or
  // dark grey when it has no dark counterpart. Rows are 160 bytes apart.
  const int sampled = video.attrAt(bottom - 1, right + 1) & 15;
  const auto shade = static_cast<uint8_t>(sampled - 8 >= 1 ? sampled - 8 : 8);
  for (int row = top - 1; row <= bottom + 1; ++row)
    video.poke(platform::VideoMemory::cellOffset(row, left) + 1, shade);
  for (int column = left + 1; column <= right + 2; ++column)
    video.poke(platform::VideoMemory::cellOffset(bottom + 1, column) + 1, shade);
}

void drawBackdrop(platform::Console& console) {
  drawWindow(console.video, 1, 1, 25, 80, 1, 0, 7, "] ORB [");
  console.setColours(7, 0);
  const std::string shade = repeated(78, 178);
  for (int row = 2; row <= 24; ++row) {
    console.moveCursor(row, 2);
    console.print(shade);
  }
  drawDivider(console.video, 21, 1, 21, 80, 1, 0, 7);
}

void askKey(platform::Host& host, int row, int& column, int foreground, int background,
            std::string_view prompt, std::string& answer, const ErrorSound& refusal) {
  platform::Console& console = host.console();
  console.setColours(foreground, background);
  const std::string text = std::string(prompt) + " [ ]";
  const int length = static_cast<int>(text.size());
  if (column == 0) column = 40 - halfRoundedToEven(length);
  const int answerColumn = column + length - 2;
  std::string key;
  for (;;) {
    fastWrite(console.video, text, row, column, textAttribute(foreground, background));
    console.moveCursor(row, answerColumn);
    console.showCursor(true);
    console.setCursorShape(7, 7);
    key = host.nextKey();
    const auto first = static_cast<unsigned char>(key[0]);
    if (first >= 33 && first <= 126) break;
    errorTones(host, refusal);
  }
  console.print(key);
  console.showCursor(false);
  answer = key;
}

}  // namespace screen
