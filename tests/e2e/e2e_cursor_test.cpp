// End to end in tmux: the terminal's cursor, hidden, rests where the user's
// attention is, for a screen reader or braille display that follows it:
// on the first character of the bar, the answer cell of a question, the
// line of the help window that has just come into view; the clock's tick
// puts it back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/clock_shift.h"
#include "e2e/terminal_fixture.h"
#include "support/owner_area.h"
#include "support/records.h"

namespace e2e {
namespace {

using test_support::blanks;
using test_support::linkRecord;
using test_support::pageOf;
using test_support::programRecord;

// Where the terminal's cursor is, from 1; {0, 0} when tmux gives nothing.
struct Cell {
  int row = 0, column = 0;
  bool operator==(const Cell&) const = default;
};

Cell cursorOf(TmuxSession& session) {
  const std::string place = session.format("#{cursor_x},#{cursor_y}");
  const size_t comma = place.find(',');
  if (comma == std::string::npos) return {};
  return {std::stoi(place.substr(comma + 1)) + 1, std::stoi(place.substr(0, comma)) + 1};
}

// The help document: numbered lines, more than a window holds.
std::string helpDocument() {
  std::string text;
  for (int line = 1; line <= 40; ++line)
    text += "Help line " + std::string(line < 10 ? "0" : "") + std::to_string(line) + "\r\n";
  return text;
}

struct CursorCase {
  const char* where;
  std::vector<std::pair<std::string, std::string>> steps;  // a key, what it brings up
  std::string text;  // what starts in the cursor's cell, or `shift` cells on
  int shift = 0;
};

void PrintTo(const CursorCase& c, std::ostream* out) { *out << c.where; }

class CursorRests : public InTerminal, public ::testing::WithParamInterface<CursorCase> {
 protected:
  void SetUp() override {
    InTerminal::SetUp();
    putQuillFile("QUILL.DAT", pageOf({programRecord("^Alpha"), programRecord("^Beta"),
                                      linkRecord("^Games", blanks(8))}));
    putQuillFile("QUILL.003", pageOf({programRecord("^Chess")}));  // the link's page
    putQuillFile("QUILL.HLP", helpDocument());
  }
  // The cursor stands on text in its row, or `shift` cells before it.
  ::testing::AssertionResult restsOn(const std::string& text, int shift = 0) {
    if (session().waitUntil([&] {
          const Cell at = cursorOf(session());
          const std::vector<std::string> rows = session().lines();
          return at.row >= 1 && at.row <= static_cast<int>(rows.size()) &&
                 columnOf(rows[static_cast<size_t>(at.row - 1)], text) == at.column + shift;
        }))
      return ::testing::AssertionSuccess();
    const Cell at = cursorOf(session());
    return ::testing::AssertionFailure() << "the cursor is at row " << at.row << " column "
                                         << at.column << ", not on \"" << text << "\"";
  }
};

TEST_P(CursorRests, OnWhatTheUserLooksAt) {
  const CursorCase& c = GetParam();
  start(built("quill"));
  for (const auto& [key, awaited] : c.steps) press(key, awaited);
  EXPECT_TRUE(restsOn(c.text, c.shift));
}

INSTANTIATE_TEST_SUITE_P(
    EveryWait, CursorRests,
    ::testing::Values(
        CursorCase{"MainMenu", {}, "Programs Menu"},
        CursorCase{"ProgramsList", {{"p", "Alpha"}}, "Alpha"},
        CursorCase{"ProgramsListAfterDown", {{"p", "Alpha"}, {"Down", "Beta"}}, "Beta"},
        CursorCase{"SubPage", {{"p", "Alpha"}, {"g", "Chess"}}, "Chess"},
        CursorCase{"EditList", {{"e", "Alpha"}}, "Alpha"},
        // The two-line choice's items begin with two blanks.
        CursorCase{"PageLinkChoice", {{"d", "Games"}, {"g", "Proceed to Page"}},
                   "Delete Option and Page", 2},
        CursorCase{"Question",
                   {{"d", "Games"}, {"g", "Proceed to Page"}, {"Enter", "Are you sure"}},
                   "[ ]", -1},
        CursorCase{"HelpWindow", {{"h", "Help line 01"}}, "Help line 01"},
        // In the help window, on the line that has just come into view.
        CursorCase{"HelpAfterDown", {{"h", "Help line 01"}, {"Down", "Help line 16"}},
                   "Help line 16"},
        CursorCase{"HelpAfterPgDn", {{"h", "Help line 01"}, {"NPage", "Help line 30"}},
                   "Help line 30"},
        CursorCase{"HelpAfterUp",
                   {{"h", "Help line 01"}, {"Down", "Help line 16"}, {"Up", "Help line 01"}},
                   "Help line 01"},
        CursorCase{"HelpAfterPgUp",
                   {{"h", "Help line 01"}, {"NPage", "Help line 30"}, {"PPage", "Help line 01"}},
                   "Help line 01"},
        CursorCase{"HelpAfterEnd", {{"h", "Help line 01"}, {"End", "Help line 40"}},
                   "Help line 40"},
        CursorCase{"HelpAfterHome",
                   {{"h", "Help line 01"}, {"End", "Help line 40"}, {"Home", "Help line 01"}},
                   "Help line 01"}),
    [](const auto& param) { return std::string(param.param.where); });

// After Down the cursor is on the second item, and the clock's ticks, each
// a write of its own, leave it there.
TEST_F(CursorRests, AfterDownAndTwoClockTicksOnTheBar) {
  start(built("quill"));
  session().send("Down");
  ASSERT_TRUE(restsOn("Edit Menu"));
  for (int tick = 0; tick < 2; ++tick) {
    const std::string clock = session().lines().at(22);
    ASSERT_TRUE(session().waitUntil([&] { return session().lines().at(22) != clock; }));
    EXPECT_EQ(cursorOf(session()).row, 7) << "after tick " << tick + 1;
    EXPECT_TRUE(restsOn("Edit Menu")) << "after tick " << tick + 1;
  }
}

// At the owner's password prompt of the secured edition the cursor rests
// where the next character goes.
TEST_F(CursorRests, AtThePasswordPromptWhereTheNextCharacterGoes) {
  std::filesystem::create_directories(root_ / "bin");
  const std::filesystem::path copy = root_ / "bin" / "quillpw";
  test_support::copyWithOwnerPassword(std::filesystem::path(QUILL_BUILD_DIR) / "quillpw", copy,
                                      "owner");
  start(quote(copy.string()));
  press("e", "Enter Password Please");
  EXPECT_TRUE(restsOn("[        ]", -1));
  press("-l ab", "[**");
  EXPECT_TRUE(restsOn("[**", -3));
}

// In the screen saver the cursor rests on the message's first character.
TEST_F(CursorRests, InTheSaverOnItsMessage) {
  ClockShift clock;
  start(built("quill"), Launch().withEnv(clock.env()));
  ASSERT_TRUE(clock.bringUpSaver(session()));
  EXPECT_TRUE(restsOn(screen::kSaverMessage));
}

// The request for a larger window has the cursor on its first character.
TEST_F(CursorRests, OnTheRequestForALargerWindow) {
  start(built("quill"), Launch().sized(39, 11).expecting("at least 40 x 12"));
  EXPECT_TRUE(restsOn("Please make the window"));
}

}  // namespace
}  // namespace e2e
