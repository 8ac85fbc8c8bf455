// Where the screen stands in the window: centred with the offsets rounded
// down, or in the corner under QUILL_ALIGN=top-left.
#include "platform/encoder/screen_origin.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Each offset is half of what the window has beyond 25 rows and 80 columns: 40 rows leave 15, so
// 7, and 83 columns leave 3, so 1. The two directions are independent, and a window that is too
// small gives 0, not a negative offset: 24 by 100 gives {0, 10}.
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
    // The message puts columns before rows, the reverse of the order in the cases.
    EXPECT_EQ(got, c.origin) << c.columns << " x " << c.rows << ": got " << got.rows << ","
                             << got.columns;
  }
}

// Along a side where the window is smaller than the screen, the view's
// first cell stands in the window's first; along the other, as above.
TEST(ScreenOrigin, AViewStandsAtTheWindowsCorner) {
  struct Case {
    int rows, columns;
    ScreenView view;
    ScreenOrigin origin;
  } cases[] = {
      {15, 60, {10, 2, 15, 60}, {-9, -1}}, {23, 80, {2, 1, 23, 80}, {-1, 0}},
      {20, 100, {3, 1, 20, 80}, {-2, 10}}, {30, 60, {1, 21, 25, 60}, {2, -20}},
      {24, 80, {1, 1, 24, 80}, {0, 0}},    {40, 120, {}, {7, 20}},
  };
  for (const Case& c : cases) {
    const ScreenOrigin got = originFor(c.rows, c.columns, Alignment::Centred, c.view);
    EXPECT_EQ(got, c.origin) << c.columns << " x " << c.rows << ": got " << got.rows << ","
                             << got.columns;
  }
}

// The match is exact, so other case or a trailing space falls back to centred, as does null.
TEST(ScreenOrigin, OnlyTopLeftKeepsTheCorner) {
  EXPECT_EQ(alignmentFrom("top-left"), Alignment::TopLeft);
  for (const char* other : {"", "centre", "center", "TOP-LEFT", "top-left ", "0"})
    EXPECT_EQ(alignmentFrom(other), Alignment::Centred) << "\"" << other << "\"";
  EXPECT_EQ(alignmentFrom(nullptr), Alignment::Centred);
}

}  // namespace
}  // namespace platform
