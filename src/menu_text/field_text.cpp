// Field lines of the menus' text. Every byte but NUL has a glyph of its
// own (the PC's glyphs for the control codes 1 to 31 and 127, the no-break
// space for 255), so a field without NUL is written as text and read back
// to the same bytes; a field holding NUL is written in hexadecimal.
#include "menu_text/field_text.h"

#include <cstdint>
#include <cstdio>
#include <optional>

#include "platform/cp437/cp437.h"
#include "store/option_record.h"

namespace menu_text {
namespace {

using store::kDriveWidth;
using store::kFlagWidth;
using store::kPasswordWidth;
using store::kPathWidth;
using store::kRunNameWidth;
using store::kTitleWidth;

constexpr uint8_t kNoBreakSpaceCode = 255;  // shown as a blank, written as U+00A0
constexpr char32_t kNoBreakSpace = 0x00A0;
constexpr const char* kHexDigits = "0123456789ABCDEF";

char32_t glyphOf(uint8_t code) {
  return code == kNoBreakSpaceCode ? kNoBreakSpace : platform::cp437ToUnicode(code);
}

// The byte whose glyph the character is; none for NUL, the ASCII control
// characters and what the code page lacks.
std::optional<uint8_t> codeOfGlyph(char32_t character) {
  if (character >= 0x20 && character < 0x7F) return static_cast<uint8_t>(character);
  for (int code = 1; code < 0x20; ++code)
    if (platform::cp437ToUnicode(static_cast<uint8_t>(code)) == character) return code;
  if (platform::cp437ToUnicode(0x7F) == character) return 0x7F;
  if (character < 0x80) return std::nullopt;
  return platform::unicodeToCp437(character);
}

// The length of the UTF-8 sequence a lead byte opens and the bits it
// carries; 0 for a byte that opens none.
size_t sequenceLength(uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The next character of a UTF-8 text at position (moved past it); none
// when the bytes there are not well-formed UTF-8 (overlong forms and
// surrogates included).
std::optional<char32_t> nextCharacter(std::string_view text, size_t& position) {
  const auto lead = static_cast<uint8_t>(text[position]);
  const size_t length = sequenceLength(lead);
  if (length == 0 || position + length > text.size()) return std::nullopt;
  char32_t character = length == 1 ? lead : lead & (0xFFu >> (length + 1));
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<uint8_t>(text[position + i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    character = character << 6 | (next & 0x3Fu);
  }
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (character < kSmallest[length] || character > 0x10FFFF ||
      (character >= 0xD800 && character <= 0xDFFF))
    return std::nullopt;
  position += length;
  return character;
}

std::string codePointName(char32_t character) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(character));
  return name;
}

std::string hexOf(std::string_view bytes) {
  std::string hex;
  for (const char c : bytes) {
    const auto byte = static_cast<uint8_t>(c);
    if (!hex.empty()) hex += ' ';
    hex += kHexDigits[byte >> 4];
    hex += kHexDigits[byte & 0x0F];
  }
  return hex;
}

int hexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string textOf(std::string_view bytes) {
  std::string text;
  for (const char c : bytes) platform::appendUtf8(text, glyphOf(static_cast<uint8_t>(c)));
  return text;
}

std::string withValue(std::string line, const std::string& value) {
  return value.empty() ? line : line + " " + value;
}

}  // namespace

const std::array<FieldLayout, 7>& recordFields() {
  static constexpr size_t kPath = kTitleWidth + kDriveWidth;
  static constexpr size_t kRun = kPath + kPathWidth;
  static constexpr size_t kOptions = kRun + kRunNameWidth;
  static const std::array<FieldLayout, 7> fields = {{
      {"title", 0, kTitleWidth, false},
      {"drive", kTitleWidth, kDriveWidth, false},
      {"path", kPath, kPathWidth, false},
      {"run", kRun, kRunNameWidth, false},
      {"options", kOptions, kFlagWidth, false},
      {"pause", kOptions + kFlagWidth, kFlagWidth, false},
      {"password", kOptions + 2 * kFlagWidth, kPasswordWidth, true},
  }};
  return fields;
}

std::string fieldLine(const FieldLayout& field, std::string_view bytes) {
  const std::string name(field.name);
  if (field.hexOnly) return withValue(name + ":", hexOf(bytes));
  const std::string shown = store::trimRight(bytes);
  if (shown.find('\0') != std::string::npos) return withValue(name + " hex:", hexOf(shown));
  return withValue(name + ":", textOf(shown));
}

FieldValue bytesOfText(std::string_view utf8) {
  FieldValue value;
  for (size_t position = 0; position < utf8.size();) {
    const std::optional<char32_t> character = nextCharacter(utf8, position);
    if (!character) return {"", "not valid UTF-8"};
    const std::optional<uint8_t> code = codeOfGlyph(*character);
    if (!code) {
      const std::string name = codePointName(*character);
      if (*character < 0x20 || *character == 0x7F)
        return {"", "the control character " + name + " (use the hex form for such bytes)"};
      std::string shown;
      platform::appendUtf8(shown, *character);
      return {"", "'" + shown + "' (" + name + ") is not in code page 437"};
    }
    value.bytes += static_cast<char>(*code);
  }
  return value;
}

FieldValue bytesOfHex(std::string_view hex) {
  FieldValue value;
  for (size_t i = 0; i < hex.size();) {
    if (hex[i] == ' ') {
      ++i;
      continue;
    }
    const int high = hexDigitValue(hex[i]);
    const int low = i + 1 < hex.size() ? hexDigitValue(hex[i + 1]) : -1;
    if (high < 0 || low < 0) return {"", "hexadecimal bytes are pairs of 0-9 and A-F"};
    value.bytes += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return value;
}

}  // namespace menu_text
