// The locale's character set from the codeset names the C library gives.
#include "platform/locale.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace platform {
namespace {

TEST(TextEncoding, CodesetNamesAsTheLocaleGivesThem) {
  const std::vector<std::pair<const char*, TextEncoding>> cases = {
      {"UTF-8", TextEncoding::Utf8},          {"utf8", TextEncoding::Utf8},
      {"ISO-8859-1", TextEncoding::Latin1},   {"ISO_8859-1", TextEncoding::Latin1},
      {"ANSI_X3.4-1968", TextEncoding::Ascii}, {"ISO-8859-15", TextEncoding::Ascii},
      {"KOI8-R", TextEncoding::Ascii},        {"", TextEncoding::Ascii},
  };
  for (const auto& [codeset, encoding] : cases)
    EXPECT_EQ(encodingOfCodeset(codeset), encoding) << "codeset " << codeset;
}

}  // namespace
}  // namespace platform
