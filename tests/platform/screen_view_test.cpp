// The view a window smaller than the screen shows: as large as the window
// (never the screen's last row), and moved, as little as it must, only when
// the attention would leave it: the cursor's cell with the whole window it
// is in where that fits, else the window's left edge beside it where it
// can; a standing notice before the cursor.
#include "platform/encoder/screen_view.h"

#include <gtest/gtest.h>

#include <ostream>

namespace platform {

void PrintTo(const ScreenView& view, std::ostream* out) {
  *out << "rows " << view.top << "-" << view.bottom() << ", columns " << view.left << "-"
       << view.right();
}

namespace {

// Windows of the menu, as the screen layer names them.
constexpr CellArea kMainMenu{5, 9, 13, 25};
constexpr CellArea kForm{3, 10, 16, 70};
constexpr CellArea kHelp{3, 4, 19, 77};
constexpr CellArea kTallList{3, 18, 19, 46};  // fifteen entries of the main page
constexpr CellArea kSubPage{4, 35, 6, 63};
constexpr CellArea kNotice{24, 18, 24, 61};

CursorState resting(int row, int column, CellArea window = {}) {
  CursorState cursor;
  cursor.visible = false;
  cursor.restRow = row;
  cursor.restColumn = column;
  cursor.attention = window;
  return cursor;
}

CursorState shown(int row, int column, CellArea window = {}) {
  CursorState cursor;
  cursor.row = row;
  cursor.column = column;
  cursor.attention = window;
  return cursor;
}

CursorState withNotice(CursorState cursor) {
  cursor.notice = kNotice;
  return cursor;
}

TEST(ScreenView, IsAsLargeAsTheWindowAndNeverNeedsTheLastRow) {
  struct Case {
    int rows, columns;
    ScreenView from, sized;
  } cases[] = {
      {25, 80, {}, {1, 1, 25, 80}},
      {40, 120, {}, {1, 1, 25, 80}},
      {24, 80, {}, {1, 1, 24, 80}},
      {23, 80, {}, {1, 1, 23, 80}},
      {15, 60, {}, {1, 1, 15, 60}},
      {12, 40, {}, {1, 1, 12, 40}},
      {20, 100, {}, {1, 1, 20, 80}},
      {24, 60, {}, {1, 1, 24, 60}},
      // Resized, the view keeps its place where it fits, else comes as near.
      {15, 60, {8, 15, 15, 60}, {8, 15, 15, 60}},
      {15, 60, {20, 70, 12, 40}, {10, 21, 15, 60}},
      {23, 80, {8, 15, 15, 60}, {2, 1, 23, 80}},
      {25, 80, {8, 15, 15, 60}, {1, 1, 25, 80}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(viewSizedFor(c.rows, c.columns, c.from), c.sized) << c.columns << " x " << c.rows;
}

TEST(ScreenView, MovesOnlyWhenTheAttentionWouldLeaveItAndThenAsLittleAsItMust) {
  struct Case {
    const char* what;
    ScreenView from;
    CursorState cursor;
    ScreenView held;
  } cases[] = {
      {"80 x 23: the main menu", {1, 1, 23, 80}, resting(6, 11, kMainMenu), {1, 1, 23, 80}},
      {"80 x 23: a notice on row 24",
       {1, 1, 23, 80},
       withNotice(resting(6, 11, kMainMenu)),
       {2, 1, 23, 80}},
      {"80 x 23: the help window fits", {2, 1, 23, 80}, resting(4, 5, kHelp), {2, 1, 23, 80}},
      {"60 x 15: the main menu fits where the view is",
       {1, 1, 15, 60},
       resting(6, 11, kMainMenu),
       {1, 1, 15, 60}},
      {"60 x 15: the form fits in rows, not in columns: its left edge kept",
       {1, 1, 15, 60},
       shown(5, 32, kForm),
       {2, 1, 15, 60}},
      {"60 x 15: the cursor at the form's far right",
       {2, 1, 15, 60},
       shown(7, 63, kForm),
       {2, 4, 15, 60}},
      {"60 x 15: back to the form's left", {2, 4, 15, 60}, shown(5, 32, kForm), {2, 4, 15, 60}},
      {"60 x 15: the help window from the right: its left edge",
       {1, 21, 15, 60},
       resting(4, 5, kHelp),
       {1, 4, 15, 60}},
      {"60 x 15: a sub-page list, all of it",
       {1, 1, 15, 60},
       resting(5, 37, kSubPage),
       {1, 4, 15, 60}},
      {"60 x 15: a tall list's bar at its last entry",
       {1, 1, 15, 60},
       resting(18, 20, kTallList),
       {4, 1, 15, 60}},
      {"60 x 15: and back at its first", {4, 1, 15, 60}, resting(4, 20, kTallList), {4, 1, 15, 60}},
      {"60 x 15: above the view", {6, 1, 15, 60}, resting(4, 20, kTallList), {4, 1, 15, 60}},
      {"40 x 12: a form too wide and too tall",
       {1, 1, 12, 40},
       shown(8, 63, kForm),
       {1, 24, 12, 40}},
      {"a window named for another cell does not count",
       {1, 1, 15, 60},
       resting(20, 70, kMainMenu),
       {6, 11, 15, 60}},
      {"a cell alone", {1, 1, 15, 60}, resting(20, 70), {6, 11, 15, 60}},
      {"nothing holds the attention",
       {5, 7, 15, 60},
       CursorState{1, 1, false, 6, 7},
       {5, 7, 15, 60}},
      {"a whole screen never moves", {}, resting(20, 70, kForm), {}},
      {"a window one row short never moves", {1, 1, 24, 80}, shown(25, 80), {1, 1, 24, 80}},
  };
  for (const Case& c : cases) EXPECT_EQ(viewHolding(c.from, c.cursor), c.held) << c.what;
}

// The notice wins over the cursor; once it ends the view stays where it
// holds the cursor's window still.
TEST(ScreenView, ANoticeWinsUntilItEnds) {
  CursorState cursor = resting(6, 11, kMainMenu);
  cursor.notice = kNotice;
  const ScreenView small{1, 1, 15, 60};
  const ScreenView withNotice = viewHolding(small, cursor);
  EXPECT_EQ(withNotice, (ScreenView{10, 2, 15, 60}));
  cursor.notice = {};
  EXPECT_EQ(viewHolding(withNotice, cursor), (ScreenView{5, 2, 15, 60}));
  // A notice wider than the view keeps its first cell in view.
  cursor.notice = {24, 2, 24, 79};
  EXPECT_EQ(viewHolding({1, 1, 12, 40}, cursor), (ScreenView{13, 1, 12, 40}));
}

}  // namespace
}  // namespace platform
