// The single-line field editor: edits one fixed-length text in place,
// with overwrite and insert modes, word keys and the field beep. The text
// never changes length.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"
#include "screen/colour.h"
#include "screen/rect.h"

namespace editor {

enum class FieldKind { Plain, Masked };

// Edits text at (row, column) in the given colours until Enter (keeps the
// edit) or Esc (gives back the text as it was on entry).
void editField(platform::Host& host, std::string& text, int column, int row,
               screen::Colours colours, FieldKind kind = FieldKind::Plain);

// A masked field as shown: every character up to the last non-blank one
// as "*", the blank tail kept.
std::string starMask(std::string_view text);
// A field's text as shown: masked for a masked field, as it is otherwise.
std::string shownText(std::string_view text, FieldKind kind);

// The field beep, through the music player that the list beep also uses.
void fieldBeep(platform::Host& host);

// What a click is to a line editor's field: a left click in it is the Left
// or Right keys that bring the cursor (now in column cursor) to that
// column, or as near as they reach (column farthest); anything else is no
// key. The option line takes clicks the same way.
std::vector<std::string> fieldKeysForMouse(const screen::Rect& field, int cursor, int farthest,
                                           const platform::MouseEvent& event);

}  // namespace editor
