// End to end on a pseudo-terminal read through two screen models: one
// whose line feed only moves down, and one that takes it as a new line
// (back to column 1 as well), as a screen reader's model of the screen
// does. The menu never relies on a line feed keeping the column, so after
// every key of the main menu, a list and the help window both show the
// same cells, and the cursor in the same place.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "e2e/pty_session.h"
#include "e2e/screen_model.h"
#include "e2e/tmux_session.h"
#include "support/records.h"
#include "support/shown_bytes.h"
#include "support/temp_dir.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using test_support::pageOf;
using test_support::programRecord;

// The first cell the two models show differently, in words; empty when
// they agree on every cell and on the cursor.
std::string firstDifference(const ScreenModel& keeps, const ScreenModel& returns) {
  for (int row = 1; row <= keeps.rows(); ++row)
    for (int column = 1; column <= keeps.columns(); ++column)
      if (keeps.glyph(row, column) != returns.glyph(row, column) ||
          !(keeps.look(row, column) == returns.look(row, column)))
        return "row " + std::to_string(row) + " column " + std::to_string(column) + ": \"" +
               keeps.glyph(row, column) + "\" where a line feed keeps the column, \"" +
               returns.glyph(row, column) + "\" where it returns";
  if (keeps.cursorRow() != returns.cursorRow() || keeps.cursorColumn() != returns.cursorColumn())
    return "the cursor at " + std::to_string(keeps.cursorRow()) + "," +
           std::to_string(keeps.cursorColumn()) + " and at " +
           std::to_string(returns.cursorRow()) + "," + std::to_string(returns.cursorColumn());
  return "";
}

// The item under the bar among items whose text starts at the same column
// on rows from firstRow on: the one whose look at `column` differs from all
// the others'; -1 when there is no such item.
int barItem(const ScreenModel& screen, int firstRow, int items, int column) {
  for (int item = 0; item < items; ++item) {
    int same = 0;
    for (int other = 0; other < items; ++other)
      same += screen.look(firstRow + other, column) == screen.look(firstRow + item, column) ? 1 : 0;
    if (same == 1) return item;
  }
  return -1;
}

// The row (from 1) on which text first stands; 0 when it does not.
int rowOf(const ScreenModel& screen, const std::string& text) {
  for (int row = 1; row <= screen.rows(); ++row)
    if (screen.row(row).find(text) != std::string::npos) return row;
  return 0;
}

struct Step {
  std::string key;  // the bytes the terminal sends
  std::function<bool(const ScreenModel&)> shown;  // what the key brings up
  const char* what;
};

// The main menu's items stand on rows 6 to 12; column 13 is inside each
// item's text and never its hot letter. Neither the list nor the help
// window stands over it.
std::function<bool(const ScreenModel&)> mainMenuBarOn(int item) {
  return [item](const ScreenModel& s) {
    return barItem(s, 6, 7, 13) == item && !s.shows("Alpha entry") && !s.shows("Help line");
  };
}

// The programs list's entries: the bar on the entry that starts with title.
const std::vector<std::string> kTitles = {"Alpha entry", "Beta entry", "Gamma entry",
                                          "Delta entry"};
std::function<bool(const ScreenModel&)> listBarOn(int entry) {
  return [entry](const ScreenModel& s) {
    const int first = rowOf(s, kTitles[0]);
    if (first == 0 || rowOf(s, kTitles[3]) != first + 3) return false;
    return barItem(s, first, 4, columnOf(s.row(first), kTitles[0]) + 2) == entry;
  };
}

std::function<bool(const ScreenModel&)> shows(const std::string& text) {
  return [text](const ScreenModel& s) { return s.shows(text); };
}

