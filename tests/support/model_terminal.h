// A model of the terminal for what the screen encoder sends, used to replay
// its output: cursor moves (a line feed only at a row's start), SGR
// colours in each colour mode, erasing (in the current background, or
// without bce in the default one), the line-drawing set, the scroll
// region with its scrolls, line deletion and insertion, the repeat of the
// last character, and the cursor's save and restore (ESC 7 and ESC 8, the
// place, the colours and the character set), over a whole window (80 x 25
// unless told). It keeps
// a glyph and a PC attribute per cell; cells never drawn read as '?' and
// -1, and cells a clear or a scroll erased as kErased in the background of
// the moment, so that a frame that relies on them shows wrong on the
// screen, while beside the screen their background shows. What the
// encoder must never send is kept as a fault.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/encoder/charset.h"
#include "platform/cp437/cp437.h"
#include "platform/encoder/encoder.h"
#include "platform/encoder/readable_colours.h"
#include "platform/encoder/screen_origin.h"
#include "platform/video.h"

namespace test_support {

class ModelTerminal {
 public:
  static constexpr char32_t kLineDrawn = 0x110000;  // plus the byte, in the line-drawing set
  static constexpr char32_t kUnknown = U'?';
  static constexpr char32_t kErased = 0x120000;  // a blank left by a clear or a scroll
  // In an attribute: the background is the terminal's default, not a colour
  // set (the model counts it as black).
  static constexpr int kDefaultBackground = 0x100;

  // repeatsMultibyte: the repeat also repeats a glyph of several bytes
  // (xterm); tmux 3.3 ignores it there. The window is rows x columns.
  explicit ModelTerminal(bool repeatsMultibyte = true, int rows = platform::kRows,
                         int columns = platform::kColumns)
      : repeatsMultibyte_(repeatsMultibyte),
        rows_(rows),
        columns_(columns),
        glyphs_(static_cast<size_t>(rows * columns), kUnknown),
        attrs_(static_cast<size_t>(rows * columns), -1),
        bottom_(rows) {}

  void feed(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) {
      const char c = bytes[i];
      const bool graphic = static_cast<unsigned char>(c) >= 0x20 && c != 0x7f;
      if (!graphic && c != '\x1b') afterGlyph_ = false;
      if (c == '\r') column_ = 1, ++i;
      else if (c == '\b') backspace(), ++i;
      else if (c == '\n') lineFeed(), ++i;
      else if (c == '\x0e' || c == '\x0f') lineDrawing_ = bytes[i++] == '\x0e';
      else if (c == '\x1b') i = escape(bytes, i);
      else if (!graphic) fail("control byte " + std::to_string(static_cast<int>(c))), ++i;
      else i = text(bytes, i);
    }
  }

  char32_t glyph(int row, int column) const { return glyphs_[index(row, column)]; }
  int attr(int row, int column) const { return attrs_[index(row, column)]; }
  // The first thing sent that the encoder must never send; empty when none.
  const std::string& fault() const { return fault_; }
  bool wholeScreenScrolls() const { return top_ == 1 && bottom_ == rows_; }
  int rows() const { return rows_; }
  int columns() const { return columns_; }
  // Scrolls of a region, line deletions and insertions so far.
  int scrolls() const { return scrolls_; }
  // A terminal without bce: what it erases takes its default background.
  void withoutBackgroundColourErase() { backgroundColourErase_ = false; }

  int row_ = 1, column_ = 1;  // a column past the window's: waiting to wrap
  bool visible_ = true;
  bool lineDrawing_ = false;

 private:
  size_t index(int row, int column) const {
    return static_cast<size_t>((row - 1) * columns_ + column - 1);
  }
  void fail(const std::string& what) {
    if (fault_.empty())
      fault_ = what + " at row " + std::to_string(row_) + " column " + std::to_string(column_);
  }

  size_t escape(std::string_view b, size_t i) {
    if (i + 1 >= b.size()) return fail("a cut escape"), b.size();
    afterGlyph_ = afterGlyph_ && b[i + 1] == '[';  // only a CSI may repeat
    if (b[i + 1] == '(') {
      lineDrawing_ = i + 2 < b.size() && b[i + 2] == '0';
      afterGlyph_ = false;
      return i + 3;
    }
    if (b[i + 1] == 'D') return lineFeed(), i + 2;
    if (b[i + 1] == 'M') return reverseIndex(), i + 2;
    if (b[i + 1] == '7') return saveCursor(), i + 2;
    if (b[i + 1] == '8') return restoreCursor(), i + 2;
    if (b[i + 1] != '[') return fail("ESC " + std::string(1, b[i + 1])), i + 2;
    size_t end = i + 2;
    while (end < b.size() && !(b[end] >= '@' && b[end] <= '~')) ++end;
    if (end >= b.size()) return fail("a cut sequence"), b.size();
    control(std::string(b.substr(i + 2, end - i - 2)), b[end]);
    return end + 1;
  }

