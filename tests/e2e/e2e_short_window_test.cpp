// End to end in tmux: a window of 80 x 24, the size most terminals open at,
// shows every screen of the menu as a window of 80 x 25 shows its first 24
// rows; the 25th holds only the bottom edge of the backdrop's frame. A
// resize either way at any moment draws the screen whole; only a window
// below 40 x 12 is asked to be larger.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "e2e/clock_shift.h"
#include "e2e/terminal_fixture.h"
#include "support/owner_area.h"
#include "support/records.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using test_support::blanks;
using test_support::linkRecord;
using test_support::pageOf;
using test_support::programRecord;

constexpr int kShort = 24;
constexpr const char* kOwnerPassword = "owner";

// The help document: numbered lines, more than a window holds.
std::string helpDocument() {
  std::string text;
  for (int line = 1; line <= 40; ++line)
    text += "Help line " + std::string(line < 10 ? "0" : "") + std::to_string(line) + "\r\n";
  return text;
}

// The bottom edge of the backdrop's frame; on a cleared screen, a blank row.
bool bottomRowOf(const std::string& row, bool framed) {
  if (!framed) return row.find_first_not_of(' ') == std::string::npos;
  return row.rfind("\u255a", 0) == 0 && row.find("\u255d") != std::string::npos;
}

// The first rows of a screen.
std::vector<std::string> firstRows(std::vector<std::string> rows, size_t count) {
  rows.resize(std::min(rows.size(), count));
  return rows;
}

enum class Program { Basic, SecuredWithOwner, SecuredFirstRun };

struct ShortCase {
  const char* where;
  Program program;
  std::vector<std::pair<std::string, std::string>> steps;  // tmux keys, what they bring up
};

void PrintTo(const ShortCase& c, std::ostream* out) { *out << c.where; }

class ShortWindow : public InTerminal {
 protected:
  void SetUp() override {
    InTerminal::SetUp();
    const store::OptionRecord options{"^Options", "C", "APPS", "RUN.EXE", "Y", " ", blanks(8)};
    putQuillFile("QUILL.DAT", pageOf({programRecord("^Alpha"), programRecord("^Beta"),
                                      linkRecord("^Games", blanks(8)), options}));
    putQuillFile("QUILL.003", pageOf({programRecord("^Chess")}));  // the link's page
    putQuillFile("QUILL.HLP", helpDocument());
  }
  // The command line of the program, on a copy of its own where it is the
  // secured edition (which writes its owner password into itself).
  std::string commandFor(Program program) {
    if (program == Program::Basic) return built("quill");
    fs::create_directories(root_ / "bin");
    const fs::path copy = root_ / "bin" / "quillpw";
    const fs::path original = fs::path(QUILL_BUILD_DIR) / "quillpw";
    if (program == Program::SecuredWithOwner)
      test_support::copyWithOwnerPassword(original, copy, kOwnerPassword);
    else
      fs::copy_file(original, copy);
    return quote(copy.string());
  }
  // The screen now, the clock's digits masked.
  std::vector<std::string> screen() { return withClockMasked(session().lines()); }
  // After a resize to 80 x 25: the first 24 rows as they were, the 25th the
  // frame's bottom edge (which only the screen drawn anew brings), or blank
  // where the screen is not framed.
  ::testing::AssertionResult tallerShows(const std::vector<std::string>& shortRows,
                                         bool framed = true) {
    session().resize(80, kShort + 1);
    return session().waitUntil([&] {
      const std::vector<std::string> rows = screen();
      return rows.size() == kShort + 1 && firstRows(rows, kShort) == shortRows &&
             bottomRowOf(rows[kShort], framed);
    });
  }
  // After a resize to 80 x 24: the rows as they were.
  ::testing::AssertionResult shorterShows(const std::vector<std::string>& shortRows) {
    session().resize(80, kShort);
    return session().waitUntil([&] { return screen() == shortRows; });
  }
};

class EveryScreen : public ShortWindow, public ::testing::WithParamInterface<ShortCase> {};

TEST_P(EveryScreen, ShowsAt80By24AsThe25RowWindowShowsItsFirst24Rows) {
  const ShortCase& c = GetParam();
  const std::string expect = c.program == Program::SecuredFirstRun
                                 ? "Please enter your password:"
                                 : "Quit Menu";
  start(commandFor(c.program), Launch().sized(80, kShort).expecting(expect));
  for (const auto& [keys, awaited] : c.steps) press(keys, awaited);
  ASSERT_TRUE(session().waitUntil([&] { return session().lines().size() == kShort; }));
  const std::vector<std::string> shortRows = screen();
  EXPECT_TRUE(tallerShows(shortRows, c.program != Program::SecuredFirstRun));
  EXPECT_TRUE(shorterShows(shortRows));
}

