// Code page 437 and Unicode: one 256-entry table serves both directions.
// Codes 1 to 31 and 127 are the PC's glyphs; 0 and 255 show as blanks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// The Unicode code point a code page 437 byte is shown as.
char32_t cp437ToUnicode(uint8_t code);
// The code page 437 byte for a typed character, if the code page has it.
// Printable ASCII maps to itself; control characters are not looked up here.
std::optional<uint8_t> unicodeToCp437(char32_t codePoint);
// Appends the UTF-8 form of the glyph of a code page 437 byte.
void appendCp437AsUtf8(std::string& out, uint8_t code);
// Appends the UTF-8 form of a code point.
void appendUtf8(std::string& out, char32_t codePoint);

}  // namespace platform
