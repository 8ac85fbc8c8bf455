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
#include "screen/text_output.h"
#include "screen/windows.h"

namespace help {
namespace {

// Indicator characters by kind: no scrolling, at the top, in between, at
// the bottom.
constexpr uint8_t kIndicatorChars[4] = {8, 25, 18, 24};

using platform::kDown, platform::kEnd, platform::kHome, platform::kPgDn, platform::kPgUp,
    platform::kUp;

// The divider that joins a frame of the given style.
int dividerStyleFor(int frameStyle) {
  switch ((frameStyle - 1) % 4) {
    case 1: return 7;
    case 2: return 6;
    case 3: return 8;
    default: return 5;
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
    screen::drawWindow(video, w_.top, w_.left, bottom_, right_, w_.frameStyle, w_.frameForeground,
                       w_.background, title);
    screen::drawDivider(video, w_.top, right_ - 2, bottom_, right_ - 2,
                        dividerStyleFor(w_.frameStyle), w_.frameForeground, w_.background);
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
    scrollRegion(host_.video(), w_.top + 1, w_.left + 1, bottom_ - 1, right_ - 3, 1, 1, "");
    writeLine(bottom_ - 1, t_ + v_ - 1);
    updateIndicator();
  }

  void lineUp() {
    if (t_ < 2) {
      refuse();
      return;
    }
    --t_;
    scrollRegion(host_.video(), w_.top + 1, w_.left + 1, bottom_ - 1, right_ - 3, 1, -1, "");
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

  void writeLine(int row, int documentLine) {
    screen::printAt(host_.console(), row, w_.left + 1, w_.textForeground, w_.background,
                    fitLine(lines_[static_cast<std::size_t>(documentLine - 1)], w_.width));
  }

  void updateIndicator() {
    if (r_ != 0) writeIndicator(' ');
    r_ = indicatorOffset();
    writeIndicator(kIndicatorChars[indicatorKind()]);
  }

  void writeIndicator(uint8_t c) {
    screen::printAt(host_.console(), w_.top + r_, right_ - 1, w_.textForeground, w_.background,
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
  screen::drawWindow(host.video(), 10, 19, 14, 62, 1, 7, 4, "");
  screen::dropShadow(host.video(), 12, 18, 14, 59);
  platform::Console& console = host.console();
  screen::printAt(console, 11, 28, 7, 4, "QUILL.HLP is not available");
  screen::printAt(console, 12, 23, 7, 4, "Check QUILL directory for above file.");
  screen::printAt(console, 13, 22, 7, 4, "Copy above file from installation disk.");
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
  screen::printAt(console, 23, 10, 7, 0, std::string(64, static_cast<char>(178)));
  screen::printAt(console, 23, 21, 0, 7, "\x18\x19 Keys to SCROLL  Press [ ESC ] to exit");
  TextLines lines(kHelpLineCapacity);
  const int count = loadTextLines(host.files(), kHelpDocumentPath, lines);
  if (count == 0) {
    showMissingNotice(host);
    return;
  }
  // A cut document ends in a line of asterisks, so the reader sees the cut.
  if (count < 0) lines.back() = std::string(70, '*');
  TextWindow window;
  window.frameStyle = style.frameStyle;
  window.refusal = style.refusal;
  const int lineCount = std::abs(count);
  // The shadow follows the window, which is shorter for a short document.
  const int bottom = window.top + std::min(lineCount, window.visibleRows) + 1;
  const int right = window.left + window.width + 3;
  screen::dropShadow(host.video(), window.top + 2, window.left - 1, bottom, right - 3);
  viewTextLines(host, window, lineCount, lines, "] HELP document [");
}

}  // namespace help
