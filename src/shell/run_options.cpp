// The run-time option window and its line editor. The editor keeps the text
// tied to screen columns: the character at text[i] stands in column
// start + i, so "last" is start - 1 while the text is empty. Every key that
// cannot act sounds the error tones and changes nothing.
#include "shell/run_options.h"

#include <algorithm>
#include <string>
#include <vector>

#include "editor/field_editor.h"
#include "platform/keys.h"
#include "screen/palette.h"
#include "screen/text_output.h"
#include "screen/windows.h"

namespace shell {
namespace {

constexpr int kScreenRight = 80;

using platform::kBackspaceKey, platform::kCtrlD, platform::kCtrlT, platform::kEnterKey,
    platform::kEscKey;
using platform::kCtrlLeft, platform::kCtrlRight, platform::kDel, platform::kEnd, platform::kHome,
    platform::kIns, platform::kLeft, platform::kRight;

class OptionLine {
 public:
  OptionLine(platform::Host& host, int row, int start, int width, screen::Colours colours,
             const screen::ErrorSound& refusal)
      : host_(host), row_(row), start_(start), end_(start + width - 1), width_(width),
        colours_(colours), refusal_(refusal), cursor_(start) {}

  void drawField() { print(start_ - 1, std::string(static_cast<size_t>(width_) + 2, ' ')); }
  void showCursor();
  bool actOn(const std::string& key);  // false for Enter
  // The keys of what the user did: a click in the field is the keys that
  // take the cursor as far as Left and Right go, as in the form's fields.
  std::vector<std::string> keysOf(const platform::UserInput& input) const {
    if (!input.mouse) return {input.key};
    return editor::fieldKeysForMouse({row_, start_, row_, end_}, cursor_, last() + 1, *input.mouse);
  }
  const std::string& text() const { return text_; }

 private:
  int last() const { return start_ + static_cast<int>(text_.size()) - 1; }
  size_t index(int column) const { return static_cast<size_t>(column - start_); }
  char at(int column) const { return column <= last() ? text_[index(column)] : ' '; }
  void print(int column, const std::string& s) {
    screen::printAt(host_.console(), row_, column, colours_, s);
  }
  void refuse() { screen::errorTones(host_, refusal_); }
  void moveIf(bool allowed, int column) {
    if (allowed) {
      cursor_ = column;
    } else {
      refuse();
    }
  }

  void actOnExtended(int code);
  void actOnControl(unsigned char code);
  void type(char c);
  void wordLeft();
  void wordRight();
  void deleteAt(int column);
  void deleteWord();
  void deleteToEnd();
  void clear();
  void redraw();