  void control(const std::string& params, char final) {
    const bool repeat = final == 'b' && afterGlyph_;
    afterGlyph_ = false;
    const int n = params.empty() || !std::isdigit(static_cast<unsigned char>(params[0]))
                      ? 0
                      : std::stoi(params);
    const int count = std::max(n, 1);
    switch (final) {
      case 'H': cursorTo(params); break;
      case 'B': down(count); break;
      case 'C': column_ = std::min(columns_, std::min(column_, columns_) + count); break;
      case 'J': fill(1, rows_, kErased, erasedIn()); break;
      case 'X': erase(count); break;
      case 'm': sgr(params); break;
      case 'r': setRegion(params); break;
      case 'S': atEdge(bottom_, "SU"), scrollUp(top_, count); break;
      case 'T': atEdge(top_, "SD"), scrollDown(top_, count); break;
      case 'M': atEdge(top_, "DL"), scrollUp(row_, count), column_ = 1; break;
      case 'L': atEdge(top_, "IL"), scrollDown(row_, count), column_ = 1; break;
      case 'b':
        if (!repeat) fail("a repeat after no character");
        else if (repeatsMultibyte_ || last_ < 0x80 || last_ >= kLineDrawn)
          for (int k = 0; k < count; ++k) put(last_);
        break;
      default: break;
    }
    if (params == "?25") visible_ = final == 'h';
  }

  // The encoder scrolls as the descriptions assume: forward with the cursor
  // on the region's last row, reverse and line changes on its first, at
  // the start of the row.
  void atEdge(int row, const char* what) {
    if (row_ != row || column_ != 1) fail(std::string(what) + " away from the region's edge");
  }
  // Screen models differ on whether a line feed keeps the column (some
  // take it as a new line): the encoder sends one only at a row's start.
  void lineFeed() {
    if (column_ > columns_) fail("a line feed while waiting to wrap");
    else if (column_ != 1) fail("a line feed away from the row's start");
    if (row_ == bottom_) scrollUp(top_, 1);
    else if (row_ < rows_) ++row_;
  }
  // CUD, which stops at the region's foot.
  void down(int count) {
    if (column_ > columns_) fail("a step down while waiting to wrap");
    row_ = std::min(row_ <= bottom_ ? bottom_ : rows_, row_ + count);
  }
  void backspace() {
    if (column_ > columns_) fail("a backspace while waiting to wrap");
    column_ = std::max(1, column_ - 1);
  }
  // DECSC and DECRC: the place (waiting to wrap included), the colours and
  // the character set. A restore with nothing saved is a fault: terminals
  // differ on what it does.
  void saveCursor() { saved_ = {row_, column_, current_, lineDrawing_, true}; }
  void restoreCursor() {
    if (!saved_.made) return fail("a restore without a save");
    row_ = saved_.row;
    column_ = saved_.column;
    current_ = saved_.attr;
    lineDrawing_ = saved_.lineDrawing;
  }
  void reverseIndex() {
    if (row_ == top_) scrollDown(top_, 1);
    else if (row_ > 1) --row_;
  }
  // Rows from `from` to the region's bottom move up by count, across the
  // whole width; the rows brought in are erased in the current background.
  void scrollUp(int from, int count) {
    if (from < top_ || from > bottom_) return fail("a scroll outside the region");
    ++scrolls_;
    for (int row = from; row <= bottom_; ++row)
      for (int column = 1; column <= columns_; ++column) {
        const bool kept = row + count <= bottom_;
        glyphs_[index(row, column)] = kept ? glyphs_[index(row + count, column)] : kErased;
        attrs_[index(row, column)] = kept ? attrs_[index(row + count, column)] : erasedIn();
      }
  }
  void scrollDown(int from, int count) {
    if (from < top_ || from > bottom_) return fail("a scroll outside the region");
    ++scrolls_;
    for (int row = bottom_; row >= from; --row)
      for (int column = 1; column <= columns_; ++column) {
        const bool kept = row - count >= from;
        glyphs_[index(row, column)] = kept ? glyphs_[index(row - count, column)] : kErased;
        attrs_[index(row, column)] = kept ? attrs_[index(row - count, column)] : erasedIn();
      }
  }
  // DECSTBM, which also homes the cursor.
  void setRegion(const std::string& params) {
    const size_t semi = params.find(';');
    const int top = params.empty() || semi == 0 ? 1 : std::stoi(params);
    const int bottom = semi == std::string::npos || semi + 1 == params.size()
                           ? rows_
                           : std::stoi(params.substr(semi + 1));
    if (top < 1 || bottom > rows_ || top >= bottom) return fail("region " + params);
    top_ = top;
    bottom_ = bottom;
    row_ = column_ = 1;
  }
  // The attribute of what an erase leaves.
  int erasedIn() const {
    if (backgroundColourErase_) return current_;
    return (current_ & ~0x70) | kDefaultBackground;
  }
  void fill(int fromRow, int toRow, char32_t glyph, int attr) {
    for (int row = fromRow; row <= toRow; ++row)
      for (int column = 1; column <= columns_; ++column) {
        glyphs_[index(row, column)] = glyph;
        attrs_[index(row, column)] = attr;
      }
  }
  // Erase characters: blanks in the current colours from the cursor on.
  void erase(int count) {
    for (int c = column_; c < column_ + count && c <= columns_; ++c) {
      glyphs_[index(row_, c)] = U' ';
      attrs_[index(row_, c)] = erasedIn();
    }
  }
  void cursorTo(const std::string& params) {
    const size_t semi = params.find(';');
    row_ = params.empty() || semi == 0 ? 1 : std::stoi(params);
    column_ = semi == std::string::npos ? 1 : std::stoi(params.substr(semi + 1));
    if (row_ < 1 || row_ > rows_ || column_ < 1 || column_ > columns_) fail("a move off the window");
  }

