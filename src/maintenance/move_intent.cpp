// The intent file of a Move: a few lines of text (the records in hex), the
// last one a check sum of the others, written as a whole through the
// host's whole-file replacement and read back strictly: a file that does
// not parse in every line describes nothing.
#include "maintenance/move_intent.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/open_file.h"
#include "store/whole_page.h"

namespace maintenance {
namespace {

// The import's intent lies under the same file name with a different first line, so this heading
// keeps parseIntent from taking one for the other.
constexpr std::string_view kHeading = "QUILL move intent";
// Two records of 101 bytes make 404 hex digits and the other lines are short, so a whole intent
// stays far below this.
constexpr size_t kLongestIntent = 4096;
constexpr const char* kHexDigits = "0123456789abcdef";

std::string toHex(std::string_view bytes) {
  std::string hex;
  for (const char c : bytes) {
    // Where char is signed, a byte from 0x80 up would be negative and index outside the digit
    // table without this cast.
    const auto byte = static_cast<unsigned char>(c);
    hex += kHexDigits[byte >> 4];
    hex += kHexDigits[byte & 15];
  }
  return hex;
}

// Accepts just the lower-case digits that toHex writes; -1 marks anything else.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<std::string> fromHex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string bytes;
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int high = hexValue(hex[i]), low = hexValue(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // "4" and "1" give 4 * 16 + 1 = 65, the byte toHex wrote as "41".
    bytes += static_cast<char>(high * 16 + low);
  }
  return bytes;
}

// FNV-1a over the text, as eight hex digits.
std::string checkSum(std::string_view text) {
  uint32_t hash = 2166136261u;
  // The unsigned product wraps at 32 bits, as the hash needs; the cast gives the same sum whether
  // char is signed or not.
  for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08x", hash);
  return digits;
}

// The lines are views into text, which must outlive them. A text cut off inside its last line
// yields no lines at all, so parseIntent refuses it by the count.
std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    if (end == std::string_view::npos) return {};  // every line ends with a line feed
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  return lines;
}

// The value of a "key value" line, when the line has that key.
std::optional<std::string_view> valueOf(std::string_view line, std::string_view key) {
  // The length test comes first so that line[key.size()] exists. A line ending right after the
  // space has an empty value, as "at-first " does before the second pick.
  if (line.size() < key.size() + 1 || !line.starts_with(key) || line[key.size()] != ' ')
    return std::nullopt;
  return line.substr(key.size() + 1);
}

std::optional<int> numberIn(std::optional<std::string_view> text, int low, int high) {
  // Two digits at most keep the value below 100, so it cannot overflow; "07" is read as 7.
  if (!text || text->empty() || text->size() > 2) return std::nullopt;
  int value = 0;
  for (const char c : *text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < low || value > high) return std::nullopt;
  return value;
}

std::optional<bool> flagIn(std::optional<std::string_view> text) {
  // A missing value equals neither text and falls through to nullopt.
  if (text == std::string_view("1")) return true;
  if (text == std::string_view("0")) return false;
  return std::nullopt;
}

bool isPageExtension(std::string_view extension) {
  const std::vector<std::string> all = store::allPageExtensions();
  return std::find(all.begin(), all.end(), extension) != all.end();
}

// The record bytes of a line: 101 bytes with both picks, none before.
std::optional<std::string> recordIn(std::optional<std::string_view> text, bool wanted) {
  if (!text) return std::nullopt;
  std::optional<std::string> bytes = fromHex(*text);
  if (!bytes || bytes->size() != (wanted ? store::kRecordLength : 0)) return std::nullopt;
  return bytes;
}

}  // namespace

std::string intentText(const MoveIntent& intent) {
  std::string text = std::string(kHeading) + "\n";
  text += "page " + intent.pageExtension + "\n";
  text += "first " + std::to_string(intent.first) + "\n";
  text += "second " + std::to_string(intent.second) + "\n";
  text += std::string("parked ") + (intent.parked ? "1" : "0") + "\n";
  text += std::string("carried ") + (intent.carried ? "1" : "0") + "\n";
  text += "at-first " + toHex(intent.atFirst) + "\n";
  text += "at-second " + toHex(intent.atSecond) + "\n";
  // The sum covers all the text before the word "check", the line feed of the at-second line
  // included.
  return text + "check " + checkSum(text) + "\n";
}

std::optional<MoveIntent> parseIntent(std::string_view text) {
  const std::vector<std::string_view> lines = linesOf(text);
  if (lines.size() != 9 || lines[0] != kHeading) return std::nullopt;
  // With eight digits the check line has 14 characters and its line feed, so the sum is taken over
  // all but the last 15 bytes. linesOf has made sure of that line feed, so the subtraction cannot
  // go below zero.
  const size_t checked = text.size() - lines[8].size() - 1;
  if (valueOf(lines[8], "check") != std::string_view(checkSum(text.substr(0, checked))))
    return std::nullopt;
  const std::optional<std::string_view> page = valueOf(lines[1], "page");
  const std::optional<int> first = numberIn(valueOf(lines[2], "first"), 1, 15);
  const std::optional<int> second = numberIn(valueOf(lines[3], "second"), 0, 15);
  const std::optional<bool> parked = flagIn(valueOf(lines[4], "parked"));
  const std::optional<bool> carried = flagIn(valueOf(lines[5], "carried"));
  if (!page || !isPageExtension(*page) || !first || !second || !parked || !carried)
    return std::nullopt;
  // A second position of 0 means the first pick alone, and then both record lines must be empty;
  // otherwise each must hold a full record.
  const std::optional<std::string> atFirst = recordIn(valueOf(lines[6], "at-first"), *second != 0);
  const std::optional<std::string> atSecond =
      recordIn(valueOf(lines[7], "at-second"), *second != 0);
  if (!atFirst || !atSecond) return std::nullopt;
  // The values stand in the order of MoveIntent's fields; reordering those would mix up first with
  // second or parked with carried without a compile error.
  return MoveIntent{std::string(*page), *first, *second, *parked, *carried, *atFirst, *atSecond};
}

void recordIntent(platform::Files& files, const MoveIntent& intent) {
  // The exchange's intent takes the place of the first pick's under the same name.
  files.replaceWhole(kIntentName, intentText(intent));
}

void clearIntent(platform::Files& files) { files.remove(kIntentName); }

// Far too long a file is no intent either.
std::optional<MoveIntent> readIntent(platform::Files& files) {
  // Asking for one byte above the limit shows a file that is too long without reading all of it.
  const std::string text =
      platform::OpenFile::openRead(files, kIntentName).read(0, kLongestIntent + 1);
  if (text.size() > kLongestIntent) return std::nullopt;
  return parseIntent(text);
}

}  // namespace maintenance