INSTANTIATE_TEST_SUITE_P(
    EveryScreen, EveryScreen,
    ::testing::Values(
        ShortCase{"MainMenuWithCredits", Program::Basic, {{"", "Menu system courtesy of"}}},
        ShortCase{"ProgramsList", Program::Basic, {{"p", "Alpha"}}},
        ShortCase{"SubPage", Program::Basic, {{"p", "Alpha"}, {"g", "Chess"}}},
        ShortCase{"FormOfTheBasicEdition", Program::Basic,
                  {{"e", "Alpha"}, {"a", "] Menu Parameters ["}}},
        ShortCase{"FormOfTheSecuredEdition", Program::SecuredWithOwner,
                  {{"e", "Enter Password Please"},
                   {"-l " + std::string(kOwnerPassword), ""},
                   {"Enter", "Alpha"},
                   {"a", "] Menu Parameters ["}}},
        ShortCase{"HelpViewerAtItsLastPage", Program::Basic,
                  {{"h", "Help line 01"}, {"End", "Help line 40"}}},
        ShortCase{"FirstRun", Program::SecuredFirstRun, {}},
        ShortCase{"OwnerPrompt", Program::SecuredWithOwner, {{"e", "Enter Password Please"}}},
        ShortCase{"OptionWindow", Program::Basic, {{"p", "Alpha"}, {"o", "] Option ["}}}),
    [](const auto& param) { return std::string(param.param.where); });

// The notice of row 24, with the lock held by a Move in another window.
TEST_F(ShortWindow, ANoticeOnRow24Shows) {
  start(built("quill"), Launch().sized(80, kShort));
  TmuxSession other(serverName("quill-other"), drive_.string(),
                    "QUILL_DRIVE_C=" + quote(drive_.string()), built("quill"));
  ASSERT_TRUE(other.waitFor("Quit Menu"));
  other.send("m");
  ASSERT_TRUE(other.waitFor("Games"));
  other.send("g");
  ASSERT_TRUE(other.waitFor("Move Option and Page"));
  other.send("m");
  ASSERT_TRUE(other.waitUntilGone("Move Option and Page"));
  const std::string notice = "The menu is being changed in another window.";
  press("e", notice);
  const std::vector<std::string> shortRows = screen();
  ASSERT_EQ(shortRows.size(), static_cast<size_t>(kShort));
  EXPECT_NE(shortRows[kShort - 1].find(notice), std::string::npos) << shortRows[kShort - 1];
  EXPECT_TRUE(tallerShows(shortRows));
  other.send("Escape");
}

// The closing screen of Quit stands for a second or two.
TEST_F(ShortWindow, TheQuitScreenShows) {
  start(built("quill"), Launch().sized(80, kShort));
  press("q", "Menu system produced by");
  const std::vector<std::string> rows = session().lines();
  ASSERT_EQ(rows.size(), static_cast<size_t>(kShort));
  EXPECT_EQ(columnOf(rows[7], "Menu system produced by"), 29) << rows[7];
  EXPECT_EQ(session().waitForExit(), 0);
}

// The saver's message stays in rows 1 to 20, all of them shown; a key
// brings the menu back.
TEST_F(ShortWindow, TheSaverShows) {
  ClockShift clock;
  start(built("quill"), Launch().sized(80, kShort).withEnv(clock.env()));
  ASSERT_TRUE(clock.bringUpSaver(session()));
  const std::vector<std::string> rows = session().lines();
  ASSERT_EQ(rows.size(), static_cast<size_t>(kShort));
  size_t row = 0;
  while (row < rows.size() && rows[row].find(screen::kSaverMessage) == std::string::npos) ++row;
  EXPECT_LT(row, 20u) << session().capture();
  press("x", "Quit Menu");
}

// A resize in the middle of a form, to 24 rows and back, keeps the form
// and what was typed into it, each size drawn whole.
TEST_F(ShortWindow, AResizeInTheMiddleOfAFormKeepsIt) {
  start(built("quill"));
  press("e", "Alpha");
  press("a", "] Menu Parameters [");
  press("-l Zed", "Zed");
  const std::vector<std::string> tall = screen();
  ASSERT_TRUE(shorterShows(firstRows(tall, kShort)));
  press("-l Q", "ZedQ");
  const std::vector<std::string> shortRows = screen();
  EXPECT_TRUE(tallerShows(shortRows));
  EXPECT_EQ(screen().at(kShort), tall.at(kShort));
  press("-l R", "ZedQR");
}

// Below 40 x 12 the menu asks for a larger window, the request's parts on
// rows of their own where one row does not hold them, and goes on in one.
TEST_F(ShortWindow, Below40By12TheMenuAsksForALargerWindow) {
  start(built("quill"), Launch().sized(39, 11).expecting("at least 40 x 12"));
  const std::vector<std::string> rows = session().lines();
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[0], "Please make the window at least 40 x 12");
  EXPECT_EQ(rows[1].rfind("(it is 39 x 11).", 0), 0u) << rows[1];
  EXPECT_EQ(session().capture().find("Quit Menu"), std::string::npos);
  session().resize(80, kShort);
  EXPECT_TRUE(session().waitFor("Quit Menu"));
  quit();
}

}  // namespace
}  // namespace e2e
