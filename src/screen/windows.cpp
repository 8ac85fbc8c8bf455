// Windows with frames and titles, dividers that join a frame, shadows that
// darken the cells beside a window, the full-screen backdrop and the
// one-key question. Everything but the backdrop's fill and the echoed
// answer goes straight into video memory.
#include "screen/windows.h"

#include <algorithm>
#include <cstdint>

#include "screen/palette.h"
#include "screen/text_output.h"

namespace screen {
namespace {

struct FrameChars {
  uint8_t topLeft, topRight, bottomLeft, bottomRight, vertical, horizontal;
};

// The four frames without a shadow, code page 437.
constexpr FrameChars kFrames[4] = {
    {201, 187, 200, 188, 186, 205},  // double
    {213, 184, 212, 190, 179, 205},  // double horizontal, single vertical
    {214, 183, 211, 189, 186, 196},  // single horizontal, double vertical
    {218, 191, 192, 217, 179, 196},  // single
};

struct DividerChars {
  uint8_t line, firstEnd, secondEnd;
};

// The four dividers across, then the four down, in the order of Divider.
constexpr DividerChars kDividers[8] = {
    {205, 204, 185}, {205, 198, 181}, {196, 199, 182}, {196, 195, 180},
    {186, 203, 202}, {186, 210, 208}, {179, 209, 207}, {179, 194, 193},
};

std::string repeated(int count, uint8_t c) {
  return std::string(static_cast<size_t>(std::max(count, 0)), static_cast<char>(c));
}

std::string oneChar(uint8_t c) { return std::string(1, static_cast<char>(c)); }

// The black shadow of the shadowed frames: column left - 1 below the top
// line and the row under the window, drawn before the frame.
void drawBlackShadow(platform::VideoMemory& video, const Rect& window) {
  for (int row = window.top + 1; row <= window.bottom; ++row)
    fastWrite(video, " ", row, window.left - 1, 0);
  const std::string below = repeated(window.right - window.left, ' ');
  fastWrite(video, below, window.bottom + 1, window.left - 1, 0);
}

// Frame::None is a plain filled rectangle.
void fillRectangle(platform::VideoMemory& video, const Rect& window, int attribute) {
  const std::string blanks = repeated(window.right - window.left + 1, ' ');
  for (int row = window.top; row <= window.bottom; ++row)
    fastWrite(video, blanks, row, window.left, attribute);
}

// Rounds half of length to the nearest whole number, a half to the even one.
int halfRoundedToEven(int length) {
  const int half = length / 2;
  if (length % 2 == 0) return half;
  return half % 2 == 0 ? half : half + 1;
}

}  // namespace

void drawWindow(platform::VideoMemory& video, const Rect& window, Frame frame, Colours colours,
                std::string_view title) {
  const int attribute = textAttribute(colours);
  int style = static_cast<int>(frame);
  if (frame == Frame::None) {
    fillRectangle(video, window, attribute);
    return;
  }
  if (style < 1 || style > 8) return;  // no frame characters for it
  if (style > 4) {
    style -= 4;
    drawBlackShadow(video, window);
  }
  const FrameChars& f = kFrames[style - 1];
  const int inner = window.right - window.left - 1;
  const std::string topLine =
      oneChar(f.topLeft) + repeated(inner, f.horizontal) + oneChar(f.topRight);
  const std::string middleLine = oneChar(f.vertical) + repeated(inner, ' ') + oneChar(f.vertical);
  const std::string bottomLine =
      oneChar(f.bottomLeft) + repeated(inner, f.horizontal) + oneChar(f.bottomRight);
  fastWrite(video, topLine, window.top, window.left, attribute);
  for (int row = window.top + 1; row <= window.bottom - 1; ++row)
    fastWrite(video, middleLine, row, window.left, attribute);
  fastWrite(video, bottomLine, window.bottom, window.left, attribute);
  if (!title.empty()) fastWrite(video, title, window.top, window.left + 3, attribute);
}

void drawDivider(platform::VideoMemory& video, const Rect& line, Divider divider,
                 Colours colours) {
  const int style = static_cast<int>(divider);
  if (style < 1 || style > 8) return;
  const DividerChars& d = kDividers[style - 1];
  const int attribute = textAttribute(colours);
  if (style <= 4) {
    fastWrite(video, repeated(line.right - line.left, d.line), line.top, line.left, attribute);
  } else {
    for (int row = line.top + 1; row <= line.bottom - 1; ++row)
      fastWrite(video, oneChar(d.line), row, line.left, attribute);
  }
  fastWrite(video, oneChar(d.firstEnd), line.top, line.left, attribute);
  fastWrite(video, oneChar(d.secondEnd), line.bottom, line.right, attribute);
}

void dropShadow(platform::VideoMemory& video, const Rect& shadow) {
  if (isColourDisplay(video) == 0) return;
  // The shade comes from one sampled cell: its foreground made dark, or
  // dark grey when it has no dark counterpart. Rows are 160 bytes apart.
  const int sampled = video.attrAt(shadow.bottom - 1, shadow.right + 1) & 15;
  const auto shade = static_cast<uint8_t>(sampled - 8 >= 1 ? sampled - 8 : 8);
  for (int row = shadow.top - 1; row <= shadow.bottom + 1; ++row)
    video.poke(platform::VideoMemory::cellOffset(row, shadow.left) + 1, shade);
  for (int column = shadow.left + 1; column <= shadow.right + 2; ++column)
    video.poke(platform::VideoMemory::cellOffset(shadow.bottom + 1, column) + 1, shade);
}

void drawBackdrop(platform::Console& console) {
  constexpr Rect kScreen{1, 1, platform::kRows, platform::kColumns};
  constexpr int kStatusDividerRow = 21;
  drawWindow(console.video, kScreen, Frame::Double, kStatusText, "] ORB [");
  setColours(console, kPlainText);
  const std::string shade = repeated(kScreen.right - 2, 178);
  for (int row = kScreen.top + 1; row <= kScreen.bottom - 1; ++row) {
    console.moveCursor(row, kScreen.left + 1);
    console.print(shade);
  }
  drawDivider(console.video, {kStatusDividerRow, kScreen.left, kStatusDividerRow, kScreen.right},
              Divider::DoubleAcrossDoubleSides, kStatusText);
}

std::string questionKeyForMouse(const platform::MouseEvent& event) {
  if (event.button != platform::MouseButton::Right) return "";
  return std::string(1, kRightClickAnswer);
}

namespace {

// The next key of a question, clicks turned into their keys; a click that
// is nothing here is passed over.
std::string nextQuestionKey(platform::Host& host) {
  for (;;) {
    platform::UserInput input = host.nextInput();
    if (!input.mouse) return std::move(input.key);
    std::string key = questionKeyForMouse(*input.mouse);
    if (!key.empty()) return key;
  }
}

}  // namespace

std::string askKey(platform::Host& host, int row, int column, Colours colours,
                   std::string_view prompt, const ErrorSound& refusal) {
  platform::Console& console = host.console();
  setColours(console, colours);
  const std::string text = std::string(prompt) + " [ ]";
  const int length = static_cast<int>(text.size());
  const int shownAt = column == 0 ? 40 - halfRoundedToEven(length) : column;
  const int answerColumn = shownAt + length - 2;
  std::string key;
  for (;;) {
    fastWrite(console.video, text, row, shownAt, textAttribute(colours));
    console.moveCursor(row, answerColumn);
    console.showCursor(true);
    console.setCursorShape(7, 7);
    key = nextQuestionKey(host);
    const auto first = static_cast<unsigned char>(key[0]);
    if (first >= 33 && first <= 126) break;
    errorTones(host, refusal);
  }
  console.print(key);
  console.showCursor(false);
  return key;
}

}  // namespace screen
