// A model of a terminal's screen for the end-to-end tests: it takes the
// bytes a program (or tmux's capture with colours) sends and keeps the
// cells of its window (25 x 80 unless told) as glyph and look, the
// line-drawing sets, the bells rung, the cursor (saved and restored with
// ESC 7 and ESC 8 as a VT100 does) and the private modes set;
// on request it takes a line feed as a new line, as some screen models do.
// It answers a cursor position query as xterm does, unless told to behave
// like one of the terminals that do not (TerminalQuirks).
#pragma once

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace e2e {

// How a test terminal departs from xterm, as real terminals do.
struct TerminalQuirks {
  bool ignoresRepeat = false;     // CSI n b does nothing (rxvt-unicode, GNU screen)
  bool repeatsOnlyAscii = false;  // CSI n b repeats only an ASCII character (tmux 3.3)
  bool wideBoxGlyphs = false;     // box and block glyphs take two cells (a CJK locale's width)
  bool answersNothing = false;    // no answer to the cursor position query CSI 6 n
};

// A model of the terminal for what the menu (or tmux's capture with -e)
// sends: cursor moves, erases, repeats, the scroll region and its scrolls,
// SGR, both character sets and UTF-8. Cells in the line-drawing set are
// shown as the box glyphs they stand for. A glyph drawn two cells wide
// leaves its second cell empty ("").
class ScreenModel {
 public:
  explicit ScreenModel(int rows = 25, int columns = 80, TerminalQuirks quirks = {})
      : rows_(rows), columns_(columns), cells_(static_cast<size_t>(rows * columns)),
        quirks_(quirks) {}

  struct Look {
    std::string fg, bg;
    int flags = 0;  // SGR 1 to 9 as bits
    bool operator==(const Look&) const = default;
  };

  // Bytes in pieces of any size: a sequence or a character cut at the end
  // of one waits for the rest.
  void feed(std::string_view bytes) {
    const std::string joined = std::exchange(cut_, {}) + std::string(bytes);
    const std::string_view b(joined);
    for (size_t i = 0; i < b.size();) {
      if (!whole(b, i)) {
        cut_ = b.substr(i);
        return;
      }
      const char c = b[i];
      if (c == '\x1b') i = escape(b, i);
      else if (c == '\r') column_ = 1, ++i;
      else if (c == '\b') column_ = std::max(column_ - 1, 1), ++i;
      else if (c == '\n') lineFeedByte(), ++i;
      else if (c == '\a') ++bells_, ++i;
      else if (c == '\x0e' || c == '\x0f') shifted_ = c == '\x0e', ++i;
      else if (static_cast<unsigned char>(c) < 0x20) ++i;
      else i = print(b, i);
    }
  }
  // A row (from 1) as UTF-8 text.
  std::string row(int r) const {
    std::string text;
    for (int c = 1; c <= columns_; ++c) text += cell(r, c).glyph;
    return text;
  }
  // The rows, one line each, without their trailing blanks.
  std::string text() const {
    std::string all;
    for (int r = 1; r <= rows_; ++r) {
      const std::string line = row(r);
      all += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
    }
    return all;
  }
  // True when a row holds text.
  bool shows(const std::string& text) const {
    for (int r = 1; r <= rows_; ++r)
      if (row(r).find(text) != std::string::npos) return true;
    return false;
  }
  const Look& look(int r, int c) const { return cell(r, c).look; }
  const std::string& glyph(int r, int c) const { return cell(r, c).glyph; }
  int rows() const { return rows_; }
  int columns() const { return columns_; }
  int bells() const { return bells_; }
  // The private modes (DECSET and DECRST, CSI ? n h and l): set now, and
  // ever named by either.
  bool modeSet(int mode) const { return modes_.count(mode) != 0; }
  bool modeNamed(int mode) const { return named_.count(mode) != 0; }
  // A terminal (or a screen reader's model of one) that takes a line
  // feed as a new line: back to column 1 as well as down. An index
  // (ESC D) still keeps the column.
  void takeLineFeedAsNewLine() { lineFeedReturns_ = true; }
  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }
  bool inLineDrawing() const { return shifted_ ? g1_ : g0_; }
  // What the terminal answered since the last call, for the program to read.
  std::string takeAnswers() { return std::exchange(answers_, {}); }
  // Cursor position queries seen, answered or not.
  int positionQueries() const { return positionQueries_; }

 private:
  struct Cell {
    std::string glyph = " ";
    Look look;
  };
  size_t at(int r, int c) const { return static_cast<size_t>((r - 1) * columns_ + c - 1); }
  const Cell& cell(int r, int c) const { return cells_[at(r, c)]; }
  Cell& cell(int r, int c) { return cells_[at(r, c)]; }

  // Whether the sequence or character at i is all there.
  static bool whole(std::string_view b, size_t i) {
    const auto lead = static_cast<unsigned char>(b[i]);
    if (lead >= 0x80) return i + (lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4) <= b.size();
    if (lead != 0x1b) return true;
    if (i + 1 >= b.size()) return false;
    if (b[i + 1] == '(' || b[i + 1] == ')') return i + 2 < b.size();
    if (b[i + 1] != '[') return true;
    for (size_t end = i + 2; end < b.size(); ++end)
      if (b[end] >= 0x40 && b[end] <= 0x7E) return true;
    return false;
  }
  size_t escape(std::string_view b, size_t i) {
    if (i + 1 >= b.size()) return b.size();
    if (b[i + 1] == '(' || b[i + 1] == ')') {
      if (i + 2 < b.size()) (b[i + 1] == '(' ? g0_ : g1_) = b[i + 2] == '0';
      return i + 3;
    }
    if (b[i + 1] == 'D') return lineFeed(), i + 2;
    if (b[i + 1] == 'M') return reverseIndex(), i + 2;
    if (b[i + 1] == '7') return saveCursor(), i + 2;
    if (b[i + 1] == '8') return restoreCursor(), i + 2;
    if (b[i + 1] != '[') return i + 2;
    size_t end = i + 2;
    while (end < b.size() && !(b[end] >= 0x40 && b[end] <= 0x7E)) ++end;
    if (end >= b.size()) return b.size();
    const std::string params(b.substr(i + 2, end - i - 2));
    if (!params.empty() && params[0] == '?' && (b[end] == 'h' || b[end] == 'l')) {
      privateModes(params.substr(1), b[end] == 'h');
      return end + 1;
    }
    const int n = params.empty() || !std::isdigit(static_cast<unsigned char>(params[0]))
                      ? 0
                      : std::stoi(params);
    switch (b[end]) {
      case 'H': {
        const size_t semi = params.find(';');
        row_ = std::clamp(n == 0 ? 1 : n, 1, rows_);
        column_ = semi == std::string::npos ? 1 : std::clamp(std::stoi(params.substr(semi + 1)), 1, columns_);
        break;
      }
      case 'B': row_ = std::min(row_ <= bottom_ ? bottom_ : rows_, row_ + std::max(n, 1)); break;
      case 'C': column_ = std::min(columns_, column_ + std::max(n, 1)); break;
      case 'X':
        for (int c = column_; c < column_ + std::max(n, 1) && c <= columns_; ++c) cell(row_, c) = {" ", look_};
        break;
      case 'J': cells_.assign(cells_.size(), Cell{" ", look_}); break;
      case 'b':  // the last character again, n times
        if (quirks_.ignoresRepeat || (quirks_.repeatsOnlyAscii && !lastAscii_)) break;
        for (int k = 0; k < std::max(n, 1) && column_ <= columns_; ++k) put(last_, lastWide_);
        break;
      case 'n':
        if (params != "6") break;
        ++positionQueries_;
        // At the right margin xterm names the last column, waiting to wrap or not.
        if (!quirks_.answersNothing)
          answers_ += "\x1b[" + std::to_string(row_) + ";" +
                      std::to_string(std::min(column_, columns_)) + "R";
        break;
      case 'r': {
        const size_t semi = params.find(';');
        top_ = std::max(n, 1);
        bottom_ = semi == std::string::npos ? rows_ : std::stoi(params.substr(semi + 1));
        row_ = column_ = 1;
        break;
      }
      case 'S': scroll(top_, std::max(n, 1)); break;
      case 'T': scroll(top_, -std::max(n, 1)); break;
      case 'M': scroll(row_, std::max(n, 1)); break;
      case 'L': scroll(row_, -std::max(n, 1)); break;
      case 'm': sgr(params); break;
      default: break;
    }
    return end + 1;
  }
  void privateModes(const std::string& params, bool set) {
    std::istringstream in(params);
    for (std::string part; std::getline(in, part, ';');) {
      if (part.empty() || !std::isdigit(static_cast<unsigned char>(part[0]))) continue;
      const int mode = std::stoi(part);
      named_.insert(mode);
      if (set) modes_.insert(mode);
      else modes_.erase(mode);
    }
  }
  void lineFeedByte() {
    if (lineFeedReturns_) column_ = 1;
    lineFeed();
  }
  void lineFeed() {
    if (row_ == bottom_) scroll(top_, 1);
    else row_ = std::min(row_ + 1, rows_);
  }
  // DECSC keeps the place, the look and the character sets; DECRC brings
  // them back, or with nothing saved homes the cursor in the plain look.
  void saveCursor() { saved_ = {row_, column_, look_, g0_, g1_, shifted_}; }
  void restoreCursor() {
    row_ = saved_.row;
    column_ = saved_.column;
    look_ = saved_.look;
    g0_ = saved_.g0;
    g1_ = saved_.g1;
    shifted_ = saved_.shifted;
  }
  void reverseIndex() {
    if (row_ == top_) scroll(top_, -1);
    else row_ = std::max(row_ - 1, 1);
  }
  // The rows from `from` to the region's bottom move up by count (down
  // when negative); the rows brought in are blank.
  void scroll(int from, int count) {
    const int step = count > 0 ? 1 : -1;
    for (int r = count > 0 ? from : bottom_; r >= from && r <= bottom_; r += step)
      for (int c = 1; c <= columns_; ++c) {
        const int source = r + count;
        cell(r, c) = source >= from && source <= bottom_ ? cell(source, c) : Cell{" ", look_};
      }
  }
  void sgr(const std::string& params) {
    std::vector<int> p;
    std::istringstream in(params);
    for (std::string part; std::getline(in, part, ';');) p.push_back(part.empty() ? 0 : std::stoi(part));
    if (p.empty()) p.push_back(0);
    for (size_t i = 0; i < p.size(); ++i) {
      const int v = p[i];
      if (v == 38 || v == 48) {
        const size_t count = i + 1 < p.size() && p[i + 1] == 5 ? 2 : 4;
        std::string colour;
        for (size_t k = 1; k <= count && i + k < p.size(); ++k) colour += std::to_string(p[i + k]) + ",";
        (v == 38 ? look_.fg : look_.bg) = colour;
        i += count;
      } else if (v == 0) look_ = {};
      else if ((v >= 30 && v <= 37) || (v >= 90 && v <= 97)) look_.fg = std::to_string(v);
      else if (v == 39) look_.fg.clear();
      else if ((v >= 40 && v <= 47) || (v >= 100 && v <= 107)) look_.bg = std::to_string(v);
      else if (v == 49) look_.bg.clear();
      else if (v >= 1 && v <= 9) look_.flags |= 1 << v;
      else if (v >= 22 && v <= 29) look_.flags &= ~(1 << (v - 20));
    }
  }
  size_t print(std::string_view b, size_t i) {
    const auto lead = static_cast<unsigned char>(b[i]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    std::string glyph(b.substr(i, length));
    if (inLineDrawing() && length == 1) glyph = lineDrawn(b[i]);
    last_ = glyph;
    lastAscii_ = length == 1;
    lastWide_ = quirks_.wideBoxGlyphs && length == 3 && boxOrBlock(glyph);
    put(glyph, lastWide_);
    return i + length;
  }
  // A glyph at the cursor, and the cursor after it.
  void put(const std::string& glyph, bool wide) {
    if (column_ <= columns_) cell(row_, column_) = {glyph, look_};
    ++column_;
    if (!wide) return;
    if (column_ <= columns_) cell(row_, column_) = {"", look_};
    ++column_;
  }
  // U+2500 to U+259F, box drawing and block elements, sent as UTF-8.
  static bool boxOrBlock(const std::string& glyph) {
    return glyph.size() == 3 && glyph[0] == '\xe2' &&
           (glyph[1] == '\x94' || glyph[1] == '\x95' || glyph[1] == '\x96');
  }
  static std::string lineDrawn(char c) {
    static const std::string from = "jklmnqtuvwxa0";
    static const std::vector<std::string> to = {"┘", "┐", "┌", "└", "┼", "─", "├",
                                                "┤", "┴", "┬", "│", "▒", "█"};
    const size_t at = from.find(c);
    return at == std::string::npos ? std::string(1, c) : to[at];
  }

  int rows_, columns_;
  std::vector<Cell> cells_;
  int row_ = 1, column_ = 1;
  int top_ = 1, bottom_ = rows_;  // the scroll region
  bool g0_ = false, g1_ = false, shifted_ = false;
  Look look_;
  struct Saved {
    int row = 1, column = 1;
    Look look;
    bool g0 = false, g1 = false, shifted = false;
  } saved_;
  std::string last_ = " ";
  bool lastAscii_ = true, lastWide_ = false;
  int bells_ = 0;
  std::set<int> modes_, named_;
  TerminalQuirks quirks_;
  std::string answers_;
  int positionQueries_ = 0;
  std::string cut_;  // the start of a sequence or character still to come
  bool lineFeedReturns_ = false;
};

// The screen a capture with colours (tmux's capture-pane -e) shows, where
// shift out (SO) marks the cells of the line-drawing set.
inline ScreenModel screenOfCapture(const std::string& captured) {
  ScreenModel screen;
  screen.feed("\x1b)0");
  std::istringstream in(captured);
  int row = 1;
  for (std::string line; std::getline(in, line) && row <= 25; ++row)
    screen.feed("\x1b[" + std::to_string(row) + "H" + line);
  return screen;
}

}  // namespace e2e
