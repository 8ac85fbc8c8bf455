// The scramble pair: every code below 128 and the NUL byte come back, the
// codes the shift would carry past 255 are stored unchanged and do not come
// back, the length never changes, and the stored form of a few texts is
// pinned because both editions read the same page files.
#include "store/scramble.h"

#include <gtest/gtest.h>

#include <string>

namespace store {
namespace {

std::string code(int c) { return std::string(1, static_cast<char>(c)); }

TEST(Scramble, EachCodeAloneComesBackOrIsKeptUnchanged) {
  for (int c = 0; c <= 255; ++c) {
    const std::string scrambled = scrambleText(code(c));
    ASSERT_EQ(scrambled.size(), 1u) << "code " << c;
    const bool fits = c + scrambleConstant <= 255;
    EXPECT_EQ(static_cast<unsigned char>(scrambled[0]), fits ? c + scrambleConstant : c)
        << "code " << c;
    EXPECT_EQ(unscrambleText(scrambled) == code(c), fits) << "code " << c;
  }
}

TEST(Scramble, UnscrambleLeavesCodesBelowTheShiftUnchanged) {
  // Plain blanks (a cleared entry's password) and NUL bytes read as they are.
  EXPECT_EQ(unscrambleText("        "), "        ");
  EXPECT_EQ(unscrambleText(std::string(3, '\0')), std::string(3, '\0'));
  EXPECT_EQ(unscrambleText(code(scrambleConstant)), std::string(1, '\0'));
}

TEST(Scramble, TextsAsStored) {
  const struct Case {
    std::string plain;
    std::string stored;
  } cases[] = {
      {"", ""},
      {"        ", std::string(8, '`')},  // the blanks of an entry without a password
      {"abc", "\xA1\xA2\xA3"},
      {std::string("a\0", 2), std::string("\xA1@", 2)},
      {"Pass 12", "\x90\xA1\xB3\xB3`qr"},
      {"\x82\xFF", "\xC2\xFF"},  // an accented letter shifts, 255 stays
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scrambleText(c.plain), c.stored) << "plain \"" << c.plain << "\"";
    if (c.plain.find('\xFF') == std::string::npos) {
      EXPECT_EQ(unscrambleText(c.stored), c.plain) << "plain \"" << c.plain << "\"";
    }
  }
}

TEST(Scramble, AllPrintableAsciiRoundTripsAsOneText) {
  std::string text;
  for (int c = 32; c < 127; ++c) text += static_cast<char>(c);
  EXPECT_EQ(unscrambleText(scrambleText(text)), text);
}

}  // namespace
}  // namespace store
