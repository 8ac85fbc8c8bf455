// The colours a sixteen-colour terminal is sent: the contrast measure, every
// pair read in the common palettes, and the blanks around a glyph sent on a
// background of its own.
#include "platform/encoder/readable_colours.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/encoder/encoder.h"
#include "support/model_terminal.h"

namespace platform {
namespace {

std::string hexByte(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", value);
  return text;
}

struct ContrastCase {
  const char* what;
  Rgb a, b;
  double ratio;
};

TEST(ReadableColours, ContrastIsTheRatioOfRelativeLuminances) {
  const std::vector<ContrastCase> cases = {
      {"black and white", {0, 0, 0}, {255, 255, 255}, 21.0},
      {"a colour with itself", {0xcd, 0xcd, 0x00}, {0xcd, 0xcd, 0x00}, 1.0},
      {"xterm's grey on its brown (yellow)", {0xe5, 0xe5, 0xe5}, {0xcd, 0xcd, 0x00}, 1.35},
      {"the PC's grey on its brown", {0xaa, 0xaa, 0xaa}, {0xaa, 0x55, 0x00}, 2.26},
      {"the PC's white on its blue", {0xff, 0xff, 0xff}, {0x00, 0x00, 0xaa}, 13.29},
  };
  for (const ContrastCase& c : cases) {
    EXPECT_NEAR(contrastRatio(c.a, c.b), c.ratio, 0.01) << c.what;
    EXPECT_DOUBLE_EQ(contrastRatio(c.a, c.b), contrastRatio(c.b, c.a)) << c.what;
  }
}

// Every attribute, blinking or not: what is sent reads at least 3:1 in each
// common palette, or shows no glyph at all, which only a pair of like
// colours (hidden on the PC too) and a window's shadow do; a pair that
// reads already goes as it is, but on brown, which goes as red.
TEST(ReadableColours, EveryPairSentReadsInEveryCommonPalette) {
  for (int attr = 0; attr < 256; ++attr) {
    const auto pc = static_cast<uint8_t>(attr);
    const uint8_t sent = readableAttribute(pc);
    const int fg = sent & 15, bg = sent >> 4 & 7;
    SCOPED_TRACE(hexByte(attr) + " sent as " + hexByte(sent));
    EXPECT_EQ(sent & 0x80, attr & 0x80) << "the blink bit";
    if (fg == bg) {
      EXPECT_TRUE((attr & 15) == (attr >> 4 & 7) || (attr & 0x7F) == 0x08);
      continue;
    }
    EXPECT_GE(leastContrast(fg, bg), kReadableContrast)
        << "in the common palette it reads worst in";
    const bool brown = (attr >> 4 & 7) == 6;
    if (!brown && leastContrast(attr & 15, attr >> 4 & 7) >= kReadableContrast) {
      EXPECT_EQ(sent, attr) << "a pair that reads is kept";
    }
  }
}

// Blanks show their background alone, so all blanks of one PC background
// must show the same one, whatever their foreground.
TEST(ReadableColours, BlanksOfOneBackgroundShowOneBackground) {
  for (int attr = 0; attr < 256; ++attr) {
    const auto pc = static_cast<uint8_t>(attr);
    SCOPED_TRACE(hexByte(attr));
    EXPECT_EQ(readableBackground(pc), readableBackground(static_cast<uint8_t>(attr & 0x70)));
    const uint8_t blank = readableBlank(pc);
    EXPECT_EQ(blank & 0xF0, attr & 0xF0) << "the same PC background and blink";
    EXPECT_EQ(readableAttribute(blank) >> 4 & 7, readableBackground(pc));
  }
}

CursorState hiddenCursor() {
  CursorState cursor;
  cursor.visible = false;
  return cursor;
}

void putText(VideoMemory& video, int row, int column, const std::string& text, uint8_t attr) {
  for (size_t i = 0; i < text.size(); ++i)
    video.setCell(row, column + static_cast<int>(i), static_cast<uint8_t>(text[i]), attr);
}

// A hot letter of a green list stands black on brown; the blanks drawn
// just after it, in the terminal's colours of the moment, and a blank hot
// letter stay green, as on the PC.
TEST(ReadableColours, BlanksBesideAGlyphOnItsOwnBackgroundKeepTheirs) {
  for (const bool erasing : {false, true}) {
    SCOPED_TRACE(erasing ? "with ech" : "without ech");
    OutputCapabilities caps;
    caps.eraseCharacters = erasing ? "\x1b[%p1%dX" : "";
    ScreenEncoder encoder(ColourMode::Ansi16, caps);
    test_support::ModelTerminal terminal;
    VideoMemory video;
    video.clear(0x20);
    putText(video, 5, 10, std::string(40, 'x'), 0x20);
    terminal.feed(encoder.encode(video, hiddenCursor()));
    putText(video, 5, 10, "Re", 0x20);
    putText(video, 5, 12, "d", 0x2E);
    putText(video, 5, 13, std::string(14, ' '), 0x20);
    putText(video, 5, 27, " ", 0x2E);
    putText(video, 5, 28, std::string(12, ' ') + "y", 0x20);
    terminal.feed(encoder.encode(video, hiddenCursor()));
    EXPECT_EQ(terminal.fault(), "");
    EXPECT_EQ(test_support::firstDifference(terminal, video, {}, {}, ColourMode::Ansi16), "");
    EXPECT_EQ(terminal.attr(5, 12), 0x60) << "the hot letter, black on brown";
    EXPECT_EQ(terminal.attr(5, 13) >> 4 & 7, 2) << "the blank after it, green";
  }
}

}  // namespace
}  // namespace platform
