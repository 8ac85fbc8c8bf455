// Test helpers for the menu parameters form: script pieces that replace or
// keep a field, and the rows of the form window as a test expects them
// (characters between the frame sides, attributes with the shadow).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "editor/menu_parameters_form.h"
#include "platform/scripted/scripted_host.h"
#include "store/option_record.h"

namespace editor_test {

// What a command hands the form: the working copy of the entry, and the
// main-page position whose sub-page a page link made there opens.
struct FormInput {
  store::OptionRecord working;
  int linkPosition = 0;
  editor::FormPlace place(bool pageLinksAllowed) const { return {pageLinksAllowed, linkPosition}; }
};

// Ctrl+Y blanks the field first, then the text and Enter.
inline void replaceWith(platform::ScriptedHost& host, const std::string& text) {
  host.key("\x19");
  host.keys(text);
  host.key("\r");
}
// Enter on each of the next fields.
inline void keep(platform::ScriptedHost& host, int fields = 1) {
  for (int i = 0; i < fields; ++i) host.key("\r");
}

// Columns 10 to 70 of a window row: the double sides, blanks, and each
// text at its screen column.
inline std::string framedRow(const std::vector<std::pair<int, std::string>>& texts) {
  std::string row = "\xba" + std::string(59, ' ') + "\xba";
  for (const auto& [column, text] : texts)
    row.replace(static_cast<size_t>(column - 10), text.size(), text);
  return row;
}

// Columns 9 to 71 of a window row as attribute letters: the shadow letter,
// W for the window with V over a value valueWidth wide, '.' behind.
inline std::string windowAttrRow(int valueWidth, char shadow) {
  std::string row = std::string(1, shadow) + std::string(61, 'W') + ".";
  row.replace(23, static_cast<size_t>(valueWidth), static_cast<size_t>(valueWidth), 'V');
  return row;
}

}  // namespace editor_test
