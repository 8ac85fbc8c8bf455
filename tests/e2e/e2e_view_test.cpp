// End to end in tmux: a window smaller than 80 x 24 (80 x 23, as tmux
// gives in a default xterm, and 60 x 15) shows a view of the screen: after
// each key its cells are the cells an 80 x 25 window shows after the same
// keys, seen from the view's place, and the cursor is at its own cell
// inside it. The view holds the main menu, a list, the form, a question,
// the help window and a notice; a resize in the middle of the form moves
// it at once and back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "e2e/terminal_fixture.h"
#include "maintenance/change_lock.h"
#include "support/records.h"

namespace e2e {
namespace {

using test_support::blanks;
using test_support::linkRecord;
using test_support::pageOf;
using test_support::programRecord;

constexpr int kClockRow = 23;

// Where the view stands: the screen's row and column in the window's
// top-left corner.
struct Place {
  int top = 1, left = 1;
};

// What a window shows: its cells as UTF-8 glyphs, rows and columns from 0,
// and the cursor's cell from 1.
struct Shown {
  std::vector<std::vector<std::string>> cells;
  int cursorRow = 0, cursorColumn = 0;
  bool operator==(const Shown&) const = default;
};

// The window now, blanks where tmux leaves a row's end out, the digits of
// the clock's row (windowClockRow from 1; 0: none shown) masked.
Shown shownIn(TmuxSession& session, int rows, int columns, int windowClockRow) {
  Shown shown;
  const std::vector<std::string> lines = session.lines();
  for (int r = 0; r < rows; ++r) {
    const std::string line =
        r < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(r)] : "";
    std::vector<std::string> row;
    for (size_t i = 0; i < line.size();) {
      size_t length = 1;
      while (i + length < line.size() &&
             (static_cast<unsigned char>(line[i + length]) & 0xC0) == 0x80)
        ++length;
      std::string glyph = line.substr(i, length);
      if (r + 1 == windowClockRow && glyph[0] >= '0' && glyph[0] <= '9') glyph = "#";
      row.push_back(glyph);
      i += length;
    }
    row.resize(static_cast<size_t>(columns), " ");
    shown.cells.push_back(row);
  }
  const std::string place = session.format("#{cursor_y},#{cursor_x}");
  shown.cursorRow = std::stoi(place) + 1;
  shown.cursorColumn = std::stoi(place.substr(place.find(',') + 1)) + 1;
  return shown;
}

// The screen (as an 80 x 25 window shows it) seen through a view at place
// in a window of that size: its cells there, and the cursor moved by the
// place's offsets (not where a notice holds the view and the cursor stays
// behind).
Shown throughView(const Shown& screen, Place place, int rows, int columns, bool cursorInView) {
  Shown shown;
  for (int r = 0; r < rows; ++r) {
    const std::vector<std::string>& row = screen.cells[static_cast<size_t>(place.top - 1 + r)];
    shown.cells.emplace_back(row.begin() + place.left - 1, row.begin() + place.left - 1 + columns);
  }
  shown.cursorRow = cursorInView ? screen.cursorRow - place.top + 1 : 0;
  shown.cursorColumn = cursorInView ? screen.cursorColumn - place.left + 1 : 0;
  return shown;
}

std::string textOf(const Shown& shown) {
  std::string text;
  for (const auto& row : shown.cells) {
    for (const std::string& glyph : row) text += glyph;
    text += "\n";
  }
  return text + "cursor " + std::to_string(shown.cursorRow) + "," +
         std::to_string(shown.cursorColumn) + "\n";
}

// One key (tmux's names) and what it brings up, and where the view then
// stands at 80 x 23 and at 60 x 15.
struct Step {
  std::string keys;
  std::string awaited;
  Place at80By23, at60By15;
  bool notice = false;  // a notice holds the view, the cursor may stay outside
};

struct ViewCase {
  const char* where;
  std::vector<Step> steps;
  bool lockedElsewhere = false;  // another menu holds the pages for a Move
};

void PrintTo(const ViewCase& c, std::ostream* out) { *out << c.where; }

class ViewInTerminal : public InTerminal {
 protected:
  void SetUp() override {
    InTerminal::SetUp();
    if (IsSkipped()) return;
    std::string help;
    for (int line = 1; line <= 40; ++line) help += "Help line " + std::to_string(line) + "\r\n";
    putQuillFile("QUILL.DAT", pageOf({programRecord("^Alpha"), programRecord("^Beta"),
                                      linkRecord("^Games", blanks(8))}));
    putQuillFile("QUILL.003", pageOf({programRecord("^Chess")}));
    putQuillFile("QUILL.HLP", help);
  }
  // The screen a window of that size shows once it holds what the step
  // brings up and stays so for two looks running.
  Shown settled(int rows, int columns, int windowClockRow) {
    Shown last, now;
    EXPECT_TRUE(session().waitUntil([&] {
      last = now;
      now = shownIn(session(), rows, columns, windowClockRow);
      return last == now;
    }));
    return now;
  }
  // The program ended, so that the pages it held are free for the next.
  void endProgram() {
    session().signalProgram("TERM");
    EXPECT_NE(session().waitForExit(), -1);
  }
  // What an 80 x 25 window shows after each step: once what the step
  // brings up shows and the screen changed (some steps move only the
  // cursor), as it settles.
  std::vector<Shown> screensAfter(const std::vector<Step>& steps) {
    start(built("quill"));
    std::vector<Shown> screens = {settled(25, 80, kClockRow)};
    for (const Step& step : steps) {
      press(step.keys, step.awaited);
      EXPECT_TRUE(session().waitUntil([&] {
        return !(shownIn(session(), 25, 80, kClockRow) == screens.back());
      })) << "after "
          << step.keys;
      screens.push_back(settled(25, 80, kClockRow));
    }
    endProgram();
    return screens;
  }
  // In a window of that size, after each step, the screen after it seen
  // through the view at the step's place (the first at the corner).
  void expectViews(int columns, int rows, const std::vector<Step>& steps,
                   const std::vector<Shown>& screens) {
    SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows));
    start(built("quill"), Launch().sized(columns, rows));
    for (size_t i = 0; i <= steps.size(); ++i) {
      if (i > 0) press(steps[i - 1].keys, steps[i - 1].awaited);
      const Step* step = i > 0 ? &steps[i - 1] : nullptr;
      const Place place = step == nullptr ? Place{}
                          : columns == 80 ? step->at80By23
                                          : step->at60By15;
      const bool cursorInView = step == nullptr || !step->notice;
      const Shown expected = throughView(screens[i], place, rows, columns, cursorInView);
      Shown now;
      const bool same = pollUntil([&] {
        now = shownIn(session(), rows, columns, kClockRow - place.top + 1);
        if (!cursorInView) now.cursorRow = now.cursorColumn = 0;
        return now == expected;
      });
      EXPECT_TRUE(same) << "after step " << i << " (" << (step ? step->keys : "start") << "), at "
                        << place.top << "," << place.left << ", wanted:\n"
                        << textOf(expected) << "shown:\n"
                        << textOf(now);
      if (!same) break;
    }
    endProgram();
  }
};

