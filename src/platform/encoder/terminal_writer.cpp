// The terminal writer: every byte the encoder sends, and what the terminal
// is known to be in after it. Colours are mapped for the terminal's colour
// depth with as few SGR parameters as will do, glyphs go as UTF-8 (or single
// bytes through the line-drawing set where the locale is not UTF-8), and
// each cursor move is the shortest of a few ways, back to where the frame
// saved the cursor its restore among them.
#include "platform/encoder/terminal_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include "platform/cp437/cp437.h"
#include "platform/encoder/readable_colours.h"
#include "platform/terminfo/terminfo_description.h"

namespace platform {
namespace {


constexpr std::string_view kCsi = "\x1b[";

constexpr std::array<Rgb, 16> kPalette = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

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

std::string stepDown(int rows) {
  std::string out(kCsi);
  if (rows > 1) appendNumber(out, rows);
  out += 'B';
  return out;
}

constexpr int kMostLineFeeds = 3;
constexpr int kMostBackspaces = 3;

// The shortest way from where the terminal's cursor is (fromRow, fromColumn,
// 0 when unknown) to (row, column), cells of the screen that stands at
// origin in the terminal. Output processing is off, so a line feed only
// moves down; but screen models (a screen reader's among them) take it as
// a return to the row's start too, so it is sent only where the cursor is
// at the window's first column, where both agree. Only the absolute
// position and the step in from the window's left edge need the origin;
// the rest are relative. A known row with an unknown column is the cursor
// waiting to wrap after the view's last column (or past the screen in a
// wider window), which a carriage return ends; a line feed or a backspace
// there is left alone. The ways, in the order tried, the first of the
// shortest kept:
//   1. the absolute position;
//   2. on the same row: along it from a known column (a step right or a
//      few backspaces), then a carriage return and the step in;
//   3. a few rows down: a carriage return, the line feeds and the step in,
//      then from a known column a step down (or, at the window's first
//      column, the line feeds) and the way along.
std::string cursorPosition(int row, int column, int fromRow, int fromColumn,
                           const ScreenOrigin& origin) {
  const int fromEdge = origin.columns + column - 1;
  const std::string stepIn = fromEdge > 0 ? stepRight(fromEdge) : "";
  std::string along;
  if (fromColumn > 0 && column > fromColumn) along = stepRight(column - fromColumn);
  if (fromColumn > 0 && column < fromColumn && fromColumn - column <= kMostBackspaces)
    along = std::string(static_cast<size_t>(fromColumn - column), '\b');
  const bool alongKnown = fromColumn > 0 && (column == fromColumn || !along.empty());
  const bool atWindowStart = fromColumn > 0 && origin.columns + fromColumn == 1;
  const int down = fromRow > 0 && row > fromRow ? row - fromRow : 0;
  const std::string lineFeeds(down <= kMostLineFeeds ? static_cast<size_t>(down) : 0, '\n');

  std::string best = absolutePosition(origin.rows + row, origin.columns + column);
  const auto consider = [&best](std::string way) {
    if (way.size() < best.size()) best = std::move(way);
  };
  if (fromRow == row) {
    if (!along.empty()) consider(along);
    consider("\r" + stepIn);
  } else if (!lineFeeds.empty()) {
    consider("\r" + lineFeeds + stepIn);
    if (alongKnown) consider((atWindowStart ? lineFeeds : stepDown(down)) + along);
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

// Sixteen colours are the terminal's own shades: sent as pairs that read
// in them (readable_colours.h).
Look lookOf(ColourMode mode, uint8_t attr) {
  if (mode == ColourMode::Monochrome) return monochromeLook(attr);
  if (mode == ColourMode::Ansi16) attr = readableAttribute(attr);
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
      appendNumber(out, base + (ansiIndex(colour) & 7));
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

// The scroll by count lines in one sequence or as count single ones,
// whichever is shorter; empty where the description has neither.
std::string shorterScroll(const std::string& single, const std::string& counted, int count) {
  std::string best = withParameters(counted, count);
  if (!single.empty()) {
    std::string repeated;
    const std::string one = withParameters(single, 0);
    for (int i = 0; i < count; ++i) repeated += one;
    if (best.empty() || repeated.size() < best.size()) best = repeated;
  }
  return best;
}

}  // namespace

Rgb pcColour(int colour) { return kPalette[static_cast<size_t>(colour & 15)]; }

const std::string& TerminalWriter::Fixed::sequence(Counted kind, int count) const {
  const bool alongRow = kind == kRepeat || kind == kErase;
  const auto n = static_cast<size_t>(std::clamp(count, 0, alongRow ? kColumns : kRows - 1));
  std::string& filled = alongRow ? alongRow_[kind == kErase][n] : scrolls_[kind - 1][n];
  if (filled_[kind][n]) return filled;
  filled_[kind].set(n);
  switch (kind) {
    case kRepeat: filled = repeats ? caps.repeatAfterCharacter(count) : ""; break;
    case kErase: filled = withParameters(caps.eraseCharacters, count); break;
    case kScrollUp: filled = shorterScroll(caps.scrollForward, caps.scrollForwardLines, count); break;
    case kScrollDown: filled = shorterScroll(caps.scrollReverse, caps.scrollReverseLines, count); break;
    case kDeleteLines: filled = shorterScroll(caps.deleteLine, caps.deleteLines, count); break;
    default: filled = shorterScroll(caps.insertLine, caps.insertLines, count); break;
  }
  return filled;
}

TerminalWriter::TerminalWriter(ColourMode mode, OutputCapabilities capabilities,
                               CharacterSet charset)
    : mode_(mode) {
  auto fixed = std::make_shared<Fixed>();
  fixed->caps = std::move(capabilities);
  fixed->charset = std::move(charset);
  fixed->repeats = fixed->caps.repeatsAfterCharacter();
  fixed_ = std::move(fixed);
}

// Every cursor move the encoder sends is made here.
std::string TerminalWriter::cursorTo(int row, int column) const {
  return cursorPosition(row, column, row_, column_, origin_);
}

void TerminalWriter::moveTo(std::string& out, int row, int column) {
  if (!at(row, column)) {
    saveIfDue(out);
    out += cursorTo(row, column);
  }
  row_ = row;
  column_ = column;
}

void TerminalWriter::appendAttribute(std::string& out, uint8_t attr) {
  if (attr == attr_) return;
  const Look reset = resetLook(mode_);
  const Look from = attr_ < 0 ? reset : lookOf(mode_, static_cast<uint8_t>(attr_));
  const Look to = lookOf(mode_, attr);
  // Either only the channels that changed, or a reset and all that differ
  // from the reset state, whichever is shorter.
  std::string changed, fromReset = "0";
  for (int channel = 0; channel < kChannels; ++channel) {
    const auto c = static_cast<size_t>(channel);
    if (to[c] != from[c]) appendParameter(changed, mode_, channel, to[c]);
    if (to[c] != reset[c]) appendParameter(fromReset, mode_, channel, to[c]);
  }
  attr_ = attr;
  if (changed.empty()) return;
  out += kCsi;
  out += fromReset.size() < changed.size() ? fromReset : changed;
  out += 'm';
}

// The background the terminal shows for attr, and the one a blank of attr
// shows: the same but where sixteen colours set a single glyph apart.
int TerminalWriter::backgroundShown(int attr) const {
  return mode_ == ColourMode::Ansi16 ? readableAttribute(static_cast<uint8_t>(attr)) >> 4 & 7
                                     : attr >> 4 & 7;
}

int TerminalWriter::blankBackground(uint8_t attr) const {
  return mode_ == ColourMode::Ansi16 ? readableBackground(attr) : attr >> 4 & 7;
}

// A blank shows only its background: it keeps the terminal's foreground
// when the background already matches, else it takes the foreground of the
// cell after it, so that one SGR serves both.
uint8_t TerminalWriter::shownAttribute(uint8_t ch, uint8_t attr, int nextAttr) const {
  if (mode_ == ColourMode::Monochrome || cp437ToUnicode(ch) != U' ') return attr;
  const uint8_t own = mode_ == ColourMode::Ansi16 ? readableBlank(attr) : attr;
  if (attr_ < 0) return own;
  const int background = blankBackground(attr);
  if (backgroundShown(attr_) == background) return static_cast<uint8_t>(attr_);
  if (nextAttr >= 0 && backgroundShown(nextAttr) == background)
    return static_cast<uint8_t>(nextAttr);
  return own;
}

void TerminalWriter::appendGlyph(std::string& out, uint8_t ch) {
  if (fixed_->charset.encoding == TextEncoding::Utf8) {
    appendCp437AsUtf8(out, ch);
    return;
  }
  const NarrowGlyph glyph = narrowGlyph(ch, fixed_->charset);
  // A blank is a blank in either set: it never switches.
  if (glyph.byte != ' ' && glyph.lineDrawing != lineDrawing_) {
    out += glyph.lineDrawing ? fixed_->charset.enterLineDrawing : fixed_->charset.leaveLineDrawing;
    lineDrawing_ = glyph.lineDrawing;
  }
  out += glyph.byte;
}

size_t TerminalWriter::glyphBytes(uint8_t ch) const {
  return fixed_->charset.encoding == TextEncoding::Utf8 ? glyphLength(ch) : 1;
}

size_t TerminalWriter::plainGlyphBytes(uint8_t ch) const {
  if (fixed_->charset.encoding == TextEncoding::Utf8) return glyphLength(ch);
  const NarrowGlyph glyph = narrowGlyph(ch, fixed_->charset);
  return glyph.byte == ' ' || glyph.lineDrawing == lineDrawing_ ? 1 : 0;
}

// With a save due the attribute goes first, so that the save keeps it;
// the glyph moves the cursor, so the save comes before it at the latest.
void TerminalWriter::appendCell(std::string& out, int row, int column, uint8_t ch, uint8_t attr,
                                int nextAttr) {
  const uint8_t shown = shownAttribute(ch, attr, nextAttr);
  if (save_ == Save::Due) appendAttribute(out, shown);
  moveTo(out, row, column);
  appendAttribute(out, shown);
  saveIfDue(out);
  appendGlyph(out, ch);
  column_ = columnAfter(column);
}

void TerminalWriter::appendRepeat(std::string& out, int column, int run) {
  out += fixed_->sequence(kRepeat, run);
  column_ = columnAfter(column + run - 1);
}

void TerminalWriter::appendErase(std::string& out, int run) {
  out += fixed_->sequence(kErase, run);
}

// In the screen's black where blackBeside (so that cells beside the screen
// are black under a light theme too).
std::string TerminalWriter::clearTerminal(bool blackBeside) {
  std::string out = "\x1b[0";
  if (blackBeside && mode_ != ColourMode::Monochrome) {
    out += ';';
    appendColour(out, mode_, 0, true);
  }
  out += "m\x1b[H\x1b[2J";
  // The window's first cell, where it is the screen's (the view's first).
  const bool onScreen = origin_.rows <= 0 && origin_.columns <= 0;
  row_ = onScreen ? 1 - origin_.rows : 0;
  column_ = onScreen ? 1 - origin_.columns : 0;
  return out;
}

// Row by row from the window's corner, where the clear left the cursor:
// whole rows above and below the view, and on its rows the columns left
// of it and, past it, right of it. Along a side where the window is
// smaller than the screen, the view fills it.
std::string TerminalWriter::blanksBeside(int rows, int columns) {
  const int top = std::max(0, origin_.rows + view_.top - 1);
  const int left = std::max(0, origin_.columns + view_.left - 1);
  const int right = std::max(0, columns - left - view_.columns);
  std::string out;
  for (int row = 1; row <= rows; ++row) {
    if (row > 1) out += "\r\n";
    if (row <= top || row > top + view_.rows) {
      appendBlanks(out, columns);
      continue;
    }
    appendBlanks(out, left);
    if (right == 0) continue;
    out += stepRight(view_.columns);
    appendBlanks(out, right);
  }
  row_ = column_ = 0;
  return out;
}

void TerminalWriter::appendBlanks(std::string& out, int count) const {
  if (count <= 0) return;
  const std::string repeat = fixed_->repeats ? fixed_->caps.repeatAfterCharacter(count) : "";
  if (count > 1 && !repeat.empty() && repeat.size() < static_cast<size_t>(count - 1)) {
    out += ' ';
    out += repeat;
    return;
  }
  out.append(static_cast<size_t>(count), ' ');
}

void TerminalWriter::forgetModes() {
  attr_ = -1;
  visible_ = shape_ = -1;
}

std::string TerminalWriter::hideCursor() {
  if (visible_ == 0) return "";
  visible_ = 0;
  return "\x1b[?25l";
}

void TerminalWriter::leaveLineDrawing(std::string& out) {
  if (lineDrawing_) out += fixed_->charset.leaveLineDrawing;
  lineDrawing_ = false;
}

bool TerminalWriter::cursorGoal(const CursorState& cursor, int& row, int& column) const {
  row = cursor.visible ? cursor.row : cursor.restRow;
  column = cursor.visible ? cursor.column : cursor.restColumn;
  if (!cursor.visible && (row <= 0 || column <= 0)) return false;
  row = std::clamp(row, view_.top, view_.bottom());
  column = std::clamp(column, view_.left, view_.right());
  return true;
}

bool TerminalWriter::mayReturnByRestore(const CursorState& cursor) const {
  int row = 0, column = 0;
  return fixed_->caps.savesCursor() && row_ > 0 && column_ > 0 && cursorGoal(cursor, row, column) &&
         at(row, column);
}

void TerminalWriter::saveIfDue(std::string& out) {
  if (save_ != Save::Due) return;
  out += fixed_->caps.saveCursor;
  saved_ = {row_, column_, attr_, lineDrawing_};
  save_ = Save::Made;
}

// Back to the saved place, the restore where it is shorter than the move;
// the save is over then.
void TerminalWriter::appendPlace(std::string& out, int row, int column) {
  const bool saved = save_ == Save::Made && saved_.row == row && saved_.column == column;
  save_ = Save::None;
  const std::string& restore = fixed_->caps.restoreCursor;
  if (!saved || at(row, column) || cursorTo(row, column).size() <= restore.size()) {
    moveTo(out, row, column);
    return;
  }
  out += restore;
  row_ = saved_.row;
  column_ = saved_.column;
  attr_ = saved_.attr;
  lineDrawing_ = saved_.lineDrawing;
}

void TerminalWriter::appendCursor(std::string& out, const CursorState& cursor) {
  int row = 0, column = 0;
  const bool placed = cursorGoal(cursor, row, column);
  if (!cursor.visible) {
    out += hideCursor();
    if (placed) appendPlace(out, row, column);
    save_ = Save::None;
    return;
  }
  const int shape = cursorShape(cursor, mode_ == ColourMode::Monochrome ? 14 : 8);
  if (shape != shape_ && !fixed_->caps.cursorShape.empty()) {
    out += withParameters(fixed_->caps.cursorShape, shape);
    shape_ = shape;
  }
  appendPlace(out, row, column);
  if (visible_ != 1) out += "\x1b[?25h";
  visible_ = 1;
}

std::string TerminalWriter::scrollRegion(int top, int bottom) const {
  return withParameters(fixed_->caps.changeScrollRegion, top - 1, bottom - 1);
}

}  // namespace platform
