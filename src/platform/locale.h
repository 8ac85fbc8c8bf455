// The character set of the user's locale, as far as the terminal's bytes
// go: the screen encoder writes its glyphs in it and the key decoder reads
// typed characters in it.
#pragma once

#include <string_view>

namespace platform {

enum class TextEncoding { Utf8, Latin1, Ascii };

// Classifies a codeset name as nl_langinfo(CODESET) gives it ("UTF-8",
// "ISO-8859-1", "ANSI_X3.4-1968"); anything neither UTF-8 nor Latin-1 is
// treated as ASCII.
TextEncoding encodingOfCodeset(std::string_view codeset);

}  // namespace platform
