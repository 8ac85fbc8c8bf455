// The help command and its scrolling viewer: reads \QUILL\QUILL.HLP, shows
// it in a framed window with a divider and a position indicator beside the
// text, and scrolls it line by line (one region scroll and one new line)
// or page by page until Escape.
#include "help/help_viewer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/keys.h"
#include "screen/palette.h"
#include "screen/text_output.h"
#include "screen/windows.h"

namespace help {
namespace {

// Indicator characters by kind: no scrolling, at the top, in between, at
// the bottom.
constexpr uint8_t kIndicatorChars[4] = {8, 25, 18, 24};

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
      : host_(host), w_(window), lines_(lines), n_(lineCount) {
    // A document that fits the window never scrolls: the top line stays 1.
    fits_ = n_ <= w_.visibleRows;
    m_ = std::max(n_ - w_.visibleRows + 1, 1);
    v_ = std::min(n_, w_.visibleRows);
    right_ = w_.left + w_.width + 3;
    bottom_ = w_.top + v_ + 1;
  }

  void open(std::string_view title) {
    platform::VideoMemory& video = host_.video();
    screen::drawWindow(video, {w_.top, w_.left, bottom_, right_}, w_.frame, w_.frameColours, title);
    screen::drawDivider(video, {w_.top, right_ - 2, bottom_, right_ - 2}, dividerFor(w_.frame),
                        w_.frameColours);
    drawPage();
  }

  // Acts on keys until Escape.
  void run() {
    for (std::string key = host_.nextKey(); static_cast<uint8_t>(key.back()) != 27;
         key = host_.nextKey()) {
      if (key.size() == 2 && key[0] == '\0') {
        extendedKey(static_cast<uint8_t>(key[1]));
      } else {
        refuse();
      }
    }
  }

 private:
  void extendedKey(int scan) {
    switch (scan) {
      case kDown: lineDown(); break;
      case kUp: lineUp(); break;
      case kHome: jumpTo(1); break;
      case kEnd: jumpTo(m_); break;
      case kPgUp: pageBy(-v_); break;
      case kPgDn: pageBy(v_); break;
      default: refuse(); break;
    }
  }

  void lineDown() {
    if (t_ == m_) {
      refuse();
      return;
    }
    ++t_;
    scrollRegion(host_.video(), textRegion(), 1, kScrollUp, "");
    writeLine(bottom_ - 1, t_ + v_ - 1);
    updateIndicator();
  }

  void lineUp() {
    if (t_ < 2) {
      refuse();
      return;
    }
    --t_;
    scrollRegion(host_.video(), textRegion(), 1, kScrollDown, "");
    writeLine(w_.top + 1, t_);
    updateIndicator();
  }

  // Home and End: the error sound when already there.
  void jumpTo(int top) {
    if (t_ == top) {
      refuse();
      return;
    }
    t_ = top;
    drawPage();
  }

  // PgUp and PgDn stop at the ends with the error sound and redraw anyway.
  void pageBy(int rows) {
    t_ += rows;
    if (t_ < 1 || t_ > m_) {
      t_ = std::clamp(t_, 1, m_);
      refuse();
    }
    drawPage();
  }

  void drawPage() {
    t_ = std::clamp(t_, 1, m_);
    for (int i = 1; i <= v_; ++i) writeLine(w_.top + i, t_ + i - 1);
    updateIndicator();
  }

  // The rows and columns of text inside the frame.
  screen::Rect textRegion() const { return {w_.top + 1, w_.left + 1, bottom_ - 1, right_ - 3}; }

  void writeLine(int row, int documentLine) {
    screen::printAt(host_.console(), row, w_.left + 1, w_.text,
                    fitLine(lines_[static_cast<std::size_t>(documentLine - 1)], w_.width));
  }

  void updateIndicator() {
    if (r_ != 0) writeIndicator(' ');
    r_ = indicatorOffset();
    writeIndicator(kIndicatorChars[indicatorKind()]);
  }

  void writeIndicator(uint8_t c) {
    screen::printAt(host_.console(), w_.top + r_, right_ - 1, w_.text,
                    std::string(1, static_cast<char>(c)));
  }

  int indicatorKind() const {
    if (fits_) return 0;
    if (t_ == 1) return 1;
    return t_ == m_ ? 3 : 2;
  }

  // The row is T / ((N - V) / V) in single precision. It is a rough
  // position only: for a document shorter than twice the window the arrow
  // already starts low, which is meant.
  int indicatorOffset() const {
    if (fits_) return 1;
    const float ratio = static_cast<float>(n_ - v_) / static_cast<float>(v_);
    const int offset = static_cast<int>(static_cast<float>(t_) / ratio + 0.5f);
    return std::clamp(offset, 1, v_);
  }

  void refuse() { screen::errorTones(host_, w_.refusal); }

  platform::Host& host_;
  TextWindow w_;
  const TextLines& lines_;
  int n_;
  bool fits_ = false;
  int m_ = 1;  // the highest top line
  int v_ = 0;  // visible rows
  int right_ = 0;
  int bottom_ = 0;
  int t_ = 1;  // the document line in the first text row
  int r_ = 0;  // the indicator's row offset, 0 before it is drawn
};

void showMissingNotice(platform::Host& host) {
  constexpr screen::Rect kNotice{10, 19, 14, 62};
  screen::drawWindow(host.video(), kNotice, screen::Frame::Double, screen::kMessageText, "");
  screen::dropShadow(host.video(), screen::shadowOf(kNotice));
  platform::Console& console = host.console();
  screen::printAt(console, 11, 28, screen::kMessageText, "QUILL.HLP is not available");
  screen::printAt(console, 12, 23, screen::kMessageText, "Check QUILL directory for above file.");
  screen::printAt(console, 13, 22, screen::kMessageText, "Copy above file from installation disk.");
  host.nextKey();  // any key, read and discarded
}

}  // namespace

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
  if (count < 0) lines.back() = std::string(70, '*');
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
