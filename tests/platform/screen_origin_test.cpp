// Where the screen stands in the window: centred with the offsets rounded
// down, or in the corner under QUILL_ALIGN=top-left.
#include "platform/encoder/screen_origin.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(ScreenOrigin, CentredInALargerWindowRoundedDown) {
  struct Case {
    int rows, columns;
    Alignment alignment;
    ScreenOrigin origin;
  } cases[] = {
      {25, 80, Alignment::Centred, {0, 0}},   {40, 120, Alignment::Centred, {7, 20}},
      {26, 81, Alignment::Centred, {0, 0}},   {27, 83, Alignment::Centred, {1, 1}},
      {25, 200, Alignment::Centred, {0, 60}}, {50, 80, Alignment::Centred, {12, 0}},
      {40, 120, Alignment::TopLeft, {0, 0}},  {24, 100, Alignment::Centred, {0, 10}},
  };
  for (const Case& c : cases) {
    const ScreenOrigin got = originFor(c.rows, c.columns, c.alignment);
    EXPECT_EQ(got, c.origin) << c.columns << " x " << c.rows << ": got " << got.rows << ","
                             << got.columns;
  }
}

TEST(ScreenOrigin, OnlyTopLeftKeepsTheCorner) {
  EXPECT_EQ(alignmentFrom("top-left"), Alignment::TopLeft);
  for (const char* other : {"", "centre", "center", "TOP-LEFT", "top-left ", "0"})
    EXPECT_EQ(alignmentFrom(other), Alignment::Centred) << "\"" << other << "\"";
  EXPECT_EQ(alignmentFrom(nullptr), Alignment::Centred);
}

}  // namespace
}  // namespace platform
