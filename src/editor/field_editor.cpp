// The single-line field editor. The text keeps its length: typing
// overwrites (or, in insert mode, pushes the tail right and drops the last
// character), deleting pulls the tail left and blanks the last place. The
// whole field is redrawn after every key, masked for the password.
#include "editor/field_editor.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/keys.h"
#include "screen/text_output.h"

namespace editor {
namespace {

// The edit in progress; the cursor counts from 1 and stays between 1 and
// length + 1.
struct Edit {
  std::string& text;
  int length;
  int cursor = 1;
  bool insertMode = false;

  char at(int position) const { return text[static_cast<size_t>(position - 1)]; }
  void put(int position, char c) { text[static_cast<size_t>(position - 1)] = c; }
  bool blankAt(int position) const { return at(position) == ' '; }
};

void placeCursor(platform::Host& host, int row, int column, bool insertMode) {
  const bool colour = screen::isColourDisplay(host.video()) == 1;
  const int start = insertMode ? (colour ? 6 : 11) : 1;
  const int stop = colour ? 7 : 12;
  platform::Console& console = host.console();
  console.moveCursor(row, column);
  console.setCursorShape(start, stop);
  console.showCursor(true);
}

// Pulls the characters after the cursor one place left and blanks the last
// position; with the cursor past the end this only blanks the last
// character.
void deleteAt(Edit& e) {
  for (int i = e.cursor; i < e.length; ++i) e.put(i, e.at(i + 1));
  e.put(e.length, ' ');
}

void typeCharacter(Edit& e, char c) {
  if (e.cursor > e.length) return;  // past the end: ignored without a sound
  if (e.insertMode)
    for (int i = e.length - 1; i >= e.cursor; --i) e.put(i + 1, e.at(i));
  e.put(e.cursor, c);
  ++e.cursor;
}

void goToEnd(Edit& e) {
  const size_t last = e.text.find_last_not_of(' ');
  e.cursor = last == std::string::npos ? 1 : static_cast<int>(last) + 2;
}

// Lands on the first character of the word the cursor is in, or of the
// word before. From position 1 on a blank it steps right once: meant so.
void wordLeft(Edit& e) {
  if (e.cursor > 1) {
    --e.cursor;
    while (e.blankAt(e.cursor) && e.cursor != 1) --e.cursor;
  }
  if (e.cursor > 1) {
    --e.cursor;
    while (!e.blankAt(e.cursor) && e.cursor != 1) --e.cursor;
  }
  if (e.cursor <= e.length && e.blankAt(e.cursor)) ++e.cursor;
}

// Lands on the first character of the next word, or past the end.
void wordRight(Edit& e) {
  if (e.cursor <= e.length) {
    ++e.cursor;
    while (e.cursor != e.length + 1 && !e.blankAt(e.cursor)) ++e.cursor;
  }
  if (e.cursor <= e.length) {
    ++e.cursor;
    while (e.cursor != e.length + 1 && e.blankAt(e.cursor)) ++e.cursor;
  }
}

// Deletes the word at the cursor and the blanks after it, at most length -
// cursor deletions, so a field with nothing but blanks behind the cursor
// ends.
void deleteWordRight(Edit& e) {
  const int limit = e.length - e.cursor;
  int n = 0;
  for (; e.cursor <= e.length && !e.blankAt(e.cursor) && n < limit; ++n) deleteAt(e);
  for (; e.cursor <= e.length && e.blankAt(e.cursor) && n < limit; ++n) deleteAt(e);
}

// An extended key; false when the editor does not know it.
bool extendedKey(Edit& e, int scanCode) {
  switch (scanCode) {
    case platform::kDel: deleteAt(e); return true;
    case platform::kIns: e.insertMode = !e.insertMode; return true;
    case platform::kLeft: e.cursor = e.cursor > 1 ? e.cursor - 1 : e.cursor; return true;
    case platform::kRight: e.cursor = e.cursor < e.length ? e.cursor + 1 : e.cursor; return true;
    case platform::kHome: e.cursor = 1; return true;
    case platform::kEnd: goToEnd(e); return true;
    case platform::kCtrlLeft: wordLeft(e); return true;
    case platform::kCtrlRight: wordRight(e); return true;
    default: return false;
  }
}

// A one-byte key other than Enter and Esc; false when it is not taken.
bool characterKey(Edit& e, unsigned char c) {
  if (c == platform::kBackspaceKey) {
    if (e.cursor > 1) {
      --e.cursor;
      deleteAt(e);
    }
    return true;
  }
  if (c == platform::kCtrlY) {
    e.text.assign(static_cast<size_t>(e.length), ' ');
    e.cursor = 1;
    return true;
  }
  if (c == platform::kCtrlT) {
    deleteWordRight(e);
    return true;
  }
  if (c < 32 || c == 255) return false;
  typeCharacter(e, static_cast<char>(c));
  return true;
}

// Acts on one key; true when it ends the edit.
bool actOnKey(platform::Host& host, Edit& e, const std::string& key, const std::string& entry) {
  bool known = false;
  if (platform::isExtended(key)) {
    known = extendedKey(e, platform::scanCodeOf(key));
  } else if (key.size() == 1) {
    if (key[0] == platform::kEnterKey) return true;
    if (key[0] == platform::kEscKey) {
      e.text = entry;
      return true;
    }
    known = characterKey(e, static_cast<unsigned char>(key[0]));
  }
  if (!known) fieldBeep(host);
  return false;
}

}  // namespace

std::string starMask(std::string_view text) {
  const size_t last = text.find_last_not_of(' ');
  std::string shown(text.size(), ' ');
  if (last != std::string_view::npos) shown.replace(0, last + 1, last + 1, '*');
  return shown;
}

std::string shownText(std::string_view text, FieldKind kind) {
  return kind == FieldKind::Masked ? starMask(text) : std::string(text);
}

void fieldBeep(platform::Host& host) { host.playMusic("L60 N1 N0 N1"); }

std::vector<std::string> fieldKeysForMouse(const screen::Rect& field, int cursor, int farthest,
                                           const platform::MouseEvent& event) {
  if (event.button != platform::MouseButton::Left || !screen::cellIn(field, event.row, event.column))
    return {};
  const int target = std::clamp(event.column, field.left, std::max(farthest, field.left));
  return target < cursor ? platform::repeatedKey(cursor - target, platform::kLeft)
                         : platform::repeatedKey(target - cursor, platform::kRight);
}

void editField(platform::Host& host, std::string& text, int column, int row,
               screen::Colours colours, FieldKind kind) {
  if (text.empty()) return;
  platform::Console& console = host.console();
  const std::string entry = text;
  Edit e{text, static_cast<int>(text.size())};
  console.showCursor(true);
  screen::printAt(console, row, column, colours, shownText(text, kind));
  placeCursor(host, row, column, false);
  const int end = column + e.length - 1;  // the field's last column, as far as Right goes
  for (bool done = false; !done;) {
    const platform::UserInput input = host.nextInput();
    const std::vector<std::string> keys =
        input.mouse ? fieldKeysForMouse({row, column, row, end}, column + e.cursor - 1, end, *input.mouse)
                    : std::vector<std::string>{input.key};
    for (size_t i = 0; i < keys.size() && !done; ++i) {
      done = actOnKey(host, e, keys[i], entry);
      // Redrawn after every key, the last one included, so the field shows
      // what the caller gets back.
      console.showCursor(false);
      screen::printAt(console, row, column, colours, shownText(text, kind));
      placeCursor(host, row, column + e.cursor - 1, e.insertMode);
    }
  }
}

}  // namespace editor
