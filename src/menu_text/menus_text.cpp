// Writing the menus text. A record is written field by field from the
// bytes the file holds; in a short last record a field is written with
// the bytes that are there and left out when none are, and the entry line
// says how many bytes the record has.
#include "menu_text/menus_text.h"

#include <algorithm>

#include "menu_text/field_text.h"
#include "store/option_record.h"
#include "store/page_store.h"

namespace menu_text {
namespace {

using store::kRecordLength;

void appendEntry(std::string& text, size_t number, std::string_view record) {
  text += "\nentry " + std::to_string(number);
  if (record.size() < kRecordLength) text += " (" + std::to_string(record.size()) + " bytes)";
  text += '\n';
  for (const FieldLayout& field : recordFields()) {
    if (field.offset >= record.size()) break;
    text += fieldLine(field, record.substr(field.offset, field.width)) + '\n';
  }
}

void appendPage(std::string& text, const PageBytes& page) {
  text += "\npage QUILL." + page.extension + '\n';
  const std::string_view bytes = page.bytes;
  for (size_t start = 0, number = 1; start < bytes.size(); start += kRecordLength, ++number)
    appendEntry(text, number, bytes.substr(start, std::min(kRecordLength, bytes.size() - start)));
}

}  // namespace

std::string menusText(const std::vector<PageBytes>& pages, std::string_view origin) {
  std::string text =
      "# The menus of " + std::string(origin) + " as text; quill(5) tells the format.\n";
  text +=
      "# Each page file has a page line, each of its records an entry with the\n"
      "# record's fields. Trailing blanks of a field are left out.\n";
  text += kFormatLine;
  text += '\n';
  for (const PageBytes& page : pages) appendPage(text, page);
  return text;
}

}  // namespace menu_text
