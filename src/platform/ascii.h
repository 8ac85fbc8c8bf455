// Case folding as DOS does it for names, drive letters, hot keys and
// answers: only the ASCII letters a to z change; every other byte, the
// code page's own letters included, stays as it is.
#pragma once

#include <string>
#include <string_view>

namespace platform {

constexpr char asciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string asciiUpper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = asciiUpper(c);
  return upper;
}

// True when the texts differ at most in the case of ASCII letters.
constexpr bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (asciiUpper(a[i]) != asciiUpper(b[i])) return false;
  }
  return true;
}

}  // namespace platform
