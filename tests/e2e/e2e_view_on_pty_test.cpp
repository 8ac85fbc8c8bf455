// End to end on a pseudo-terminal the test drives: in a window of 80 x 23
// and of 60 x 15 the view of the screen shows, after each key, the cells of
// an 80 x 25 window after the same keys (glyphs and colours) from the
// view's place, with the cursor at its own cell inside it; and a click on
// a cell of the view counts where the view shows it: on an item of a list
// moved sideways, and on the main menu while the view stands lower for a
// notice.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "e2e/mouse_reports.h"
#include "e2e/pty_fixture.h"
#include "e2e/screen_model.h"
#include "support/records.h"

namespace e2e {
namespace {

using test_support::readFile;

constexpr int kClockRow = 23;
constexpr const char* kDown = "\x1b[B";

struct Place {
  int top = 1, left = 1;
};

// One key (bytes as a terminal sends them) and what it brings up, and
// where the view then stands at 80 x 23 and at 60 x 15.
struct Step {
  std::string keys;
  std::string awaited;
  Place at80By23, at60By15;
  bool notice = false;  // a notice holds the view; the cursor may stay outside
};

struct ViewCase {
  const char* where;
  std::vector<Step> steps;
  bool lockedElsewhere = false;  // another menu holds the pages
};

void PrintTo(const ViewCase& c, std::ostream* out) { *out << c.where; }

// The first cell of the small window that does not show the screen's cell
// at the view's place (a blank shows only its background; the clock's
// cells tick and are passed over), or the cursor off its cell; empty when
// none.
std::string firstDifference(const ScreenModel& screen, const ScreenModel& window, Place place,
                            bool cursorInView) {
  for (int r = 1; r <= window.rows(); ++r)
    for (int c = 1; c <= window.columns(); ++c) {
      const int row = place.top + r - 1, column = place.left + c - 1;
      if (row == kClockRow && ((column >= 10 && column <= 19) || (column >= 61 && column <= 72)))
        continue;
      const std::string& glyph = screen.glyph(row, column);
      const bool sameLook = glyph == " " ? window.look(r, c).bg == screen.look(row, column).bg
                                         : window.look(r, c) == screen.look(row, column);
      if (window.glyph(r, c) != glyph || !sameLook)
        return "window cell " + std::to_string(r) + "," + std::to_string(c) + " shows \"" +
               window.glyph(r, c) + "\" on " + window.look(r, c).bg + " where screen cell " +
               std::to_string(row) + "," + std::to_string(column) + " shows \"" + glyph + "\" on " +
               screen.look(row, column).bg;
    }
  if (!cursorInView) return "";
  const int row = screen.cursorRow() - place.top + 1;
  const int column = screen.cursorColumn() - place.left + 1;
  if (window.cursorRow() == row && window.cursorColumn() == column) return "";
  return "the cursor at " + std::to_string(window.cursorRow()) + "," +
         std::to_string(window.cursorColumn()) + ", not " + std::to_string(row) + "," +
         std::to_string(column);
}

class ViewOnPty : public OnPty {
 protected:
  void SetUp() override {
    OnPty::SetUp();
    writeMainPage({entry("^Alpha", "APPS", "alpha"), entry("^Beta", "APPS", "beta"),
                   test_support::linkRecord("^Games", test_support::blanks(8))});
    std::ofstream(drive_ / "QUILL" / "QUILL.003", std::ios::binary)
        << test_support::pageOf({entry("^Chess", "GAMES", "chess")});
    std::string help;
    for (int line = 1; line <= 40; ++line) help += "Help line " + std::to_string(line) + "\r\n";
    std::ofstream(drive_ / "QUILL" / "QUILL.HLP", std::ios::binary) << help;
  }
  void TearDown() override {
    if (lock_ >= 0) ::close(lock_);
  }
  // Holds the pages as another menu changing them would: the write lock
  // on the change lock file.
  void lockPagesElsewhere() {
    lock_ = ::open((drive_ / "QUILL" / "QUILL.LCK").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(lock_, F_OFD_SETLK, &lock), 0);
  }
  void startSized(int rows, int columns) {
    PtyOptions options = optionsFor("quill");
    options.rows = rows;
    options.columns = columns;
    start(options);
  }
  // The screen an 80 x 25 window shows once it stays the same (but the
  // clock) for a few looks.
  ScreenModel settled() const {
    ScreenModel last = screen();
    int same = 0;
    pollUntil([&] {
      const ScreenModel now = screen();
      same = firstDifference(now, last, {}, true).empty() ? same + 1 : 0;
      last = now;
      return same >= 3;
    });
    return last;
  }
  // What an 80 x 25 window shows after each step: once what the step
  // brings up shows and the screen changed (some steps move only the bar),
  // as it settles.
  std::vector<ScreenModel> screensAfter(const std::vector<Step>& steps) {
    start("quill");
    std::vector<ScreenModel> screens = {settled()};
    for (const Step& step : steps) {
      press(step.keys, step.awaited);
      EXPECT_TRUE(pollUntil([&] {
        return !firstDifference(screen(), screens.back(), {}, true).empty();
      })) << "after "
          << step.keys;
      screens.push_back(settled());
    }
    endProgram();
    return screens;
  }
  void endProgram() {
    ::kill(pty_->pid(), SIGTERM);
    EXPECT_NE(pty_->waitForExit().status, -1);
  }
  // Polls until the window shows the screen through the view at place.
  ::testing::AssertionResult showsThroughView(const ScreenModel& screen, int rows, int columns,
                                              Place place, bool cursorInView) const {
    std::string difference;
    if (pollUntil([&] {
          difference = firstDifference(screen, this->screen(rows, columns), place, cursorInView);
          return difference.empty();
        }))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "through the view at " << place.top << "," << place.left << ": " << difference << "\n"
           << this->screen(rows, columns).text();
  }
  void expectViews(int rows, int columns, const std::vector<Step>& steps,
                   const std::vector<ScreenModel>& screens) {
    SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows));
    startSized(rows, columns);
    ASSERT_TRUE(showsThroughView(screens[0], rows, columns, {}, true)) << "at the start";
    for (size_t i = 0; i < steps.size(); ++i) {
      const Step& step = steps[i];
      press(step.keys, step.awaited);
      const Place place = columns == 80 ? step.at80By23 : step.at60By15;
      ASSERT_TRUE(showsThroughView(screens[i + 1], rows, columns, place, !step.notice))
          << "after step " << i + 1;
    }
    endProgram();
  }