class EveryView : public ViewInTerminal, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(EveryView, ShowsTheScreensCellsAtTheViewsPlaceAfterEachKey) {
  const ViewCase& c = GetParam();
  std::unique_ptr<TmuxSession> other;
  if (c.lockedElsewhere) {
    other =
        std::make_unique<TmuxSession>(serverName("quill-other"), drive_.string(),
                                      "QUILL_DRIVE_C=" + quote(drive_.string()), built("quill"));
    ASSERT_TRUE(other->waitFor("Quit Menu"));
    other->send("m");
    ASSERT_TRUE(other->waitFor("Games"));
    other->send("g");
    ASSERT_TRUE(other->waitFor("Move Option and Page"));
    other->send("m");
    ASSERT_TRUE(other->waitUntilGone("Move Option and Page"));
  }
  const std::vector<Shown> screens = screensAfter(c.steps);
  expectViews(80, 23, c.steps, screens);
  expectViews(60, 15, c.steps, screens);
}

const char* const kNotice = maintenance::kChangedElsewhere;

INSTANTIATE_TEST_SUITE_P(
    Screens, EveryView,
    ::testing::Values(
        ViewCase{"ListsAndASubPage",
                 {{"p", "Alpha", {}, {}}, {"Down", "Alpha", {}, {}}, {"g", "Chess", {}, {1, 4}}}},
        ViewCase{"TheFormAndItsQuestion",
                 {{"e", "Alpha", {}, {}},
                  {"a", "] Menu Parameters [", {}, {2, 1}},
                  {"-l Zed", "Zed", {}, {2, 1}},
                  {"Enter", "Drive Spec", {}, {2, 1}},
                  {"Enter Enter Enter Enter Enter", "Do you wish to continue?", {}, {2, 1}}}},
        ViewCase{"TheHelpWindow", {{"h", "Help line 1", {}, {}}}},
        ViewCase{"TheDeleteQuestion",
                 {{"d", "Alpha", {}, {}},
                  {"g", "Proceed to Page", {}, {}},
                  {"d", "Are you sure", {}, {1, 10}}}},
        ViewCase{"ANotice",
                 {{"e", kNotice, {2, 1}, {10, 2}, true}, {"Down", "Quit Menu", {2, 1}, {5, 2}}},
                 true}),
    [](const auto& param) { return std::string(param.param.where); });

// In the middle of the form, 80 x 25 -> 60 x 15 -> 80 x 25: each resize
// shows the form at once, the view where it holds the form's rows and its
// left edge, and what was typed meanwhile stays.
TEST_F(ViewInTerminal, AResizeInTheMiddleOfTheFormMovesTheViewAtOnce) {
  start(built("quill"));
  press("e", "Alpha");
  press("a", "] Menu Parameters [");
  press("-l Zed", "Zed");
  const Shown tall = settled(25, 80, kClockRow);
  session().resize(60, 15);
  Shown now;
  const Shown expected = throughView(tall, {2, 1}, 15, 60, true);
  EXPECT_TRUE(pollUntil([&] {
    now = shownIn(session(), 15, 60, kClockRow - 1);
    return now == expected;
  })) << "wanted:\n"
      << textOf(expected) << "shown:\n"
      << textOf(now);
  press("-l Q", "ZedQ");
  session().resize(80, 25);
  // All as it was, but the title's row and the cursor one on.
  Shown back = tall;
  EXPECT_TRUE(pollUntil([&] {
    now = shownIn(session(), 25, 80, kClockRow);
    back.cells[4] = now.cells[4];
    back.cursorColumn = tall.cursorColumn + 1;
    return now == back && textOf(now).find("ZedQ") != std::string::npos;
  })) << "wanted:\n"
      << textOf(back) << "shown:\n"
      << textOf(now);
  press("-l R", "ZedQR");
}

}  // namespace
}  // namespace e2e
