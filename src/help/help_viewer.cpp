// The help command and its scrolling viewer: reads \QUILL\QUILL.HLP, shows
// it in a framed window with a divider and a position indicator beside the
// text, and scrolls it line by line (one region scroll and one new line)
// or page by page until Escape.
#include "help/help_viewer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "screen/palette.h"
#include "screen/text_output.h"
#include "screen/windows.h"

namespace help {
namespace {

// Indicator characters by kind: no scrolling, at the top, in between, at
// the bottom.
constexpr uint8_t kIndicatorChars[4] = {8, 25, 18, 24};
constexpr int kWheelLines = 3;  // lines of text one wheel step scrolls

using platform::kDown, platform::kEnd, platform::kHome, platform::kPgDn, platform::kPgUp,
    platform::kUp;

// The divider down the window that takes the frame's side lines and meets
// its top and bottom lines, for a frame with or without its shadow.
screen::Divider dividerFor(screen::Frame frame) {
  using screen::Divider, screen::Frame;
  switch (frame) {
    case Frame::DoubleAcrossSingleDown:
    case Frame::DoubleAcrossSingleDownShadowed: return Divider::SingleDownDoubleEnds;
    case Frame::SingleAcrossDoubleDown:
    case Frame::SingleAcrossDoubleDownShadowed: return Divider::DoubleDownSingleEnds;
    case Frame::Single:
    case Frame::SingleShadowed: return Divider::SingleDownSingleEnds;
    default: return Divider::DoubleDownDoubleEnds;
  }
}

class Viewer {
 public:
  Viewer(platform::Host& host, const TextWindow& window, int lineCount, const TextLines& lines)
      : host_(host), window_(window), lines_(lines), lineCount_(lineCount) {
    // A document that fits the window never scrolls: the top line stays 1.
    fits_ = lineCount_ <= window_.visibleRows;
    highestTop_ = std::max(lineCount_ - window_.visibleRows + 1, 1);
    shownRows_ = std::min(lineCount_, window_.visibleRows);
    right_ = window_.left + window_.width + 3;
    bottom_ = window_.top + shownRows_ + 1;
  }

  void open(std::string_view title) {
    platform::VideoMemory& video = host_.video();
    screen::drawWindow(video, {window_.top, window_.left, bottom_, right_}, window_.frame,
                       window_.frameColours, title);
    screen::drawDivider(video, {window_.top, right_ - 2, bottom_, right_ - 2},
                        dividerFor(window_.frame), window_.frameColours);
    drawPage();
    screen::attendWithin(host_.console(), {window_.top, window_.left, bottom_, right_});
    host_.console().restCursorAt(window_.top + 1, window_.left + 1);
  }

  // Acts on keys (and on the keys a click stands for) until Escape. The
  // last byte of the key text decides, so an extended key whose scan code
  // is Esc's also leaves: meant.
  void run() {
    for (;;) {
      for (const std::string& key : keysOf(host_.nextInput())) {
        if (key.back() == platform::kEscKey) return;
        if (platform::isExtended(key)) {
          extendedKey(platform::scanCodeOf(key));
        } else {
          refuse();
        }
      }
    }
  }

 private:
  void extendedKey(int scan) {
    const int before = top_;
    switch (scan) {
      case kDown: lineDown(); break;
      case kUp: lineUp(); break;
      case kHome: jumpTo(1); break;
      case kEnd: jumpTo(highestTop_); break;
      case kPgUp: pageBy(-shownRows_); break;
      case kPgDn: pageBy(shownRows_); break;
      default: refuse(); break;
    }
    if (top_ != before) restOnNewLines(top_ > before);
  }

  // The hidden cursor rests on the line that has just come into view, for
  // a reader that follows it: the bottom text row when the text moved up,
  // the top one when it moved down. A key that moved nothing leaves it.
  void restOnNewLines(bool movedUp) {
    host_.console().restCursorAt(movedUp ? bottom_ - 1 : window_.top + 1, window_.left + 1);
  }

  // Clicks on the window page, the wheel scrolls the lines there are.
  std::vector<std::string> keysOf(const platform::UserInput& input) const {
    if (!input.mouse) return {input.key};
    const int up = fits_ ? 0 : top_ - 1;
    const int down = fits_ ? 0 : highestTop_ - top_;
    return pageKeysForMouse({window_.top, window_.left, bottom_, right_}, up, down, *input.mouse);
  }

  void lineDown() {
    if (top_ == highestTop_) {
      refuse();
      return;
    }
    ++top_;
    scrollRegion(host_.video(), textRegion(), 1, kScrollUp, "");
    writeLine(bottom_ - 1, top_ + shownRows_ - 1);
    updateIndicator();
  }

  void lineUp() {
    if (top_ < 2) {
      refuse();
      return;
    }
    --top_;
    scrollRegion(host_.video(), textRegion(), 1, kScrollDown, "");
    writeLine(window_.top + 1, top_);
    updateIndicator();
  }

  // Home and End: the error sound when already there.
  void jumpTo(int top) {
    if (top_ == top) {
      refuse();
      return;
    }
    top_ = top;
    drawPage();
  }

  // PgUp and PgDn stop at the ends with the error sound and redraw anyway.
  void pageBy(int rows) {
    top_ += rows;
    if (top_ < 1 || top_ > highestTop_) {
      top_ = std::clamp(top_, 1, highestTop_);
      refuse();
    }
    drawPage();
  }

