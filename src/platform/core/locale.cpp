// The locale's codeset names, told apart by their letters and digits alone.
#include "platform/locale.h"

#include <cctype>
#include <string>

#include "platform/ascii.h"

namespace platform {

TextEncoding encodingOfCodeset(std::string_view codeset) {
  std::string name;
  for (char c : codeset)
    if (std::isalnum(static_cast<unsigned char>(c)))
      name += asciiUpper(c);
  if (name == "UTF8") return TextEncoding::Utf8;
  if (name == "ISO88591" || name == "LATIN1") return TextEncoding::Latin1;
  return TextEncoding::Ascii;
}

}  // namespace platform
