// One field of an option record as a line of the menus' text: the field's
// bytes as the glyphs of code page 437 in UTF-8 ("title: ^Editor"), or as
// hexadecimal ("title hex: 00 41") when they hold a byte without a glyph,
// and back. The password is always hexadecimal, as it is stored.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace menu_text {

// A field's name in the text and its place in the 101-byte record.
struct FieldLayout {
  std::string_view name;
  size_t offset;
  size_t width;
  bool hexOnly;  // the password: never shown as text
};

// The seven fields in record order: title, drive, path, run, options,
// pause, password.
const std::array<FieldLayout, 7>& recordFields();

// The line for a field whose bytes (at most its width) are given; trailing
// blanks are left out, as they are only the field's fill.
std::string fieldLine(const FieldLayout& field, std::string_view bytes);

// A value read back into bytes, or why it cannot be.
struct FieldValue {
  std::string bytes;
  std::string error;  // empty when the value is good
};

// UTF-8 text into code page 437 bytes, each character by its glyph.
FieldValue bytesOfText(std::string_view utf8);
// Hexadecimal pairs, blanks allowed between them, into bytes.
FieldValue bytesOfHex(std::string_view hex);

}  // namespace menu_text
