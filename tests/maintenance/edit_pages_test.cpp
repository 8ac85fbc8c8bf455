// Tests of the Edit and Add commands on a temporary drive C:, driven
// through a scripted console, in the basic edition unless a test says
// otherwise: which lists come up where, what the form's question writes
// (byte for byte), page links and their sub-page files, how every way out
// ends the command, and the secured edition's question and password.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "edition/edition.h"
#include "editor/form_fixture.h"
#include "maintenance/maintenance.h"
#include "maintenance/maintenance_fixture.h"
#include "platform/keys.h"
#include "platform/scripted/scripted_host.h"
#include "store/scramble.h"
#include "support/records.h"
#include "support/screen_watch.h"
#include "support/shown_bytes.h"
#include "support/temp_drive.h"

namespace maintenance {
namespace {

using store::OptionRecord;

namespace fs = std::filesystem;
using test_support::blanks;
using test_support::pageOf;
using test_support::sameScreen;
using test_support::textAt;
using test_support::WatchingHost;

// The number of item lines of the list window whose top-left corner is at
// (top, left): rows down to its bottom-left corner; 0 when there is none.
int listLines(const platform::VideoMemory& video, int top, int left) {
  if (video.charAt(top, left) != 201) return 0;
  for (int row = top + 1; row <= 25; ++row) {
    if (video.charAt(row, left) == 200) return row - top - 1;
  }
  return 0;
}

// Password bytes no form of the basic edition would write, to see them kept.
const std::string kPassword = "pw\xC1\xC2\x01   ";

OptionRecord program(const std::string& title, const std::string& drive) {
  return test_support::programRecord(title, drive, kPassword);
}
OptionRecord link(const std::string& title) { return test_support::linkRecord(title, kPassword); }

// The keys the basic form reads for a program entry: six fields, each
// ended by Enter.
std::string programKeys(const std::string& title, const std::string& drive,
                        const std::string& path, const std::string& run,
                        const std::string& option, const std::string& pause) {
  return title + "\r" + drive + "\r" + path + "\r" + run + "\r" + option + "\r" + pause + "\r";
}

// Main page: ^Alpha (C), ^Beta (page link at position 2), ^Gamma (D);
// sub-page 002: ^One, ^Two.
const std::string kMain =
    pageOf({program("^Alpha", "C"), link("^Beta"), program("^Gamma", "D")});
const std::string kSub = pageOf({program("^One", "E"), program("^Two", "F")});

// The host keeps a copy of the screen each time the program waits; a test
// puts idle(1) into the script where it looks.
class EditPagesTest : public maintenance_test::MaintenanceTest {
 protected:
  EditPagesTest() {
    drive_.put("QUILL.DAT", kMain);
    drive_.put("QUILL.002", kSub);
  }

  MaintenanceContext context() { return contextOn(*host_); }
  // Runs the command; the script must carry it to its end.
  void run() {
    runEditMainPage(*host_);
  }
  WatchingHost& host() { return *host_; }
  const platform::VideoMemory& lastWait() const { return host_->waits.back(); }