  platform::Host& host_;
  int row_, start_, end_, width_;
  screen::Colours colours_;
  const screen::ErrorSound& refusal_;
  std::string text_;
  int cursor_;
  bool insert_ = true;
};

void OptionLine::showCursor() {
  platform::Console& console = host_.console();
  console.moveCursor(row_, cursor_);
  if (insert_) {
    console.setCursorShape(6, 7);
  } else {
    console.setCursorShape(1, 7);
  }
  console.showCursor(true);
}

bool OptionLine::actOn(const std::string& key) {
  if (platform::isExtended(key)) {
    actOnExtended(platform::scanCodeOf(key));
  } else if (key.size() != 1) {
    refuse();
  } else if (static_cast<unsigned char>(key[0]) >= 32) {
    type(key[0]);
  } else if (key[0] == kEnterKey) {
    return false;
  } else {
    actOnControl(static_cast<unsigned char>(key[0]));
  }
  return true;
}

void OptionLine::actOnExtended(int code) {
  const bool empty = text_.empty();
  switch (code) {
    case kLeft: moveIf(cursor_ > start_, cursor_ - 1); break;
    case kRight: moveIf(cursor_ <= last(), cursor_ + 1); break;
    case kHome: moveIf(!empty, start_); break;
    case kEnd: moveIf(!empty, last() + 1); break;
    case kIns: insert_ = !insert_; break;
    case kDel:
      if (cursor_ < start_ || cursor_ > last()) {
        refuse();
      } else {
        deleteAt(cursor_);
      }
      break;
    case kCtrlLeft: wordLeft(); break;
    case kCtrlRight: wordRight(); break;
    default: refuse(); break;
  }
}

void OptionLine::actOnControl(unsigned char code) {
  switch (code) {
    case kEscKey: clear(); break;
    case kBackspaceKey:
      if (cursor_ <= start_) {
        refuse();
      } else {
        --cursor_;
        deleteAt(cursor_);
      }
      break;
    case kCtrlD: deleteToEnd(); break;
    case kCtrlT: deleteWord(); break;
    default: refuse(); break;
  }
}

// A character goes into column cursor: behind the text it grows the text,
// over the text it replaces (overwrite) or pushes the rest right (insert).
void OptionLine::type(char c) {
  if (cursor_ < start_ || cursor_ > end_) return refuse();
  if (cursor_ > last()) {
    text_.resize(index(cursor_), ' ');
    text_.push_back(c);
    print(cursor_, std::string(1, c));
  } else if (!insert_) {
    text_[index(cursor_)] = c;
    print(cursor_, std::string(1, c));
  } else if (last() >= end_) {
    return refuse();
  } else {
    text_.insert(index(cursor_), 1, c);
    redraw();
  }
  cursor_ = std::min(cursor_ + 1, kScreenRight);
}

// To the column after the nearest blank left of the previous column, or
// the start; refused within two columns of the start.
void OptionLine::wordLeft() {
  if (text_.empty() || cursor_ - start_ < 2) return refuse();
  int column = cursor_ - 2;
  while (column >= start_ && at(column) != ' ') --column;
  cursor_ = column + 1;
}

// To the column after the next blank before the last character, or just
// behind the text when there is none.
void OptionLine::wordRight() {
  if (text_.empty() || cursor_ > last()) return refuse();
  int column = cursor_;
  while (column < last() && at(column) != ' ') ++column;
  cursor_ = column + 1;
}

void OptionLine::deleteAt(int column) {
  if (column >= start_ && column <= last()) text_.erase(index(column), 1);
  redraw();
}

// From the cursor up to and including the next blank; a blank in the last
// position does not count, so then the rest of the text goes.
void OptionLine::deleteWord() {
  if (text_.empty() || cursor_ > last()) return refuse();
  int column = cursor_;
  while (column < last() && at(column) != ' ') ++column;
  text_.erase(index(cursor_), index(column) - index(cursor_) + 1);
  redraw();
}

void OptionLine::deleteToEnd() {
  if (cursor_ >= start_ && cursor_ <= last()) text_.erase(index(cursor_));
  redraw();
}

void OptionLine::clear() {
  text_.clear();
  cursor_ = start_;
  print(start_, std::string(static_cast<size_t>(width_), ' '));
}

void OptionLine::redraw() {
  if (text_.empty()) return clear();
  print(start_, text_ + std::string(static_cast<size_t>(end_ - last()), ' '));
}

}  // namespace

std::string askRunOptions(platform::Host& host, const store::OptionRecord& record,
                          const screen::ErrorSound& refusal) {
  platform::VideoMemory& video = host.video();
  constexpr screen::Rect kWindow{10, 14, 12, 67};
  screen::drawWindow(video, kWindow, screen::Frame::Double, screen::kMessageText, "] Option [");
  screen::dropShadow(video, screen::shadowOf(kWindow));
  screen::attendWithin(host.console(), kWindow);
  const std::string runName = store::fitToWidth(record.runName, store::kRunNameWidth);
  screen::printAt(host.console(), 11, 15, screen::kMessageText, runName);
  const int r = static_cast<int>(store::trimRight(runName).size());
  return editOptionLine(host, 11, r + 16, 50 - r, screen::kMessageText, refusal);
}

std::string editOptionLine(platform::Host& host, int row, int start, int width,
                           screen::Colours colours, const screen::ErrorSound& refusal) {
  OptionLine line(host, row, start, width, colours, refusal);
  line.drawField();
  for (;;) {
    line.showCursor();
    const std::vector<std::string> keys = line.keysOf(host.nextInput());
    for (const std::string& key : keys) {
      host.console().showCursor(false);
      if (!line.actOn(key)) return line.text();
      line.showCursor();
    }
  }
}

}  // namespace shell
