// Code page 437 on terminals without UTF-8: one table gives each character
// its VT100 line-drawing stand-in (where the set has a near glyph) and its
// plain ASCII one. Double lines have no VT100 glyph and take the single
// line's; shades take the checkerboard, the full block the solid block.
#include "platform/encoder/charset.h"

#include "platform/cp437/cp437.h"
#include "platform/terminfo/terminfo_description.h"

namespace platform {
namespace {

// The VT100 set as a terminal without a description of its own has it.
constexpr std::string_view kVt100Set = "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";

struct Fallback {
  char lineDrawing = 0;  // VT100 line-drawing character, 0 for none
  char ascii = '?';
};

// ASCII stand-ins for codes 0 to 31 and 128 to 255, sixteen to a row;
// 32 to 126 stand for themselves and 127 (the house) is '?'.
constexpr std::string_view kAsciiLow[2] = {
    " ???*??*#o#????*",  //   0: blank, faces, suits, bullets, sun
    "><|!PS-|^v><+-^v",  //  16: pointers, arrows, pilcrow, section, corner
};
constexpr std::string_view kAsciiHigh[8] = {
    "CueaaaaceeeiiiAA",  // 128: accented letters as their base letter
    "EaAooouuyOUcLYPf",  // 144
    "aiounNao?--??" "!<>",  // 160
    "###|++++++|+++++",  // 176: shades, then box pieces: lines and corners
    "++++-++++++++-++",  // 192
    "+++++++++++#####",  // 208: box pieces, then the blocks
    "asGpSsutFOOd?fen",  // 224: Greek and mathematics
    "=+><??" "/~o..vn2* ",  // 240
};
// VT100 line-drawing stand-ins for codes 176 to 223; ' ' for none.
constexpr std::string_view kLineDrawingBoxes[3] = {
    "aaaxuuukkuxkjjjk",  // 176: shades as the checkerboard
    "mvwtqnttmlvwtqnv",  // 192
    "vwwmmllnnjl0    ",  // 208: the full block as the solid block
};
// The other characters the VT100 set has a glyph for.
constexpr std::pair<uint8_t, char> kLineDrawingOthers[] = {
    {4, '`'},   {28, 'm'},  {156, '}'}, {227, '{'}, {241, 'g'},
    {242, 'z'}, {243, 'y'}, {248, 'f'}, {249, '~'}, {250, '~'},
};

template <size_t N>
constexpr bool rowsOfSixteen(const std::string_view (&rows)[N]) {
  for (std::string_view row : rows)
    if (row.size() != 16) return false;
  return true;
}
static_assert(rowsOfSixteen(kAsciiLow) && rowsOfSixteen(kAsciiHigh) &&
              rowsOfSixteen(kLineDrawingBoxes));

constexpr std::array<Fallback, 256> kFallbacks = [] {
  std::array<Fallback, 256> table{};
  for (size_t code = 0; code < 32; ++code) table[code].ascii = kAsciiLow[code / 16][code % 16];
  for (size_t code = 32; code < 127; ++code) table[code].ascii = static_cast<char>(code);
  for (size_t code = 128; code < 256; ++code)
    table[code].ascii = kAsciiHigh[(code - 128) / 16][code % 16];
  for (size_t code = 176; code < 224; ++code) {
    const char glyph = kLineDrawingBoxes[(code - 176) / 16][code % 16];
    table[code].lineDrawing = glyph == ' ' ? '\0' : glyph;
  }
  for (const auto& [code, glyph] : kLineDrawingOthers) table[code].lineDrawing = glyph;
  return table;
}();

bool vt100Like(std::string_view termName) {
  for (std::string_view family : {"xterm", "linux", "screen", "tmux", "rxvt", "vt100", "vt220"})
    if (termName.starts_with(family)) return true;
  return false;
}

}  // namespace

LineDrawingMap lineDrawingMapOf(std::string_view acsc) {
  LineDrawingMap map{};
  for (size_t i = 0; i + 1 < acsc.size(); i += 2) {
    const auto vt100 = static_cast<unsigned char>(acsc[i]);
    if (vt100 < map.size()) map[vt100] = acsc[i + 1];
  }
  return map;
}

CharacterSet characterSetFor(TextEncoding encoding, std::string_view termName,
                             std::string_view acsc, std::string_view smacs,
                             std::string_view rmacs) {
  CharacterSet set;
  set.encoding = encoding;
  if (!acsc.empty() && !smacs.empty() && !rmacs.empty()) {
    // vt220's carry padding ("\E(0$<2>"), which is no byte to send.
    set.enterLineDrawing = withoutPadding(std::string(smacs));
    set.leaveLineDrawing = withoutPadding(std::string(rmacs));
    set.lineDrawing = lineDrawingMapOf(acsc);
  } else if (!acsc.empty() || vt100Like(termName)) {
    set.enterLineDrawing = "\x1b(0";
    set.leaveLineDrawing = "\x1b(B";
    set.lineDrawing = lineDrawingMapOf(acsc.empty() ? kVt100Set : acsc);
  }
  return set;
}

NarrowGlyph narrowGlyph(uint8_t code, const CharacterSet& set) {
  if (code >= 0x20 && code < 0x7F) return {static_cast<char>(code), false};
  if (set.encoding == TextEncoding::Latin1) {
    const char32_t codePoint = cp437ToUnicode(code);
    if (codePoint >= 0xA0 && codePoint <= 0xFF) return {static_cast<char>(codePoint), false};
  }
  const Fallback& fallback = kFallbacks[code];
  if (fallback.lineDrawing != 0 && set.hasLineDrawing()) {
    const char shown = set.lineDrawing[static_cast<size_t>(fallback.lineDrawing)];
    if (shown != 0) return {shown, true};
  }
  return {fallback.ascii, false};
}

}  // namespace platform