  test_support::TempDrive drive_{"edit"};
  std::unique_ptr<WatchingHost> host_ = std::make_unique<WatchingHost>(&drive_.files(), 5000);
};

TEST_F(EditPagesTest, AddOnThreeEntriesWritesRecordFourAndAsksOnRowEleven) {
  command_ = PageCommand::Add;
  host().idle(1);
  host().extended(platform::kEnd);  // the blank fourth line
  host().key("\r");
  host().keys(programKeys("^Word", "c", "WP", "WP.EXE", "y", "n"));
  host().idle(1);
  host().key("s");
  run();
  ASSERT_EQ(host().waits.size(), 2u);
  const platform::VideoMemory& list = host().waits[0];
  EXPECT_EQ(listLines(list, 3, 18), 4) << "three entries and the new slot";
  EXPECT_EQ(textAt(list, 4, 20, 24), "Alpha");
  EXPECT_EQ(textAt(lastWait(), 11, 24, 51), "Do you wish to continue? [ ]");
  const OptionRecord added{"^Word", "c", "WP", "WP.EXE", "y", " ", std::string(8, '\0')};
  const std::string page = drive_.contents("QUILL.DAT");
  EXPECT_EQ(page.size(), 404u);
  EXPECT_EQ(page, kMain + added.toBytes());
}

TEST_F(EditPagesTest, AddThenYSavesAndShowsTheListWithOneMoreBlankLine) {
  command_ = PageCommand::Add;
  host().extended(platform::kEnd);
  host().key("\r");
  host().keys(programKeys("^Xtra", "D", "X", "X.EXE", " ", " "));
  host().key("Y");
  host().idle(1);
  host().key(std::string(1, platform::kEscKey));
  run();
  EXPECT_EQ(listLines(lastWait(), 3, 18), 5);
  EXPECT_EQ(textAt(lastWait(), 7, 20, 23), "Xtra") << "the saved entry is listed";
  EXPECT_EQ(textAt(lastWait(), 1, 4, 10), "] ORB [") << "the backdrop was drawn afresh";
  const OptionRecord added{"^Xtra", "D", "X", "X.EXE", " ", " ", std::string(8, '\0')};
  EXPECT_EQ(drive_.contents("QUILL.DAT"), kMain + added.toBytes());
}

// How many lines the main-page list shows, by page size and mode.
TEST_F(EditPagesTest, MainPageListLinesByPageSizeAndMode) {
  struct Case {
    int records;
    bool add;
    int lines;
  };
  const std::vector<Case> cases = {{0, true, 1},    {3, false, 3},  {3, true, 4},
                                   {14, true, 15},  {15, true, 15}, {16, false, 15},
                                   {16, true, 15}};
  for (const Case& c : cases) {
    std::vector<OptionRecord> records;
    for (int i = 1; i <= c.records; ++i) records.push_back(program("E" + std::to_string(i), "C"));
    drive_.put("QUILL.DAT", pageOf(records));
    host().waits.clear();
    command_ = c.add ? PageCommand::Add : PageCommand::Edit;
    host().idle(1);
    host().key(std::string(1, platform::kEscKey));
    run();
    ASSERT_FALSE(host().waits.empty());
    EXPECT_EQ(listLines(lastWait(), 3, 18), c.lines)
        << c.records << " records, add mode " << c.add;
    EXPECT_EQ(drive_.contents("QUILL.DAT"), pageOf(records)) << c.records << " records";
  }
}

TEST_F(EditPagesTest, EmptyMainPageInEditModeShowsNothing) {
  drive_.put("QUILL.DAT", "");
  run();
  EXPECT_TRUE(host().waits.empty());
  EXPECT_EQ(host().video().charAt(3, 18), ' ');
  EXPECT_EQ(drive_.contents("QUILL.DAT"), "");
}

// Edit ^Alpha, change its title and answer: only S and Y write, and what
// they write keeps the password bytes the basic form never touches.
TEST_F(EditPagesTest, AnswerAfterEditingDecidesWhetherTheRecordIsWritten) {
  struct Case {
    std::string answer;
    bool written;
  };
  const std::vector<Case> cases = {{"q", false}, {"Q", false}, {"x", false}, {"1", false},
                                   {"s", true},  {"S", true}};
  for (const Case& c : cases) {
    drive_.put("QUILL.DAT", kMain);
    host().keys("a");
    host().keys(programKeys("^Zed", "", "", "", "", ""));
    host().key(c.answer);
    run();
    OptionRecord changed = program("^Zedha", "C");
    const std::string expected =
        c.written ? pageOf({changed, link("^Beta"), program("^Gamma", "D")}) : kMain;
    EXPECT_EQ(drive_.contents("QUILL.DAT"), expected) << "answer " << c.answer;
  }
}

TEST_F(EditPagesTest, EditingALinkItselfReportsItsExistingPage) {
  host().keys("bE");
  host().keys("^Link\r\r");  // title, drive P kept
  host().idle(1);
  host().key("s");
  run();
  EXPECT_EQ(textAt(lastWait(), 8, 42, 58), "PAGE 002  EXISTS!");
  EXPECT_EQ(drive_.contents("QUILL.002"), kSub) << "an existing sub-page is left alone";
  EXPECT_EQ(drive_.contents("QUILL.DAT"),
            pageOf({program("^Alpha", "C"), link("^Link"), program("^Gamma", "D")}));
}

TEST_F(EditPagesTest, NewLinkOnTheNewSlotOpensAPageThatOutlivesQ) {
  command_ = PageCommand::Add;
  host().extended(platform::kEnd);
  host().key("\r");
  host().keys("^Docs\rp\r");
  host().idle(1);
  host().key("q");
  run();
  EXPECT_EQ(textAt(lastWait(), 8, 42, 59), "PAGE 004 now open!");
  ASSERT_TRUE(drive_.exists("QUILL.004"));
  EXPECT_EQ(fs::file_size(drive_.path("QUILL.004")), 0u);
  EXPECT_EQ(drive_.contents("QUILL.DAT"), kMain) << "Q writes no record";
}

TEST_F(EditPagesTest, ChoosePageActionListAndResults) {
  struct Case {
    std::vector<std::string> keys;
    LinkAction result;
  };
  const std::string esc(1, platform::kEscKey);
  const std::string down{'\0', static_cast<char>(platform::kDown)};
  const LinkAction edit = LinkAction::TheLink, proceed = LinkAction::Proceed;
  const std::vector<Case> cases = {{{"e"}, edit},
                                   {{"P"}, proceed},
                                   {{"\r"}, edit},
                                   {{down, "\r"}, proceed},
                                   {{esc}, LinkAction::Leave}};
  for (const Case& c : cases) {
    host().waits.clear();
    host().idle(1);
    for (const std::string& k : c.keys) host().key(k);
    MaintenanceContext ctx = context();
    EXPECT_EQ(choosePageAction(ctx), c.result) << "first key " << int(c.keys[0][0]);
  }
  const platform::VideoMemory& shown = host().waits[0];
  EXPECT_EQ(listLines(shown, 11, 29), 2);
  EXPECT_EQ(textAt(shown, 12, 31, 50), "  Edit Menu Option  ");
  EXPECT_EQ(textAt(shown, 13, 31, 50), "  Proceed to Page   ");
  EXPECT_EQ(shown.attrAt(12, 31), 0x70) << "the bar, black on white";
  EXPECT_EQ(shown.attrAt(13, 31), 0x67) << "items white on brown";
  EXPECT_EQ(shown.attrAt(13, 33), 0x6E) << "hot letter yellow on brown";
}

TEST_F(EditPagesTest, EscInThePageChoiceEndsWithTheScreenAsBefore) {
  host().extended(platform::kDown);
  host().idle(1);  // the main-page list, bar on ^Beta
  host().key("\r");
  host().idle(1);  // the two-line choice
  host().key(std::string(1, platform::kEscKey));
  run();
  ASSERT_EQ(host().waits.size(), 2u);
  EXPECT_EQ(textAt(host().waits[1], 12, 33, 36), "Edit");
  EXPECT_TRUE(sameScreen(host().video(), host().waits[0])) << "rows 1 to 25 put back";
  EXPECT_EQ(drive_.contents("QUILL.DAT"), kMain);
}

TEST_F(EditPagesTest, ProceedToPageEditsAnEntryOfTheSubPage) {
  host().keys("bp");
  host().idle(1);
  host().key("t");
  host().keys(programKeys("^Tre", "", "", "", "", ""));
  host().key("S");
  run();
  EXPECT_EQ(listLines(host().waits[0], 4, 30), 2) << "sub-page list at column 32, row 5";
  EXPECT_EQ(textAt(host().waits[0], 5, 32, 34), "One");
  EXPECT_EQ(drive_.contents("QUILL.002"), pageOf({program("^One", "E"), program("^Tre", "F")}));
  EXPECT_EQ(drive_.contents("QUILL.DAT"), kMain);
}

TEST_F(EditPagesTest, EscInTheSubPageListReturnsToTheMainMenu) {
  host().keys("bp");
  host().idle(1);
  host().key(std::string(1, platform::kEscKey));
  run();  // a return to the main-page list would wait for keys the script lacks
  EXPECT_EQ(host().waits.size(), 1u);
  EXPECT_EQ(drive_.contents("QUILL.002"), kSub);
  EXPECT_EQ(drive_.contents("QUILL.DAT"), kMain);
}

TEST_F(EditPagesTest, ProceedingToAMissingPageEndsAndLeavesItEmpty) {
  drive_.put("QUILL.DAT", pageOf({program("^Alpha", "C"), program("^Beta", "C"), link("^Cee")}));
  host().keys("cp");
  run();
  EXPECT_TRUE(host().waits.empty()) << "no list for an empty sub-page";
  ASSERT_TRUE(drive_.exists("QUILL.003"));
  EXPECT_EQ(fs::file_size(drive_.path("QUILL.003")), 0u);
}

// Add on a page link goes straight into its page with a new slot; Y there
// keeps the user in the sub-page.
TEST_F(EditPagesTest, AddOnALinkAddsToItsPageAndYStaysThere) {
  command_ = PageCommand::Add;
  host().key("b");
  host().idle(1);
  host().extended(platform::kEnd);
  host().key("\r");
  host().keys(programKeys("^Three", "G", "T", "T.EXE", "Y", "y"));
  host().key("y");
  host().idle(1);
  host().key(std::string(1, platform::kEscKey));
  run();
  ASSERT_EQ(host().waits.size(), 2u);
  EXPECT_NE(textAt(host().waits[0], 12, 33, 36), "Edit") << "no two-line choice in add mode";
  EXPECT_EQ(listLines(host().waits[0], 4, 30), 3);
  EXPECT_EQ(listLines(host().waits[1], 4, 30), 4);
  EXPECT_EQ(textAt(host().waits[1], 7, 32, 36), "Three");
  const OptionRecord added{"^Three", "G", "T", "T.EXE", "Y", "y", std::string(8, '\0')};
  EXPECT_EQ(drive_.contents("QUILL.002"), kSub + added.toBytes());
  EXPECT_EQ(drive_.contents("QUILL.DAT"), kMain);
}

// A slot past the end of the page holds zero bytes, its password field
// too: the form offers it as a new entry, with no stars on the PassWord
// line, since no password is set there.
TEST_F(EditPagesTest, SecuredAddOnTheNewSlotShowsThePassWordLineBlank) {
  edition_ = &edition::secured();
  host_ = std::make_unique<WatchingHost>(&drive_.files(), 0);
  command_ = PageCommand::Add;
  host().idle(1);
  host().extended(platform::kEnd);  // the blank fourth line
  host().key("\r");
  host().idle(1);  // look at the form as drawn
  host().keys(programKeys("^Word", "c", "WP", "WP.EXE", "y", "n") + "\r");
  host().idle(1);
  host().key("q");
  run();
  ASSERT_EQ(host().waits.size(), 3u);
  const platform::VideoMemory& form = host().waits[1];
  EXPECT_EQ(textAt(form, 11, 12, 30), "PassWord         : ");
  EXPECT_EQ(textAt(form, 11, 32, 39), blanks(8));
  EXPECT_EQ(drive_.contents("QUILL.DAT"), kMain);
}

// Edit and Add in the secured edition: the question after the taller form
// stands on row 13, and S writes the password scrambled; Q writes nothing.
TEST_F(EditPagesTest, SecuredEditionAsksOnRowThirteenAndWritesTheScrambledPassword) {
  edition_ = &edition::secured();
  // The eight stored bytes of a password typed as plain, the padding too.
  const auto stored = [](const std::string& plain) {
    return store::scrambleText(test_support::padded(plain, 8));
  };
  const auto entry = [&](const std::string& title, const std::string& password) {
    return OptionRecord{test_support::padded(title, 26), "C", test_support::padded("TOOLS", 32),
                        test_support::padded("ED.EXE", 32), "Y", "y", stored(password)};
  };
  const OptionRecord alpha = entry("^Alpha", "old");
  const OptionRecord securedLink{test_support::padded("^Beta", 26), "P", blanks(32), blanks(32),
                                  " ", " ", stored("lk")};
  const std::string main = pageOf({alpha, securedLink});
  const std::string sub = pageOf({entry("^One", "")});
  const struct Case {
    std::string name;
    bool add;
    std::vector<std::string> pick;  // keys up to the form, each after a pause
    std::string answer;
    std::string file;
    std::string written;  // the page as it reads afterwards
  } cases[] = {
      {"edit on the main page, S", false, {"a"}, "s", "QUILL.DAT",
       pageOf({entry("^Alpha", "new"), securedLink})},
      {"edit on the main page, Q", false, {"a"}, "q", "QUILL.DAT", main},
      {"edit inside a sub-page, S", false, {"b", "P", "o"}, "S", "QUILL.002",
       pageOf({entry("^One", "new")})},
      {"add on the main page, S", true, {platform::extendedKey(platform::kEnd), "\r"}, "s",
       "QUILL.DAT", main + entry("^Alpha", "new").toBytes()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    drive_.put("QUILL.DAT", main);
    drive_.put("QUILL.002", sub);
    host_ = std::make_unique<WatchingHost>(&drive_.files(), 0);
    for (const std::string& k : c.pick) {
      host().idle(1);
      host().key(k);
    }
    if (c.add) {
      host().keys("^Alpha\rC\rTOOLS\rED.EXE\rY\ry\r");
    } else {
      editor_test::keep(host(), 6);
    }
    editor_test::replaceWith(host(), "new");
    host().idle(1);  // look at the question
    host().key(c.answer);
    command_ = c.add ? PageCommand::Add : PageCommand::Edit;
    if (!runEditMainPage(host())) continue;
    ASSERT_FALSE(host().waits.empty());
    const platform::VideoMemory& question = lastWait();
    EXPECT_EQ(textAt(question, 13, 24, 51), "Do you wish to continue? [ ]");
    EXPECT_EQ(question.attrAt(13, 24), 0x20);
    EXPECT_EQ(textAt(question, 11, 12, 30), "PassWord         : ");
    EXPECT_EQ(textAt(question, 11, 32, 39), "***     ") << "the PassWord line is not covered";
    EXPECT_EQ(drive_.contents(c.file), c.written) << test_support::shown(drive_.contents(c.file));
  }
}

}  // namespace
}  // namespace maintenance