  void drawPage() {
    top_ = std::clamp(top_, 1, highestTop_);
    for (int i = 1; i <= shownRows_; ++i) writeLine(window_.top + i, top_ + i - 1);
    updateIndicator();
  }

  // The rows and columns of text inside the frame.
  screen::Rect textRegion() const {
    return {window_.top + 1, window_.left + 1, bottom_ - 1, right_ - 3};
  }

  void writeLine(int row, int documentLine) {
    screen::printAt(host_.console(), row, window_.left + 1, window_.text,
                    fitLine(lines_[static_cast<std::size_t>(documentLine - 1)], window_.width));
  }

  void updateIndicator() {
    if (indicatorAt_ != 0) writeIndicator(' ');
    indicatorAt_ = indicatorOffset();
    writeIndicator(kIndicatorChars[indicatorKind()]);
  }

  void writeIndicator(uint8_t c) {
    screen::printAt(host_.console(), window_.top + indicatorAt_, right_ - 1, window_.text,
                    std::string(1, static_cast<char>(c)));
  }

  int indicatorKind() const {
    if (fits_) return 0;
    if (top_ == 1) return 1;
    return top_ == highestTop_ ? 3 : 2;
  }

  // The row is T / ((N - V) / V) in single precision. It is a rough
  // position only: for a document shorter than twice the window the arrow
  // already starts low, which is meant.
  int indicatorOffset() const {
    if (fits_) return 1;
    const float ratio =
        static_cast<float>(lineCount_ - shownRows_) / static_cast<float>(shownRows_);
    const int offset = static_cast<int>(static_cast<float>(top_) / ratio + 0.5f);
    return std::clamp(offset, 1, shownRows_);
  }

  void refuse() { screen::errorTones(host_, window_.refusal); }

  platform::Host& host_;
  TextWindow window_;
  const TextLines& lines_;
  int lineCount_;         // N, the document's lines
  bool fits_ = false;
  int highestTop_ = 1;   // M, the highest top line
  int shownRows_ = 0;    // V, the rows of text shown
  int right_ = 0;
  int bottom_ = 0;
  int top_ = 1;          // T, the document line in the first text row
  int indicatorAt_ = 0;  // the indicator's row offset, 0 before it is drawn
};

void showMissingNotice(platform::Host& host) {
  constexpr screen::Rect kNotice{10, 19, 14, 62};
  screen::drawWindow(host.video(), kNotice, screen::Frame::Double, screen::kMessageText, "");
  screen::dropShadow(host.video(), screen::shadowOf(kNotice));
  platform::Console& console = host.console();
  screen::printAt(console, 11, 28, screen::kMessageText, "QUILL.HLP is not available");
  screen::printAt(console, 12, 23, screen::kMessageText, "Check QUILL directory for above file.");
  screen::printAt(console, 13, 22, screen::kMessageText, "Copy above file from installation disk.");
  host.nextInput();  // any key (a click too), read and discarded
}

}  // namespace

std::vector<std::string> pageKeysForMouse(const screen::Rect& window, int linesUp, int linesDown,
                                          const platform::MouseEvent& event) {
  switch (event.button) {
    case platform::MouseButton::WheelUp:
      return platform::repeatedKey(std::min(kWheelLines, linesUp), kUp);
    case platform::MouseButton::WheelDown:
      return platform::repeatedKey(std::min(kWheelLines, linesDown), kDown);
    case platform::MouseButton::Right: return {std::string(1, platform::kEscKey)};
    case platform::MouseButton::Left: break;
    default: return {};
  }
  const std::optional<screen::CellInRect> cell = screen::cellIn(window, event.row, event.column);
  if (!cell) return {};
  const bool topHalf = 2 * (cell->row - 1) < screen::rowsOf(window);
  return {platform::extendedKey(topHalf ? kPgUp : kPgDn)};
}

void viewTextLines(platform::Host& host, const TextWindow& window, int lineCount,
                   const TextLines& lines, std::string_view title) {
  lineCount = std::min(lineCount, static_cast<int>(lines.size()));
  if (lineCount < 1 || window.visibleRows < 1 || window.width < 1) return;
  Viewer viewer(host, window, lineCount, lines);
  viewer.open(title);
  viewer.run();
}

void showHelpDocument(platform::Host& host, const HelpStyle& style) {
  platform::Console& console = host.console();
  screen::printAt(console, 23, 10, screen::kPlainText, std::string(64, static_cast<char>(178)));
  screen::printAt(console, 23, 21, screen::kStatusText,
                  "\x18\x19 Keys to SCROLL  Press [ ESC ] to exit");
  TextLines lines(kHelpLineCapacity);
  const int count = loadTextLines(host.files(), kHelpDocumentPath, lines);
  if (count == 0) {
    showMissingNotice(host);
    return;
  }
  // A cut document ends in a line of asterisks, so the reader sees the cut.
  if (count < 0) lines[static_cast<std::size_t>(-count - 1)] = std::string(70, '*');
  TextWindow window;
  window.frame = style.frame;
  window.refusal = style.refusal;
  const int lineCount = std::abs(count);
  // The shadow follows the window, which is shorter for a short document.
  const int bottom = window.top + std::min(lineCount, window.visibleRows) + 1;
  const int right = window.left + window.width + 3;
  screen::dropShadow(host.video(), screen::shadowOf({window.top, window.left, bottom, right}));
  viewTextLines(host, window, lineCount, lines, "] HELP document [");
}

}  // namespace help
