// The terminal output encoder: compares the text screen with what was last
// sent and writes only the differences, with as few cursor moves and SGR
// parameters as it can, colours mapped for the terminal's colour depth,
// glyphs as UTF-8 (or single bytes where the locale is not UTF-8), runs of
// one cell as a repeat where that is shorter, and the cursor's visibility,
// shape and place at the end.
#include "platform/encoder/encoder.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include "platform/cp437/cp437.h"

namespace platform {
namespace {

constexpr std::string_view kCsi = "\x1b[";

constexpr std::array<Rgb, 16> kPalette = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

// PC colour order (blue is bit 0) to ANSI order (red is bit 0).
constexpr std::array<int, 8> kAnsiIndex = {0, 4, 2, 6, 1, 5, 3, 7};

// Below this many bytes of cell output the cursor stays visible while
// drawing: hiding and showing it would cost more than the flicker is worth.
constexpr size_t kHideCursorAbove = 256;

// An attribute as the separate things SGR sets, "channels". Colour modes
// use fg, bg and blink; monochrome uses all five as on/off flags. In the
// look of a just-reset terminal colours are -1 and flags are 0.
enum Channel { kFgOrBold, kBgOrUnderline, kBlink, kReverse, kConceal, kChannels };
using Look = std::array<int, kChannels>;

constexpr Rgb xtermColour(int index) {
  constexpr std::array<uint8_t, 6> levels = {0, 95, 135, 175, 215, 255};
  if (index >= 232) {
    const auto gray = static_cast<uint8_t>(8 + 10 * (index - 232));
    return {gray, gray, gray};
  }
  const int i = index - 16;
  return {levels[static_cast<size_t>(i / 36)], levels[static_cast<size_t>(i / 6 % 6)],
          levels[static_cast<size_t>(i % 6)]};
}

constexpr int distance(Rgb a, Rgb b) {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

void appendNumber(std::string& out, int value) {
  char digits[12];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

std::string absolutePosition(int row, int column) {
  std::string out(kCsi);
  if (row != 1 || column != 1) appendNumber(out, row);
  if (column != 1) {
    out += ';';
    appendNumber(out, column);
  }
  out += 'H';
  return out;
}

std::string stepRight(int columns) {
  std::string out(kCsi);
  if (columns > 1) appendNumber(out, columns);
  out += 'C';
  return out;
}

constexpr int kMostLineFeeds = 3;
constexpr int kMostBackspaces = 3;

// The shortest way from where the terminal's cursor is (fromRow, fromColumn,
// 0 when unknown) to (row, column), cells of the screen that stands at
// origin in the terminal: an absolute position, or a carriage return, line
// feeds (output processing is off, so a line feed only moves down),
// backspaces and a step right. Only the absolute position and the step
// from the window's left edge need the origin; the rest are relative. A
// known row with an unknown column is the cursor waiting to wrap after
// column 80 (or just past the screen in a wider window), which a carriage
// return ends; a line feed or a backspace there is left alone.
std::string cursorPosition(int row, int column, int fromRow, int fromColumn,
                           const ScreenOrigin& origin) {
  std::string best = absolutePosition(origin.rows + row, origin.columns + column);
  const auto consider = [&best](std::string way) {
    if (way.size() < best.size()) best = std::move(way);
  };
  const int fromEdge = origin.columns + column - 1;
  const std::string fromLeft = fromEdge > 0 ? stepRight(fromEdge) : "";
  // Along the row from a known column: a step right, or backspaces.
  std::string along;
  if (fromColumn > 0 && column > fromColumn) along = stepRight(column - fromColumn);
  if (fromColumn > 0 && column < fromColumn && fromColumn - column <= kMostBackspaces)
    along = std::string(static_cast<size_t>(fromColumn - column), '\b');
  const bool alongKnown = fromColumn > 0 && (column == fromColumn || !along.empty());
  if (fromRow == row) {
    if (!along.empty()) consider(along);
    consider("\r" + fromLeft);
  }
  if (fromRow > 0 && row > fromRow && row - fromRow <= kMostLineFeeds) {
    const std::string down(static_cast<size_t>(row - fromRow), '\n');
    consider("\r" + down + fromLeft);
    if (alongKnown) consider(down + along);
  }
  return best;
}

size_t glyphLength(uint8_t code) {
  const char32_t cp = cp437ToUnicode(code);
  return cp < 0x80 ? 1 : cp < 0x800 ? 2 : 3;
}

// Monochrome mapping, after the monochrome adapter, which shows only the
// background 7 as reverse video and every other background as black:
//   background 7              -> reverse video (7)
//   foreground 8 to 15        -> bold (1)
//   foreground 1 or 9 on 0    -> underline (4)
//   blink bit                 -> blink (5)
//   black on black (0x00)     -> concealed (8), invisible as on the adapter
Look monochromeLook(uint8_t attr) {
  const int fg = attr & 15, bg = (attr >> 4) & 7;
  return {fg >= 8 ? 1 : 0, (fg & 7) == 1 && bg == 0 ? 1 : 0, attr >> 7, bg == 7 ? 1 : 0,
          fg == 0 && bg == 0 ? 1 : 0};
}

Look lookOf(ColourMode mode, uint8_t attr) {
  if (mode == ColourMode::Monochrome) return monochromeLook(attr);
  return {attr & 15, (attr >> 4) & 7, attr >> 7, 0, 0};
}

Look resetLook(ColourMode mode) {
  if (mode == ColourMode::Monochrome) return {0, 0, 0, 0, 0};
  return {-1, -1, 0, 0, 0};
}

constexpr int nearestEntry(int colour) {
  const Rgb target = kPalette[static_cast<size_t>(colour & 15)];
  int best = 16;
  for (int index = 17; index < 256; ++index)
    if (distance(xtermColour(index), target) < distance(xtermColour(best), target)) best = index;
  return best;
}

// Worked out by the compiler: the search costs some 28,000 instructions a call.
constexpr std::array<int, 16> kNearest256 = [] {
  std::array<int, 16> table{};
  for (int c = 0; c < 16; ++c) table[static_cast<size_t>(c)] = nearestEntry(c);
  return table;
}();

void appendColour(std::string& out, ColourMode mode, int colour, bool background) {
  switch (mode) {
    case ColourMode::Direct: {
      const Rgb c = pcColour(colour);
      out += background ? "48;2;" : "38;2;";
      for (int part : {int{c.r}, int{c.g}, int{c.b}}) {
        appendNumber(out, part);
        out += ';';
      }
      out.pop_back();
      break;
    }
    case ColourMode::Palette256:
      // Black is entry 0 of every palette as much as entry 16; its short
      // ANSI form keeps the common black-on-white bar small.
      if (colour == 0) {
        out += background ? "40" : "30";
        break;
      }
      out += background ? "48;5;" : "38;5;";
      appendNumber(out, kNearest256[static_cast<size_t>(colour & 15)]);
      break;
    default: {
      const int base = background ? 40 : colour >= 8 ? 90 : 30;
      appendNumber(out, base + kAnsiIndex[static_cast<size_t>(colour & 7)]);
      break;
    }
  }
}

// Appends the SGR parameter that sets one channel to a value.
void appendParameter(std::string& out, ColourMode mode, int channel, int value) {
  if (!out.empty()) out += ';';
  const bool colourChannel = channel == kFgOrBold || channel == kBgOrUnderline;
  if (mode != ColourMode::Monochrome && colourChannel) {
    appendColour(out, mode, value, channel == kBgOrUnderline);
    return;
  }
  constexpr std::array<int, kChannels> on = {1, 4, 5, 7, 8};
  constexpr std::array<int, kChannels> off = {22, 24, 25, 27, 28};
  appendNumber(out, (value != 0 ? on : off)[static_cast<size_t>(channel)]);
}

// Cursor shape for DECSCUSR: 2 steady block, 4 steady underline. A shape
// whose start is below its stop wraps round the cell, as the PC draws it.
int cursorShape(const CursorState& cursor, int cellHeight) {
  const int start = cursor.shapeStart, stop = cursor.shapeStop;
  int lines = start <= stop ? stop - start + 1 : cellHeight - start + stop + 1;
  lines = std::clamp(lines, 0, cellHeight);
  return 2 * lines >= cellHeight ? 2 : 4;
}

}  // namespace

Rgb pcColour(int colour) { return kPalette[static_cast<size_t>(colour & 15)]; }

int nearest256(int colour) { return kNearest256[static_cast<size_t>(colour & 15)]; }

ScreenEncoder::ScreenEncoder(ColourMode mode, OutputCapabilities capabilities,
                             CharacterSet charset)
    : mode_(mode) {
  auto fixed = std::make_shared<Fixed>();
  fixed->caps = std::move(capabilities);
  fixed->charset = std::move(charset);
  fixed->repeats = fixed->caps.repeatsAfterCharacter();
  fixed_ = std::move(fixed);
}

void ScreenEncoder::setWindow(int rows, int columns, Alignment alignment) {
  const ScreenOrigin origin = originFor(rows, columns, alignment);
  if (origin == origin_ && rows == windowRows_ && columns == windowColumns_) return;
  origin_ = origin;
  windowRows_ = rows;
  windowColumns_ = columns;
  shownRows_ = shownRowsFor(rows);
  invalidate();
}

// The whole terminal cleared, in the screen's black where cells lie beside
// the screen (so that they are black under a light theme too); the cursor's
// place then is known only at the corner.
std::string ScreenEncoder::clearTerminal() {
  std::string out = "\x1b[0";
  if ((windowRows_ > kRows || windowColumns_ > kColumns) && mode_ != ColourMode::Monochrome) {
    out += ';';
    appendColour(out, mode_, 0, true);
  }
  out += "m\x1b[H\x1b[2J";
  termRow_ = termColumn_ = origin_ == ScreenOrigin{} ? 1 : 0;
  return out;
}

std::string ScreenEncoder::encode(const VideoMemory& video, const CursorState& cursor) {
  std::string cells;
  if (!valid_) {
    cells = clearTerminal();
    termAttr_ = -1;
    termVisible_ = termShape_ = -1;
    known_ = {};
  } else {
    appendRowMoves(cells, video.cells());
  }
  appendChangedCells(cells, video.cells());
  // Each frame ends outside the line-drawing set, so that whatever else
  // is written to the terminal reads as text.
  if (termLineDrawing_) cells += fixed_->charset.leaveLineDrawing;
  termLineDrawing_ = false;
  valid_ = true;

  std::string out;
  if (termVisible_ != 0 && cells.size() > kHideCursorAbove) {
    out = "\x1b[?25l";
    termVisible_ = 0;
  }
  out += cells;
  appendCursor(out, cursor);
  return out;
}

// Ten blanks or more cost more than one erase of that many cells.
void ScreenEncoder::appendErase(std::string& out, const uint8_t* cells, int row, int column,
                                int run) {
  const auto at = static_cast<size_t>(VideoMemory::cellOffset(row, column));
  if (row != termRow_ || column != termColumn_) out += cursorTo(row, column);
  appendAttribute(out, shownAttribute(cells[at], cells[at + 1], -1));
  out += kCsi;
  appendNumber(out, run);
  out += 'X';
  termRow_ = row;
  termColumn_ = column;
  markShown(cells, row, column, run);
}

bool ScreenEncoder::cheaperToRewrite(const uint8_t* cells, int row, int column) const {
  if (termRow_ != row || termColumn_ == 0 || termColumn_ >= column) return false;
  if (column - termColumn_ > 8) return false;
  size_t bytes = 0;
  for (int gap = termColumn_; gap < column; ++gap) {
    const auto g = static_cast<size_t>(VideoMemory::cellOffset(row, gap));
    if (cells[g + 1] != termAttr_) return false;
    const size_t glyphBytes = plainGlyphBytes(cells[g]);
    if (glyphBytes == 0) return false;
    bytes += glyphBytes;
  }
  return bytes < cursorTo(row, column).size();
}

void ScreenEncoder::appendCell(std::string& out, int row, int column, uint8_t ch,
                               uint8_t attr, int nextAttr) {
  if (row != termRow_ || column != termColumn_) out += cursorTo(row, column);
  appendAttribute(out, shownAttribute(ch, attr, nextAttr));
  appendGlyph(out, ch);
  termRow_ = row;
  // After the last column the terminal waits to wrap: its place is unknown.
  termColumn_ = column < kColumns ? column + 1 : 0;
}

void ScreenEncoder::appendGlyph(std::string& out, uint8_t ch) {
  if (fixed_->charset.encoding == TextEncoding::Utf8) {
    appendCp437AsUtf8(out, ch);
    return;
  }
  const NarrowGlyph glyph = narrowGlyph(ch, fixed_->charset);
  // A blank is a blank in either set: it never switches.
  if (glyph.byte != ' ' && glyph.lineDrawing != termLineDrawing_) {
    out += glyph.lineDrawing ? fixed_->charset.enterLineDrawing : fixed_->charset.leaveLineDrawing;
    termLineDrawing_ = glyph.lineDrawing;
  }
  out += glyph.byte;
}

size_t ScreenEncoder::plainGlyphBytes(uint8_t ch) const {
  if (fixed_->charset.encoding == TextEncoding::Utf8) return glyphLength(ch);
  const NarrowGlyph glyph = narrowGlyph(ch, fixed_->charset);
  return glyph.byte == ' ' || glyph.lineDrawing == termLineDrawing_ ? 1 : 0;
}

// A blank shows only its background: it keeps the terminal's foreground
// when the background already matches, else it takes the foreground of the
// cell after it, so that one SGR serves both.
uint8_t ScreenEncoder::shownAttribute(uint8_t ch, uint8_t attr, int nextAttr) const {
  if (mode_ == ColourMode::Monochrome || termAttr_ < 0 || cp437ToUnicode(ch) != U' ') return attr;
  if ((termAttr_ & 0x70) == (attr & 0x70)) return static_cast<uint8_t>(termAttr_);
  if (nextAttr >= 0 && (nextAttr & 0x70) == (attr & 0x70)) return static_cast<uint8_t>(nextAttr);
  return attr;
}

// Blanks of one background from (row, column) on; 0 where the terminal
// cannot erase them in one go.
int ScreenEncoder::blankRun(const uint8_t* cells, int row, int column) const {
  if (mode_ == ColourMode::Monochrome || !fixed_->caps.eraseCharacters) return 0;
  const auto at = static_cast<size_t>(VideoMemory::cellOffset(row, column));
  int run = 0;
  for (int c = column; c <= kColumns; ++c, ++run) {
    const auto k = static_cast<size_t>(VideoMemory::cellOffset(row, c));
    if (cp437ToUnicode(cells[k]) != U' ' || (cells[k + 1] & 0x70) != (cells[at + 1] & 0x70)) break;
  }
  return run;
}

// The run is of cells equal to this one, up to the last that changed. A
// glyph of several bytes is repeated only where the terminal repeats such.
int ScreenEncoder::repeatRun(const uint8_t* cells, int row, int column) const {
  if (!fixed_->repeats) return 0;
  const auto at = static_cast<size_t>(VideoMemory::cellOffset(row, column));
  const size_t glyphBytes = fixed_->charset.encoding == TextEncoding::Utf8 ? glyphLength(cells[at]) : 1;
  if (glyphBytes > 1 && !fixed_->caps.repeatsMultibyteCharacters) return 0;
  int end = column;
  for (int c = column + 1; c <= kColumns; ++c) {
    const auto k = static_cast<size_t>(VideoMemory::cellOffset(row, c));
    if (cells[k] != cells[at] || cells[k + 1] != cells[at + 1]) break;
    if (!alreadyShown(cells, row, c)) end = c;
  }
  const int run = end - column + 1;
  // No repeat sequence is shorter than three bytes.
  if (glyphBytes * static_cast<size_t>(run - 1) <= 3) return 0;
  const size_t repeatBytes = fixed_->sequence(kRepeat, run).size();
  return repeatBytes > 0 && repeatBytes < glyphBytes * static_cast<size_t>(run - 1) ? run : 0;
}

void ScreenEncoder::appendRepeat(std::string& out, const uint8_t* cells, int row, int column,
                                 int run) {
  const auto at = static_cast<size_t>(VideoMemory::cellOffset(row, column));
  appendCell(out, row, column, cells[at], cells[at + 1], cells[at + 1]);
  out += fixed_->sequence(kRepeat, run);
  markShown(cells, row, column, run);
  // After the last column the terminal waits to wrap: its place is unknown.
  termColumn_ = column + run <= kColumns ? column + run : 0;
}

void ScreenEncoder::appendAttribute(std::string& out, uint8_t attr) {
  if (attr == termAttr_) return;
  const Look reset = resetLook(mode_);
  const Look from = termAttr_ < 0 ? reset : lookOf(mode_, static_cast<uint8_t>(termAttr_));
  const Look to = lookOf(mode_, attr);
  // Either only the channels that changed, or a reset and all that differ
  // from the reset state, whichever is shorter.
  std::string changed, fromReset = "0";
  for (int channel = 0; channel < kChannels; ++channel) {
    const auto c = static_cast<size_t>(channel);
    if (to[c] != from[c]) appendParameter(changed, mode_, channel, to[c]);
    if (to[c] != reset[c]) appendParameter(fromReset, mode_, channel, to[c]);
  }
  termAttr_ = attr;
  if (changed.empty()) return;
  out += kCsi;
  out += fromReset.size() < changed.size() ? fromReset : changed;
  out += 'm';
}

// The cursor to (row, column), kept within the cells the window shows.
void ScreenEncoder::appendMove(std::string& out, int row, int column) {
  row = std::clamp(row, 1, shownRows_);
  column = std::clamp(column, 1, kColumns);
  if (row != termRow_ || column != termColumn_) out += cursorTo(row, column);
  termRow_ = row;
  termColumn_ = column;
}

// Every cursor move the encoder sends is made here.
std::string ScreenEncoder::cursorTo(int row, int column) const {
  return cursorPosition(row, column, termRow_, termColumn_, origin_);
}

// A hidden cursor still goes to its resting cell, where there is one.
void ScreenEncoder::appendCursor(std::string& out, const CursorState& cursor) {
  if (!cursor.visible) {
    if (termVisible_ != 0) out += "\x1b[?25l";
    termVisible_ = 0;
    if (cursor.restRow > 0 && cursor.restColumn > 0)
      appendMove(out, cursor.restRow, cursor.restColumn);
    return;
  }
  const int shape = cursorShape(cursor, mode_ == ColourMode::Monochrome ? 14 : 8);
  if (shape != termShape_) {
    out += kCsi;
    appendNumber(out, shape);
    out += " q";
    termShape_ = shape;
  }
  appendMove(out, cursor.row, cursor.column);
  if (termVisible_ != 1) out += "\x1b[?25h";
  termVisible_ = 1;
}

}  // namespace platform