  int lock_ = -1;
};

class EveryViewOnPty : public ViewOnPty, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(EveryViewOnPty, ShowsTheScreensCellsAndColoursAtTheViewsPlaceAfterEachKey) {
  const ViewCase& c = GetParam();
  if (c.lockedElsewhere) lockPagesElsewhere();
  const std::vector<ScreenModel> screens = screensAfter(c.steps);
  expectViews(23, 80, c.steps, screens);
  expectViews(15, 60, c.steps, screens);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, EveryViewOnPty,
    ::testing::Values(ViewCase{"TheMainMenuAndItsBar", {{kDown, "", {}, {}}}},
                      ViewCase{"ListsAndASubPage",
                               {{"p", "lpha", {}, {}}, {"g", "hess", {}, {1, 4}}}},
                      ViewCase{"TheFormAndItsQuestion",
                               {{"e", "lpha", {}, {}},
                                {"a", "] Menu Parameters [", {}, {2, 1}},
                                {"\r\r\r\r\r\r", "Do you wish to continue?", {}, {2, 1}}}},
                      ViewCase{"TheHelpWindow", {{"h", "Help line 1", {}, {}}}},
                      ViewCase{"ANotice",
                               {{"e", "The menu is being changed", {2, 1}, {10, 2}, true},
                                {kDown, "", {2, 1}, {5, 2}}},
                               true}),
    [](const auto& param) { return std::string(param.param.where); });

// At 60 x 15 the sub-page's list stands four columns in: a click on its
// entry where the window shows it launches that entry.
TEST_F(ViewOnPty, AClickOnAListMovedSidewaysCountsWhereItShows) {
  startSized(15, 60);
  press("p", "lpha");
  press("g", "hess");
  // The entry's hot letter, screen column 37, in the window's column 34.
  ASSERT_TRUE(pollUntil([&] { return screen(15, 60).glyph(5, 34) == "C"; }))
      << screen(15, 60).text();
  pty_->type(sgrClick(5, 35));
  EXPECT_EQ(pty_->waitForExit().status, 0) << screen(15, 60).text();
  EXPECT_NE(readFile(drive_ / "QUILL" / "QUILL.BAT").find("chess"), std::string::npos);
}

// While a notice stands the view holds it; a click is a key, which ends
// the notice's hold, and counts where the window showed the screen when
// it came: on Help, the main menu's sixth item (screen row 11, column 14).
TEST_F(ViewOnPty, AClickWhileANoticeStandsCountsWhereTheViewShowedIt) {
  lockPagesElsewhere();
  struct Size {
    int rows, columns;
    Place place;
  };
  for (const Size size : {Size{23, 80, {2, 1}}, Size{15, 60, {10, 2}}}) {
    SCOPED_TRACE(std::to_string(size.columns) + " x " + std::to_string(size.rows));
    startSized(size.rows, size.columns);
    press("e", "The menu is being changed");
    ASSERT_TRUE(pollUntil([&] {
      const ScreenModel window = screen(size.rows, size.columns);
      return window.row(size.rows).find("The menu is being changed") != std::string::npos;
    })) << screen(size.rows, size.columns).text();
    press(sgrClick(11 - size.place.top + 1, 14 - size.place.left + 1), "Help line 1");
    endProgram();
  }
}

}  // namespace
}  // namespace e2e
