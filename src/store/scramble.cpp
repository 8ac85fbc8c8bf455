// The scramble pair: a fixed shift of each character code, skipped for the
// codes the shift would carry past 255 (scramble) or below 0 (unscramble).
#include "store/scramble.h"

namespace store {
namespace {

char shifted(char c, int by) {
  const int code = static_cast<unsigned char>(c) + by;
  return code >= 0 && code <= 255 ? static_cast<char>(code) : c;
}

std::string shiftEach(std::string_view text, int by) {
  std::string result(text);
  for (char& c : result) c = shifted(c, by);
  return result;
}

}  // namespace

std::string scrambleText(std::string_view text) { return shiftEach(text, scrambleConstant); }

std::string unscrambleText(std::string_view text) { return shiftEach(text, -scrambleConstant); }

}  // namespace store
