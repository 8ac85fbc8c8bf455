// Reading a menus text. Every line is checked, the wrong ones are all
// reported, and pages come out only from a text without a wrong line.
// Fields may come in any order; a field left out is blanks, as the record
// fills every field. A field of a short record may not reach past it.
// Apart from that, the drive is checked as the form checks it (A to J, P
// or *, either case; P on the main page only), for the import to refuse;
// the other fields are taken as stored, so page files the form never wrote
// (flags such as N) come back byte for byte. An empty slot, a record of
// nothing but blanks and zero bytes (a never-written record reads as zero
// bytes), holds no entry to check and is taken as stored too.
#include <algorithm>
#include <map>
#include <optional>

#include "menu_text/field_text.h"
#include "menu_text/menus_text.h"
#include "platform/ascii.h"
#include "store/option_record.h"
#include "store/page_store.h"
#include "store/whole_page.h"

namespace menu_text {
namespace {

using store::kRecordLength;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// More entries than a page of kLargestWholePage bytes can hold.
constexpr size_t kMostEntries = store::kLargestWholePage / kRecordLength + 1;

// A whole number of decimal digits only; none otherwise or past limit.
std::optional<size_t> numberOf(std::string_view digits, size_t limit) {
  if (digits.empty() || digits.size() > 7) return std::nullopt;
  size_t value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<size_t>(c - '0');
  }
  if (value > limit) return std::nullopt;
  return value;
}

// The extension a page line names: "DAT", "001" to "015"; none otherwise.
std::optional<std::string> extensionOfPageName(std::string_view name) {
  for (const std::string& extension : store::allPageExtensions())
    if (platform::sameIgnoringCase(name, "QUILL." + extension)) return extension;
  return std::nullopt;
}

// The length in "(L bytes)", L from 1 to 100; none otherwise.
std::optional<size_t> shortLength(std::string_view size) {
  constexpr std::string_view kOpen = "(", kClose = " bytes)";
  if (!size.starts_with(kOpen) || size.size() <= kOpen.size() + kClose.size() ||
      !size.ends_with(kClose))
    return std::nullopt;
  const std::optional<size_t> length = numberOf(
      size.substr(kOpen.size(), size.size() - kOpen.size() - kClose.size()), kRecordLength - 1);
  if (!length || *length == 0) return std::nullopt;
  return length;
}

bool isEmptySlot(std::string_view record) {
  return record.find_first_not_of(std::string_view(" \0", 2)) == std::string_view::npos;
}

const FieldLayout* fieldNamed(std::string_view name) {
  for (const FieldLayout& field : recordFields())
    if (field.name == name) return &field;
  return nullptr;
}

class Parser {
 public:
  void line(int number, std::string_view text);
  ParsedMenus finish();

 private:
  void error(std::string what) { result_.errors.push_back({lineNumber_, std::move(what)}); }
  void formatLine(std::string_view text);
  void pageLine(std::string_view name);
  void entryLine(std::string_view rest);
  void fieldLine(std::string_view text, size_t colon);
  void putField(const FieldLayout& field, const std::string& bytes);
  void endEntry();
  void checkDrive();

  ParsedMenus result_;
  int lineNumber_ = 0;
  bool formatSeen_ = false;
  std::map<std::string, int> pageLines_;  // extension -> the line of its page line
  PageBytes* page() { return pageIndex_ < 0 ? nullptr : &result_.pages[size_t(pageIndex_)]; }
  void startPage(std::string extension);
  void startEntry(size_t length);