class LineFeedAsNewLine : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    fs::create_directories(drive_ / "QUILL");
    std::vector<store::OptionRecord> records;
    for (const std::string& title : kTitles) records.push_back(programRecord("^" + title));
    dir_.file("QUILL/QUILL.DAT", pageOf(records));
    std::string help;
    for (int line = 1; line <= 40; ++line)
      help += "Help line " + std::string(line < 10 ? "0" : "") + std::to_string(line) + "\r\n";
    dir_.file("QUILL/QUILL.HLP", help);
  }

  test_support::TempDir dir_{"lf"};
  const fs::path drive_ = dir_.base();
};

TEST_P(LineFeedAsNewLine, ShowsEveryScreenAndKeyOfTheMainMenuAndAListRight) {
  const std::string term = GetParam();
  if (std::system(("infocmp " + quote(term) + " >/dev/null 2>&1").c_str()) != 0)
    GTEST_SKIP() << "no terminal description " << term;
  PtySession session((drive_ / "QUILL").string(),
                     {"TERM=" + term, "LC_ALL=C.UTF-8", "LANG=C.UTF-8",
                      "QUILL_DRIVE_C=" + drive_.string(), "ESCDELAY=25"},
                     std::string(QUILL_BUILD_DIR) + "/quill");
  ASSERT_TRUE(session.started());
  const std::vector<Step> steps = {
      {"", mainMenuBarOn(0), "the main menu"},
      {"\x1b[B", mainMenuBarOn(1), "Down"},
      {"\x1b[B", mainMenuBarOn(2), "Down"},
      {"\x1b[B", mainMenuBarOn(3), "Down"},
      {"\x1b[B", mainMenuBarOn(4), "Down"},
      {"\x1b[B", mainMenuBarOn(5), "Down"},
      {"\x1b[B", mainMenuBarOn(6), "Down"},
      {"\x1b[B", mainMenuBarOn(0), "Down from the last item"},
      {"\x1b[A", mainMenuBarOn(6), "Up from the first item"},
      {"\x1b[A", mainMenuBarOn(5), "Up"},
      {"\x1b[1~", mainMenuBarOn(0), "Home"},
      {"\x1b[4~", mainMenuBarOn(6), "End"},
      {"\x1b[5~", mainMenuBarOn(0), "PgUp"},
      {"\x1b[6~", mainMenuBarOn(6), "PgDn"},
      {"\x1b", mainMenuBarOn(0), "Esc"},
      {"p", listBarOn(0), "the programs list"},
      {"\x1b[B", listBarOn(1), "Down in the list"},
      {"\x1b[B", listBarOn(2), "Down in the list"},
      {"\x1b[4~", listBarOn(3), "End in the list"},
      {"\x1b[A", listBarOn(2), "Up in the list"},
      {"\x1b[1~", listBarOn(0), "Home in the list"},
      {"\x1b", mainMenuBarOn(0), "Esc back to the main menu"},
      {"h", shows("Help line 01"), "the help window"},
      {"\x1b[B", shows("Help line 16"), "Down in the help window"},
      {"\x1b[6~", shows("Help line 31"), "PgDn in the help window"},
      {"\x1b", mainMenuBarOn(0), "Esc back to the main menu"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    session.send(step.key);
    ASSERT_TRUE(session.waitUntil([&] { return step.shown(session.screen()); }))
        << "after " << test_support::shownSequence(step.key);
    // Both fed the same bytes at once (the session's own model may have
    // been fed a glyph cut in two).
    ScreenModel keeps, returns;
    returns.takeLineFeedAsNewLine();
    keeps.feed(session.output());
    returns.feed(session.output());
    EXPECT_EQ(firstDifference(keeps, returns), "") << returns.text();
  }
  session.send("q");
  EXPECT_EQ(session.waitForExit(), 0);
}

// The Linux console's description, as the screen reader read it, and xterm's.
INSTANTIATE_TEST_SUITE_P(Terminals, LineFeedAsNewLine,
                         ::testing::Values("linux", "xterm-256color"),
                         [](const auto& param) {
                           std::string name = param.param;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

}  // namespace
}  // namespace e2e
