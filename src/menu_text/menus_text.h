// The menus of a drive as one UTF-8 text and back: a "page" line for each
// page file, an "entry" block for each record position with every field
// of the record, in an order and a form that give back the page files
// byte for byte (short last records and records past the fifteenth too).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace menu_text {

// The line that opens every menus text, after any comments.
inline constexpr std::string_view kFormatLine = "quill-menus 1";

// One page file: its extension ("DAT", "001" to "015") and its bytes.
struct PageBytes {
  std::string extension;
  std::string bytes;
  bool operator==(const PageBytes&) const = default;
};

// The text of the pages, in the order given; origin goes into the opening
// comment ("drive C:").
std::string menusText(const std::vector<PageBytes>& pages, std::string_view origin);

// A wrong line of a menus text: its number (from 1) and what is wrong.
struct TextError {
  int line;
  std::string what;
};

// What a menus text holds: every page it names, or, when any line is
// wrong, the wrong lines (and then the pages are not to be written). The
// text can say any bytes; the entries the menu's form would refuse (a
// drive outside A to J, P and *, a page link on a sub-page) are listed
// apart, for an import to refuse.
struct ParsedMenus {
  std::vector<PageBytes> pages;
  std::vector<TextError> errors;
  std::vector<TextError> refused;
};

ParsedMenus parseMenusText(std::string_view text);

}  // namespace menu_text
