// The pairs a sixteen-colour terminal is sent, worked out once from the
// common palettes:
//   1. Brown is sent as red. On brown only black reads in every palette
//      (xterm's brown is its yellow, cdcd00), so a list of grey items with
//      yellow hot letters cannot stand there; on red both read. Every cell
//      of a brown background goes red, so that a window stays of a piece.
//   2. Two pairs of the screens are chosen by hand (kChosen).
//   3. Any other pair that reads in every palette is kept, and one whose
//      colours are alike still hides its glyphs; else the foreground's
//      bright form goes where that reads, else black or white, whichever
//      reads better.
#include "platform/encoder/readable_colours.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace platform {
namespace {

// A terminal's sixteen colours in ANSI order: black, red, green, yellow,
// blue, magenta, cyan, white, then their bright forms.
struct AnsiPalette {
  std::string_view name;
  std::array<Rgb, 16> colours;
};

constexpr std::array<int, 8> kAnsiOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr Rgb hex(uint32_t rgb) {
  return {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
          static_cast<uint8_t>(rgb)};
}

constexpr std::array<Rgb, 16> paletteOf(const std::array<uint32_t, 16>& values) {
  std::array<Rgb, 16> colours{};
  for (size_t i = 0; i < 16; ++i) colours[i] = hex(values[i]);
  return colours;
}

// Each palette as its terminal has it when nobody changed it:
//   xterm: the defaults of its resources color0 to color15.
//   VTE: the library's own, where the application sets none: the normal
//     colours at c0, the bright ones 3f above.
//   Tango: GNOME Terminal's default for many years, offered by most VTE
//     terminals; with Tango's own black, 2e3436, where some use 000000
//     (the harder of the two for black text).
//   GNOME: GNOME Terminal's default in its recent releases.
//   Linux console: the kernel's default_red, default_grn and default_blu
//     (drivers/tty/vt/vt.c), the VGA palette.
constexpr std::array<AnsiPalette, 5> kPalettes = {{
    {"xterm",
     paletteOf({0x000000, 0xcd0000, 0x00cd00, 0xcdcd00, 0x0000ee, 0xcd00cd, 0x00cdcd, 0xe5e5e5,
                0x7f7f7f, 0xff0000, 0x00ff00, 0xffff00, 0x5c5cff, 0xff00ff, 0x00ffff, 0xffffff})},
    {"VTE",
     paletteOf({0x000000, 0xc00000, 0x00c000, 0xc0c000, 0x0000c0, 0xc000c0, 0x00c0c0, 0xc0c0c0,
                0x3f3f3f, 0xff3f3f, 0x3fff3f, 0xffff3f, 0x3f3fff, 0xff3fff, 0x3fffff, 0xffffff})},
    {"Tango",
     paletteOf({0x2e3436, 0xcc0000, 0x4e9a06, 0xc4a000, 0x3465a4, 0x75507b, 0x06989a, 0xd3d7cf,
                0x555753, 0xef2929, 0x8ae234, 0xfce94f, 0x729fcf, 0xad7fa8, 0x34e2e2, 0xeeeeec})},
    {"GNOME",
     paletteOf({0x171421, 0xc01c28, 0x26a269, 0xa2734c, 0x12488b, 0xa347ba, 0x2aa1b3, 0xd0cfcc,
                0x5e5c64, 0xf66151, 0x33d17a, 0xe9ad0c, 0x2a7bde, 0xc061cb, 0x33c7de, 0xffffff})},
    {"Linux console",
     paletteOf({0x000000, 0xaa0000, 0x00aa00, 0xaa5500, 0x0000aa, 0xaa00aa, 0x00aaaa, 0xaaaaaa,
                0x555555, 0xff5555, 0x55ff55, 0xffff55, 0x5555ff, 0xff55ff, 0x55ffff, 0xffffff})},
}};

// Pairs of the screens that no rule of the three reads well enough, by
// PC attribute (blink aside):
//   dark grey on black, a window's shadow (under 3:1 in every palette but
//     xterm's, 1.73:1 in Tango's): black on black, a shadow of solid
//     black as the shadowed frames draw it;
//   yellow on green, a hot letter of the lists of Edit, Add, Delete and
//     Move (1.62:1 to 2.92:1): on green only black reads, so the letter
//     stands black on brown (the terminal's yellow) in its green item.
struct Chosen {
  uint8_t pair, sent;
};
constexpr std::array<Chosen, 2> kChosen = {{{0x08, 0x00}, {0x2E, 0x60}}};

constexpr int kBrown = 6, kRed = 4;

int backgroundSent(int background) { return background == kBrown ? kRed : background; }

double linear(uint8_t channel) {
  const double c = channel / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(Rgb c) {
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

bool reads(int foreground, int background) {
  return leastContrast(foreground, background) >= kReadableContrast;
}

// The pair sent for foreground on background (low seven bits).
uint8_t pairSent(int foreground, int background) {
  const auto pair = static_cast<uint8_t>(background << 4 | foreground);
  for (const Chosen& c : kChosen)
    if (c.pair == pair) return c.sent;
  const int sentBackground = backgroundSent(background);
  const auto with = [sentBackground](int fg) {
    return static_cast<uint8_t>(sentBackground << 4 | fg);
  };
  if (foreground == background) return with(sentBackground);
  if (reads(foreground, sentBackground)) return with(foreground);
  if (reads(foreground | 8, sentBackground)) return with(foreground | 8);
  const bool black = leastContrast(0, sentBackground) >= leastContrast(15, sentBackground);
  return with(black ? 0 : 15);
}

const std::array<uint8_t, 128>& pairsSent() {
  static const std::array<uint8_t, 128> table = [] {
    std::array<uint8_t, 128> sent{};
    for (int pair = 0; pair < 128; ++pair)
      sent[static_cast<size_t>(pair)] = pairSent(pair & 15, pair >> 4);
    return sent;
  }();
  return table;
}

}  // namespace

int ansiIndex(int pcColour) {
  return kAnsiOfPc[static_cast<size_t>(pcColour & 7)] + (pcColour & 8);
}

double contrastRatio(Rgb a, Rgb b) {
  const double la = luminance(a), lb = luminance(b);
  return la > lb ? (la + 0.05) / (lb + 0.05) : (lb + 0.05) / (la + 0.05);
}

double leastContrast(int foreground, int background) {
  double least = 21;
  for (const AnsiPalette& palette : kPalettes) {
    const Rgb fg = palette.colours[static_cast<size_t>(ansiIndex(foreground))];
    const Rgb bg = palette.colours[static_cast<size_t>(ansiIndex(background & 7))];
    least = std::min(least, contrastRatio(fg, bg));
  }
  return least;
}

uint8_t readableAttribute(uint8_t attr) {
  return static_cast<uint8_t>((attr & 0x80) | pairsSent()[attr & 0x7F]);
}

int readableBackground(uint8_t attr) { return backgroundSent((attr >> 4) & 7); }

// Grey on any background is no chosen pair, so its background is sent as
// every blank's.
uint8_t readableBlank(uint8_t attr) {
  if (((readableAttribute(attr) >> 4) & 7) == readableBackground(attr)) return attr;
  return static_cast<uint8_t>((attr & 0xF0) | 0x07);
}

}  // namespace platform
