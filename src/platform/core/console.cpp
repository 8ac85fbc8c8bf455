// Console output on the text screen model.
#include "platform/console.h"

#include <cstring>

namespace platform {

void Console::setColours(int foreground, int background) {
  foreground_ = foreground;
  background_ = background;
}

uint8_t Console::attribute() const {
  // As the PC's text colour call does it: a foreground above 15 sets the
  // blink bit, the colour itself is taken from the low four bits.
  int attr = ((background_ & 7) << 4) | (foreground_ & 15);
  if (foreground_ > 15) attr |= 0x80;
  return static_cast<uint8_t>(attr);
}

void Console::moveCursor(int row, int column) {
  cursor_.row = row;
  cursor_.column = column;
}

void Console::setCursorShape(int start, int stop) {
  cursor_.shapeStart = start;
  cursor_.shapeStop = stop;
}

void Console::lineFeed() {
  cursor_.column = 1;
  if (cursor_.row < kRows) {
    ++cursor_.row;
    return;
  }
  // Scroll rows 2 to 25 up by one and blank the last row.
  for (int row = 1; row < kRows; ++row)
    for (int col = 1; col <= kColumns; ++col)
      video.setCell(row, col, video.charAt(row + 1, col), video.attrAt(row + 1, col));
  for (int col = 1; col <= kColumns; ++col) video.setCell(kRows, col, ' ', attribute());
}

void Console::print(std::string_view text) {
  const uint8_t attr = attribute();
  for (char c : text) {
    if (cursor_.column > kColumns) lineFeed();
    video.setCell(cursor_.row, cursor_.column, static_cast<uint8_t>(c), attr);
    ++cursor_.column;
  }
}

void Console::printLine(std::string_view text) {
  print(text);
  lineFeed();
}

void Console::clearScreen() {
  video.clear(attribute());
  restCursorAt(0, 0);
  attendWithin({});
  endNotice();
  cursor_.row = 1;
  cursor_.column = 1;
}

}  // namespace platform
