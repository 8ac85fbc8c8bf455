// End to end on a pseudo-terminal the test drives: the screen in a window
// larger than 80 x 25 stands centred (offsets rounded down), the cells
// around it blank, clicks taken relative to it; a resize places it anew;
// QUILL_ALIGN=top-left keeps it in the corner.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "e2e/mouse_reports.h"
#include "e2e/pty_fixture.h"
#include "e2e/screen_model.h"

namespace e2e {
namespace {

constexpr const char* kTopLeft = "\u2554";
constexpr const char* kBottomRight = "\u255d";
constexpr const char* kNoHelp = "QUILL.HLP is not available";

class WindowOnPty : public OnPty {
 protected:
  void start(int rows, int columns, const std::vector<std::string>& env = {}) {
    PtyOptions options = optionsFor("quill");
    options.rows = rows;
    options.columns = columns;
    for (const std::string& setting : env) options.env.push_back(setting);
    OnPty::start(options);
  }
  // The window as the test terminal shows it, 120 x 40 at most.
  ScreenModel window() const { return screen(40, 120); }
  // The frames are written in one go but may be read in pieces.
  bool waitForGlyph(int row, int column, const std::string& glyph) const {
    return pollUntil([&] { return window().glyph(row, column) == glyph; });
  }
  // Nothing but black blanks in the rows and columns around the screen at
  // (top, left) of a window of that size (black as 256 colours or direct
  // colour give it).
  bool blankAround(int top, int left, int rows, int columns) const {
    const ScreenModel model = window();
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c <= columns; ++c) {
        const bool inside = r >= top && r < top + 25 && c >= left && c < left + 80;
        const std::string& bg = model.look(r, c).bg;
        if (!inside && (model.glyph(r, c) != " " || (bg != "40" && bg != "2,0,0,0,"))) return false;
      }
    return true;
  }
  // Help is item 6 of the main menu: screen row 11, column 14.
  void clickHelpAt(int top, int left) {
    pty_->mark();
    pty_->type(sgrClick(top + 10, left + 13));
    EXPECT_TRUE(pty_->waitFor(kNoHelp)) << window().text();
  }
};

TEST_F(WindowOnPty, ALargerWindowCentresTheScreenAndTakesClicksRelativeToIt) {
  start(40, 120);
  ASSERT_TRUE(waitForGlyph(8, 21, kTopLeft)) << window().text();
  ASSERT_TRUE(waitForGlyph(32, 100, kBottomRight)) << "the frame is still on its way";
  EXPECT_TRUE(blankAround(8, 21, 40, 120)) << window().text();
  pty_->mark();
  pty_->type(sgrClick(11, 14));  // where Help would be at the corner: beside the screen now
  EXPECT_FALSE(pty_->waitFor(kNoHelp, kSettle));
  clickHelpAt(8, 21);
}

TEST_F(WindowOnPty, TopLeftKeepsTheScreenInTheCorner) {
  start(40, 120, {"QUILL_ALIGN=top-left"});
  ASSERT_TRUE(waitForGlyph(1, 1, kTopLeft)) << window().text();
  ASSERT_TRUE(waitForGlyph(25, 80, kBottomRight));
  EXPECT_TRUE(blankAround(1, 1, 40, 120));
  clickHelpAt(1, 1);
}

TEST_F(WindowOnPty, AResizePlacesTheScreenAnewAndDrawsItWhole) {
  start(40, 120);
  ASSERT_TRUE(waitForGlyph(8, 21, kTopLeft));
  pty_->resize(31, 101);
  ASSERT_TRUE(waitForGlyph(4, 11, kTopLeft)) << window().text();
  ASSERT_TRUE(waitForGlyph(28, 90, kBottomRight));
  EXPECT_TRUE(blankAround(4, 11, 31, 101)) << window().text();
  EXPECT_TRUE(window().shows("uit Menu"));
  clickHelpAt(4, 11);
  pty_->resize(25, 80);
  EXPECT_TRUE(waitForGlyph(1, 1, kTopLeft)) << window().text();
}

// A window one row short leaves out the screen's last row: a report of a
// click there (one sent before the window shrank) is dropped, while a click
// on the row above it counts. The help notice takes any click.
TEST_F(WindowOnPty, AWindowOneRowShortDropsAClickOnTheRowItLeavesOut) {
  start(24, 80);
  const auto notice = [&] { return screen(24, 80).shows(kNoHelp); };
  ASSERT_TRUE(waitForGlyph(1, 1, kTopLeft)) << window().text();
  pty_->type("h");
  ASSERT_TRUE(pollUntil(notice)) << window().text();
  pty_->type(sgrClick(25, 40));
  EXPECT_FALSE(pollUntil([&] { return !notice(); }, kSettle)) << "the click on row 25 counted";
  pty_->type(sgrClick(24, 40));
  EXPECT_TRUE(pollUntil([&] { return !notice(); })) << window().text();
}

}  // namespace
}  // namespace e2e