  // A palette entry or a direct colour as the PC colour it stands for; -1
  // for none. The entries are those the encoder sends for the sixteen PC
  // colours, the nearest of the xterm palette (its tests check each).
  static int pcColourOf(const std::vector<int>& p, size_t& i) {
    static constexpr int kPaletteEntries[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                                                240, 63, 83, 87, 203, 207, 227, 231};
    if (i + 2 < p.size() && p[i + 1] == 5) {
      i += 2;
      for (int c = 0; c < 16; ++c)
        if (kPaletteEntries[c] == p[i]) return c;
      return -1;
    }
    if (i + 4 < p.size() && p[i + 1] == 2) {
      i += 4;
      for (int c = 0; c < 16; ++c) {
        const platform::Rgb rgb = platform::pcColour(c);
        if (rgb.r == p[i - 2] && rgb.g == p[i - 1] && rgb.b == p[i]) return c;
      }
      return -1;
    }
    return -1;
  }
  void sgr(const std::string& params) {
    std::vector<int> p;
    for (size_t at = 0; at <= params.size();) {
      const size_t semi = params.find(';', at);
      const std::string part = params.substr(at, semi == std::string::npos ? std::string::npos : semi - at);
      p.push_back(part.empty() ? 0 : std::stoi(part));
      if (semi == std::string::npos) break;
      at = semi + 1;
    }
    constexpr int kPcOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    for (size_t i = 0; i < p.size(); ++i) {
      const int v = p[i];
      constexpr int kForeground = 0x0F, kBackground = 0x70 | kDefaultBackground;
      if (v == 0) current_ = 0x07 | kDefaultBackground;
      else if (v >= 30 && v <= 37) current_ = (current_ & ~kForeground) | kPcOfAnsi[v - 30];
      else if (v >= 90 && v <= 97) current_ = (current_ & ~kForeground) | (kPcOfAnsi[v - 90] + 8);
      else if (v >= 40 && v <= 47) current_ = (current_ & ~kBackground) | (kPcOfAnsi[v - 40] << 4);
      else if (v == 49) current_ = (current_ & ~kBackground) | kDefaultBackground;
      else if (v == 5) current_ |= 0x80;
      else if (v == 25) current_ &= ~0x80;
      else if (v == 38) current_ = (current_ & ~kForeground) | (pcColourOf(p, i) & 0x0F);
      else if (v == 48) current_ = (current_ & ~kBackground) | ((pcColourOf(p, i) & 7) << 4);
    }
  }
  size_t text(std::string_view b, size_t i) {
    const auto lead = static_cast<uint8_t>(b[i]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
    if (i + length > b.size()) return fail("a cut character"), b.size();
    char32_t cp = length == 1 ? lead : length == 2 ? lead & 0x1F : lead & 0x0F;
    for (size_t k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<uint8_t>(b[i + k]) & 0x3F);
    last_ = lineDrawing_ ? kLineDrawn + cp : cp;
    put(last_);
    afterGlyph_ = true;
    return i + length;
  }
  void put(char32_t glyph) {
    if (column_ > columns_) return fail("a character past the end of the row");
    glyphs_[index(row_, column_)] = glyph;
    attrs_[index(row_, column_)] = current_;
    ++column_;
  }

  bool repeatsMultibyte_;
  int rows_, columns_;
  std::vector<char32_t> glyphs_;
  std::vector<int> attrs_;
  int current_ = 0x07 | kDefaultBackground;
  int top_ = 1, bottom_;
  char32_t last_ = U' ';
  bool afterGlyph_ = false;
  int scrolls_ = 0;
  bool backgroundColourErase_ = true;
  struct Saved {
    int row, column, attr;
    bool lineDrawing, made;
  } saved_{};
  std::string fault_;
};

// What the model holds for a cell the encoder drew in this character set.
inline char32_t modelGlyph(uint8_t code, const platform::CharacterSet& set) {
  if (set.encoding == platform::TextEncoding::Utf8) return platform::cp437ToUnicode(code);
  const platform::NarrowGlyph glyph = platform::narrowGlyph(code, set);
  const auto byte = static_cast<char32_t>(static_cast<unsigned char>(glyph.byte));
  return glyph.lineDrawing ? ModelTerminal::kLineDrawn + byte : byte;
}

// The attribute a cell of the screen is shown in, in a colour mode: its
// own, but for the readable pairs sixteen colours are sent in (a blank's
// background alone).
inline int shownAttr(platform::ColourMode mode, uint8_t attr, bool blank) {
  if (mode != platform::ColourMode::Ansi16) return attr;
  return blank ? platform::readableBackground(attr) << 4 : platform::readableAttribute(attr);
}

// The first cell the model does not show as the screen (standing at origin
// in the window) has it, in words; empty when it shows every cell the
// window holds (a window one row short leaves out the last). A blank shows
// only its background, and is a blank in either character set. The
// colours are the screen's own unless mode is sixteen colours.
inline std::string firstDifference(const ModelTerminal& model, const platform::VideoMemory& video,
                                   const platform::CharacterSet& set,
                                   platform::ScreenOrigin origin = {},
                                   platform::ColourMode mode = platform::ColourMode::Direct) {
  // The screen's cells the window shows: all, or those of a view, which
  // stands at the window's corner (the origin then negative).
  const int rows = std::min(platform::kRows, model.rows() - origin.rows);
  const int columns = std::min(platform::kColumns, model.columns() - origin.columns);
  for (int row = std::max(1, 1 - origin.rows); row <= rows; ++row)
    for (int column = std::max(1, 1 - origin.columns); column <= columns; ++column) {
      const uint8_t code = video.charAt(row, column);
      const char32_t glyph = model.glyph(origin.rows + row, origin.columns + column);
      const int attr = model.attr(origin.rows + row, origin.columns + column);
      const bool blank = platform::cp437ToUnicode(code) == U' ';
      const bool blankShown = glyph == U' ' || glyph == ModelTerminal::kLineDrawn + U' ';
      const int mask = blank ? 0x70 : 0xFF;
      const bool glyphRight = blank ? blankShown : glyph == modelGlyph(code, set);
      const int wanted = shownAttr(mode, video.attrAt(row, column), blank);
      if (glyphRight && attr >= 0 && (attr & mask) == (wanted & mask)) continue;
      return "row " + std::to_string(row) + " column " + std::to_string(column) + ": code " +
             std::to_string(code) + " in " + std::to_string(video.attrAt(row, column)) +
             " shown as U+" + std::to_string(static_cast<uint32_t>(glyph)) + " in " +
             std::to_string(attr);
    }
  return "";
}

// The first cell of the window beside the screen (standing at origin) that
// is not a blank on the background the clear gave it: black set as a
// colour, or the terminal's default where the clear set none (monochrome);
// empty when every such cell is.
inline std::string firstDifferenceBeside(const ModelTerminal& model, platform::ScreenOrigin origin,
                                         bool defaultBackground) {
  const int wanted = defaultBackground ? ModelTerminal::kDefaultBackground : 0;
  for (int row = 1; row <= model.rows(); ++row)
    for (int column = 1; column <= model.columns(); ++column) {
      const int r = row - origin.rows, c = column - origin.columns;
      if (r >= 1 && r <= platform::kRows && c >= 1 && c <= platform::kColumns) continue;
      const char32_t glyph = model.glyph(row, column);
      const int attr = model.attr(row, column);
      const bool blank = glyph == U' ' || glyph == ModelTerminal::kErased;
      if (blank && attr >= 0 && (attr & (0x70 | ModelTerminal::kDefaultBackground)) == wanted)
        continue;
      return "window row " + std::to_string(row) + " column " + std::to_string(column) +
             " shows U+" + std::to_string(static_cast<uint32_t>(glyph)) + " in " +
             std::to_string(attr);
    }
  return "";
}

}  // namespace test_support
