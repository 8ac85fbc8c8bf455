// The BIOS window scroll (scroll a rectangle up or down, filling the freed
// rows with blanks) done on the text video page.
#include <algorithm>
#include <cstdint>

#include "help/help_viewer.h"
#include "screen/text_output.h"

namespace help {
namespace {

void copyRow(platform::VideoMemory& video, int from, int to, int left, int right) {
  for (int column = left; column <= right; ++column)
    video.setCell(to, column, video.charAt(from, column), video.attrAt(from, column));
}

void blankRow(platform::VideoMemory& video, int row, int left, int right, uint8_t attribute) {
  for (int column = left; column <= right; ++column) video.setCell(row, column, ' ', attribute);
}

}  // namespace

void scrollRegion(platform::VideoMemory& video, screen::Rect region, int lineCount, int direction,
                  std::string_view text) {
  if (direction != kScrollUp && direction != kScrollDown) return;
  // The BIOS keeps the lower-right corner on the screen.
  const int top = region.top, left = region.left;
  const int bottom = std::min(region.bottom, platform::kRows);
  const int right = std::min(region.right, platform::kColumns);
  if (top < 1 || left < 1 || top > bottom || left > right || lineCount < 0) return;
  // For the help window this is its top-left frame corner, so the freed
  // rows come out in the window's colours.
  const uint8_t attribute = video.attrAt(top - 1, left - 1);
  const int height = bottom - top + 1;
  const int shift = lineCount == 0 || lineCount >= height ? height : lineCount;
  if (direction == kScrollUp) {
    for (int row = top; row + shift <= bottom; ++row) copyRow(video, row + shift, row, left, right);
    for (int row = bottom - shift + 1; row <= bottom; ++row) blankRow(video, row, left, right, attribute);
  } else {
    for (int row = bottom; row - shift >= top; --row) copyRow(video, row - shift, row, left, right);
    for (int row = top; row < top + shift; ++row) blankRow(video, row, left, right, attribute);
  }
  screen::fastWrite(video, text, direction == kScrollUp ? bottom : top, left, attribute);
}

}  // namespace help
