// Fuzzes the screen encoder over pairs of screens: the input picks a
// terminal description, a colour mode, a character set and a window for the
// screen to stand in and whether the hidden cursor rests on a cell, draws
// a first screen, then each following frame shifts a span of rows and
// changes some cells; the first is followed by
// the probe of the terminal's claims, as the host sends it. Every frame is
// replayed through a model of the window, which must then show exactly the
// screen at its place and blank black cells beside it, with the whole
// window as the scroll region, outside the line-drawing set, and nothing
// sent that the encoder must not.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/encoder/encoder.h"
#include "support/model_terminal.h"
#include "support/shifted_screen.h"
#include "support/terminal_descriptions.h"

namespace {

using platform::kColumns;
using platform::kRows;

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool more() const { return at_ < size_; }
  uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
  int below(int limit) { return next() % limit; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// Runs of one cell, each a glyph, an attribute and a length, from (row,
// column) on until `cells` cells are drawn.
void drawRuns(platform::VideoMemory& video, Input& in, int row, int column, int cells) {
  while (cells > 0 && row <= kRows) {
    const uint8_t glyph = in.next();
    const uint8_t attr = in.next();
    for (int length = 1 + in.below(32); length > 0 && cells > 0 && row <= kRows; --length, --cells) {
      video.setCell(row, column, glyph, attr);
      if (++column > kColumns) column = 1, ++row;
    }
  }
}

void nextFrame(platform::VideoMemory& video, Input& in) {
  const int top = 1 + in.below(kRows);
  const int bottom = top + in.below(kRows - top + 1);
  if (bottom > top) {
    const int count = 1 + in.below(bottom - top);
    video = test_support::shifted(video, top, bottom, in.next() % 2 == 0 ? count : -count);
  }
  for (int changes = in.below(4); changes > 0; --changes)
    drawRuns(video, in, 1 + in.below(kRows), 1 + in.below(kColumns), 1 + in.below(120));
}

const std::vector<test_support::Description>& descriptions() {
  static const std::vector<test_support::Description> known = [] {
    std::string missing;
    return test_support::knownDescriptions(missing);
  }();
  return known;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(data, size);
  const auto& d = descriptions()[static_cast<size_t>(in.below(static_cast<int>(descriptions().size())))];
  const uint8_t choice = in.next();
  constexpr platform::ColourMode kModes[] = {platform::ColourMode::Ansi16,
                                             platform::ColourMode::Palette256,
                                             platform::ColourMode::Direct};
  const platform::CharacterSet set = choice & 4 ? d.narrow : platform::CharacterSet{};
  // The screen's own size, centred with rows and columns beside it, lower
  // only, and in the corner of a wider window.
  struct Window {
    int rows, columns;
    platform::Alignment alignment;
  };
  constexpr Window kWindows[] = {{kRows, kColumns, platform::Alignment::Centred},
                                 {40, 120, platform::Alignment::Centred},
                                 {40, kColumns, platform::Alignment::Centred},
                                 {31, 101, platform::Alignment::TopLeft}};
  const Window& window = kWindows[(choice >> 3) % 4];
  const platform::ColourMode mode = kModes[choice % 3];
  platform::ScreenEncoder encoder(mode, d.caps, set);
  encoder.setWindow(window.rows, window.columns, window.alignment);
  test_support::ModelTerminal terminal(d.caps.repeatsMultibyteCharacters, window.rows,
                                       window.columns);
  platform::VideoMemory video;
  drawRuns(video, in, 1, 1, kRows * kColumns);
  // Hidden, resting on a cell of the bar or nowhere: a frame that leaves
  // the resting cell where it was may go back to it by a restore.
  platform::CursorState cursor;
  cursor.visible = false;
  if (choice & 0x20) cursor.restRow = 6, cursor.restColumn = 11;
  for (int frame = 0; frame < 8; ++frame) {
    terminal.feed(encoder.encode(video, cursor));
    if (frame == 0) {
      // As the host sends it: the probe right behind the first frame, and
      // the frame after it drawing again what the probe drew over.
      std::vector<platform::ProbeQuery> queries;
      terminal.feed(encoder.probe(queries));
      terminal.feed(encoder.encode(video, cursor));
    }
    fuzz::check(terminal.fault().empty(), terminal.fault().c_str());
    const std::string difference =
        test_support::firstDifference(terminal, video, set, encoder.origin(), mode) +
        test_support::firstDifferenceBeside(terminal, encoder.origin(), false);
    fuzz::check(difference.empty(), difference.c_str());
    fuzz::check(terminal.wholeScreenScrolls(), "a frame left a scroll region set");
    fuzz::check(!terminal.lineDrawing_, "a frame ended in the line-drawing set");
    if (!in.more()) break;
    nextFrame(video, in);
  }
  return 0;
}