  int pageIndex_ = -1;  // the page the entries go into
  bool inEntry_ = false;
  size_t entryCount_ = 0;                       // entries of the page so far
  size_t entryLength_ = kRecordLength;          // of the entry being read
  int entryLine_ = 0;                           // the line of its entry line
  std::string record_;                          // its bytes, blanks where no field was given
  std::map<std::string_view, int> fieldLines_;  // fields given in the entry
};

// Blanks before a line's first word are allowed, so the entries may be
// indented.
void Parser::line(int number, std::string_view text) {
  lineNumber_ = number;
  if (number == 1 && text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos || text[first] == '#') return;
  text.remove_prefix(first);
  if (!formatSeen_) return formatLine(text);
  if (text.starts_with("page ")) return pageLine(text.substr(5));
  if (text.starts_with("entry ")) return entryLine(text.substr(6));
  const size_t colon = text.find(':');
  if (colon != std::string_view::npos) return fieldLine(text, colon);
  error("not a page line, an entry line or a field");
}

void Parser::formatLine(std::string_view text) {
  formatSeen_ = true;
  if (text != kFormatLine)
    error("a menus text opens with the line '" + std::string(kFormatLine) + "'");
}

// A wrong page line still opens a page (one that is never written), so
// that its entries are checked without a wrong line for each.
void Parser::pageLine(std::string_view name) {
  endEntry();
  const std::optional<std::string> extension = extensionOfPageName(name);
  startPage(extension.value_or(""));
  if (!extension) return error("a page is QUILL.DAT or QUILL.001 to QUILL.015");
  const auto [seen, first] = pageLines_.try_emplace(*extension, lineNumber_);
  if (!first)
    error("QUILL." + *extension + " is given twice (first on line " + std::to_string(seen->second) +
          ")");
}

void Parser::startPage(std::string extension) {
  result_.pages.push_back({std::move(extension), ""});
  pageIndex_ = static_cast<int>(result_.pages.size()) - 1;
  entryCount_ = 0;
}

// "entry N" or, for a short last record, "entry N (L bytes)". A wrong
// entry line still opens an entry, so that its fields are checked.
void Parser::entryLine(std::string_view rest) {
  endEntry();
  const bool outside = page() == nullptr;
  if (outside) startPage("");
  const size_t blank = rest.find(' ');
  const std::optional<size_t> number = numberOf(rest.substr(0, blank), kMostEntries);
  const std::optional<size_t> length =
      blank == std::string_view::npos ? kRecordLength : shortLength(rest.substr(blank + 1));
  const size_t before = page()->bytes.size();
  startEntry(length.value_or(kRecordLength));
  if (outside) return error("an entry outside a page");
  if (!length) return error("a short entry is 'entry N (L bytes)', L from 1 to 100");
  if (!number) return error("an entry line is 'entry' and the entry's number");
  if (before % kRecordLength != 0) return error("only the last entry of a page can be short");
  if (*number != entryCount_)
    return error("entry " + std::to_string(*number) + " where entry " +
                 std::to_string(entryCount_) +
                 " comes next (entries are numbered from 1 in order)");
  if (before + *length > store::kLargestWholePage)
    return error("the page grows past " + std::to_string(store::kLargestWholePage) + " bytes");
}

void Parser::startEntry(size_t length) {
  ++entryCount_;
  inEntry_ = true;
  entryLine_ = lineNumber_;
  entryLength_ = length;
  record_ = std::string(kRecordLength, ' ');
  fieldLines_.clear();
}

// "name: text" (one blank after the colon belongs to the line, not to the
// value), "name hex: 41 42" or, for the password, "password: 41 42".
void Parser::fieldLine(std::string_view text, size_t colon) {
  std::string_view name = text.substr(0, colon);
  std::string_view value = text.substr(colon + 1);
  if (value.starts_with(" ")) value.remove_prefix(1);
  const bool hex = name.size() > 4 && name.ends_with(" hex");
  if (hex) name.remove_suffix(4);
  const FieldLayout* field = fieldNamed(name);
  if (field == nullptr) return error("'" + std::string(name) + "' is not a field of an entry");
  if (!inEntry_) return error("a field outside an entry");
  const auto [seen, first] = fieldLines_.try_emplace(field->name, lineNumber_);
  if (!first)
    return error(std::string(field->name) + " is given twice in the entry (first on line " +
                 std::to_string(seen->second) + ")");
  const FieldValue read =
      hex || field->hexOnly ? bytesOfHex(value) : bytesOfText(store::trimRight(value));
  if (!read.error.empty()) return error(std::string(field->name) + ": " + read.error);
  putField(*field, read.bytes);
}

void Parser::putField(const FieldLayout& field, const std::string& bytes) {
  const std::string name(field.name);
  if (bytes.size() > field.width)
    return error(name + " holds " + std::to_string(bytes.size()) + " characters; the field holds " +
                 std::to_string(field.width));
  if (!bytes.empty() && field.offset + bytes.size() > entryLength_)
    return error(name + " reaches past the entry's " + std::to_string(entryLength_) + " bytes");
  record_.replace(field.offset, bytes.size(), bytes);
}

void Parser::endEntry() {
  if (!inEntry_) return;
  checkDrive();
  page()->bytes += record_.substr(0, entryLength_);
  inEntry_ = false;
}

// The drive of an entry that holds one (a short entry may end before it,
// an empty slot holds none), reported on its field's line, or on the
// entry's line when it was left out. Entries of a wrong page line are not
// checked for links.
void Parser::checkDrive() {
  const FieldLayout& drive = *fieldNamed("drive");
  if (entryLength_ <= drive.offset || isEmptySlot(record_.substr(0, entryLength_))) return;
  const auto given = fieldLines_.find(drive.name);
  const int line = given == fieldLines_.end() ? entryLine_ : given->second;
  const char letter = platform::asciiUpper(record_[drive.offset]);
  const bool program = letter >= 'A' && letter <= 'J';
  if (!program && letter != 'P' && letter != '*') {
    const std::string shown = menu_text::fieldLine(drive, record_.substr(drive.offset, 1));
    const std::string what = given == fieldLines_.end() ? "the entry has no drive" : shown;
    result_.refused.push_back(
        {line, what + ": an entry's drive is A to J, P (a page link) or * (cleared)"});
  } else if (letter == 'P' && !page()->extension.empty() &&
             page()->extension != store::kMainPageExtension) {
    result_.refused.push_back(
        {line, "drive P (a page link) on QUILL." + page()->extension +
                   ": only the main page QUILL.DAT holds page links"});
  }
}

ParsedMenus Parser::finish() {
  endEntry();
  if (!formatSeen_) {
    lineNumber_ = std::max(lineNumber_, 1);
    error("no menus in it: a menus text opens with the line '" + std::string(kFormatLine) + "'");
  }
  if (!result_.errors.empty()) result_.pages.clear();
  return std::move(result_);
}

}  // namespace

ParsedMenus parseMenusText(std::string_view text) {
  Parser parser;
  int number = 0;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    parser.line(++number, text.substr(start, end - start));
    start = end + 1;
  }
  return parser.finish();
}

}  // namespace menu_text
