// Visible forms of bytes for failure messages: field bytes in quotes with
// codes for the unprintable ones, and key sequences as a terminal sends them.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace test_support {

// Printable bytes as themselves, the others as \<decimal code>, in quotes.
inline std::string shown(const std::string& bytes) {
  std::string text = "\"";
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    text += b >= 32 && b < 127 ? std::string(1, c) : "\\" + std::to_string(b);
  }
  return text + "\"";
}

// Key bytes as a reader can follow them: ESC for 0x1b, \xNN for the rest.
inline std::string shownSequence(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == 0x1b) {
      out += "ESC";
    } else if (byte >= 0x20 && byte < 0x7f) {
      out += c;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      out += hex;
    }
  }
  return out;
}

}  // namespace test_support
