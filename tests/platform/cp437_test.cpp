// Checks the code page 437 table against references written apart from it:
// Python's cp437 codec for the printable codes, a list of the PC's glyphs
// for the control codes, the blanks at 0 and 255, the reverse lookup, and
// the UTF-8 forms the table's glyphs are written in.
#include "platform/cp437/cp437.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace platform {
namespace {

// Code points of all 256 bytes as Python's cp437 codec decodes them, or an
// empty list when python3 cannot be run.
std::vector<long> pythonCp437() {
  const char* command =
      "python3 -c \"print(' '.join(str(ord(bytes([i]).decode('cp437'))) for i in range(256)))\" "
      "2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command, "r"), pclose);
  if (!pipe) return {};
  std::string text;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe.get()) != nullptr) text += buffer;
  std::istringstream in(text);
  std::vector<long> codes;
  for (long code; in >> code;) codes.push_back(code);
  return codes.size() == 256 ? codes : std::vector<long>{};
}

TEST(Cp437, PrintableCodesMatchPythonsCodec) {
  const std::vector<long> reference = pythonCp437();
  if (reference.empty()) GTEST_SKIP() << "python3 with the cp437 codec is not available";
  for (int code = 32; code < 255; ++code) {
    if (code == 127) continue;  // the codec keeps DEL; the PC shows a house
    EXPECT_EQ(static_cast<long>(cp437ToUnicode(static_cast<uint8_t>(code))),
              reference[static_cast<size_t>(code)])
        << "code " << code;
  }
}

TEST(Cp437, ControlCodesShowThePcGlyphsAndZeroAnd255AreBlank) {
  const std::u32string glyphs = U"☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
  ASSERT_EQ(glyphs.size(), 31u);
  for (int code = 1; code < 32; ++code)
    EXPECT_EQ(cp437ToUnicode(static_cast<uint8_t>(code)), glyphs[static_cast<size_t>(code - 1)])
        << "code " << code;
  EXPECT_EQ(cp437ToUnicode(127), U'⌂');
  EXPECT_EQ(cp437ToUnicode(0), U' ');
  EXPECT_EQ(cp437ToUnicode(255), U' ');
}

TEST(Cp437, ReverseLookup) {
  for (int code = 128; code < 255; ++code) {
    const auto codeByte = static_cast<uint8_t>(code);
    EXPECT_EQ(unicodeToCp437(cp437ToUnicode(codeByte)), std::optional<uint8_t>(codeByte))
        << "code " << code;
  }
  for (char32_t ascii = 0x20; ascii < 0x7F; ++ascii)
    EXPECT_EQ(unicodeToCp437(ascii), std::optional<uint8_t>(static_cast<uint8_t>(ascii)))
        << "U+" << std::hex << static_cast<long>(ascii);
  EXPECT_EQ(unicodeToCp437(0x00A0), std::optional<uint8_t>(255));
  EXPECT_EQ(unicodeToCp437(0x4E00), std::nullopt);
  EXPECT_EQ(unicodeToCp437(0x1F600), std::nullopt);
  EXPECT_EQ(unicodeToCp437(0x12550), std::nullopt);  // 0x2550 beyond 16 bits
}

struct Utf8Case {
  char32_t codePoint;
  std::string bytes;
};

TEST(Cp437, Utf8FormsOfOneTwoThreeAndFourBytes) {
  const std::vector<Utf8Case> cases = {
      {U'A', "A"},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0xE9, "\xC3\xA9"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0x2554, "\xE2\x95\x94"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x1F600, "\xF0\x9F\x98\x80"},
  };
  for (const Utf8Case& c : cases) {
    std::string out = "x";
    appendUtf8(out, c.codePoint);
    EXPECT_EQ(out, "x" + c.bytes) << "U+" << std::hex << static_cast<long>(c.codePoint);
  }
  std::string glyph;
  appendCp437AsUtf8(glyph, 178);
  EXPECT_EQ(glyph, "\xE2\x96\x93");
}

}  // namespace
}  // namespace platform
