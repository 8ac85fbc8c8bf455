// The menu parameters form of the secured edition on a scripted console:
// the PassWord line and the taller window, the password stored scrambled
// and shown masked, a cleared entry's plain blanks, and the Edit command's
// question inside the taller form.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/form_fixture.h"
#include "editor/menu_parameters_form.h"
#include "platform/keys.h"
#include "platform/scripted_host.h"
#include "screen/screen_planes.h"
#include "maintenance/maintenance.h"
#include "store/page_store.h"
#include "store/scramble.h"
#include "support/records.h"
#include "support/screen_watch.h"
#include "support/shown_bytes.h"
#include "support/temp_drive.h"

namespace editor {
namespace {

namespace fs = std::filesystem;
using editor_test::framedRow;
using editor_test::keep;
using editor_test::replaceWith;
using editor_test::windowAttrRow;
using test_support::blanks;
using test_support::padded;
using test_support::pageOf;
using test_support::shown;
using test_support::textAt;
using test_support::WatchingHost;

// The eight stored bytes of a password typed as plain, each code shifted
// by the scramble constant, the blank padding too.
std::string storedPassword(const std::string& plain) {
  std::string bytes;
  for (char c : padded(plain, 8))
    bytes += static_cast<char>(static_cast<unsigned char>(c) + store::scrambleConstant);
  return bytes;
}

store::OptionRecord programEntry(const std::string& title = "^Editor",
                                 const std::string& password = "pw") {
  return {padded(title, 26), "C", padded("TOOLS", 32), padded("ED.EXE", 32), "Y", "y",
          storedPassword(password)};
}

class SecuredFormTest : public ::testing::Test {
 protected:
  SecuredFormTest() { freshHost(); }

  WatchingHost& host() { return *host_; }
  // A new console and script; the program may not wait past the script.
  WatchingHost& freshHost() {
    host_ = std::make_unique<WatchingHost>(&drive_.files(), 0);
    return *host_;
  }
  // Runs the form on the working copy; the whole script must be used.
  void runForm(bool pageLinksAllowed = true) {
    try {
      editMenuParameters(host(), page_, pageLinksAllowed);
    } catch (const platform::ScriptExhausted&) {
      FAIL() << "the form waited for more keys than the script had";
    }
    EXPECT_TRUE(host().scriptDone()) << "the form ended before the script did";
  }
  // The form as drawn, before its first key: it stops at the title field.
  const platform::VideoMemory& formAsDrawn() {
    freshHost();
    try {
      editMenuParameters(host(), page_, true);
    } catch (const platform::ScriptExhausted&) {
    }
    return host().video();
  }

  test_support::TempDrive drive_{"secform"};
  std::unique_ptr<WatchingHost> host_;
  store::PageState page_;
};

TEST_F(SecuredFormTest, SecuredGeometryOfTheForm) {
  page_.working = programEntry("^Editor", "abc");
  keep(host(), 7);
  runForm();
  EXPECT_EQ(page_.working.password, storedPassword("abc")) << "kept as it was";
  const std::string line(59, '\xcd');
  const std::string title = "] Menu Parameters [";
  const std::vector<std::string> expected = {
      "\xc9\xcd\xcd" + title + std::string(38, '\xcd') + "\xbb",
      framedRow({}),
      framedRow({{12, "Program Title    : "}, {32, padded("^Editor", 26)}}),
      framedRow({{12, "Drive Spec       : "}, {32, "C"}}),
      framedRow({{12, "Path Spec        : "}, {32, padded("TOOLS", 32)}}),
      framedRow({{12, "Program Run Name : "}, {32, padded("ED.EXE", 32)}}),
      framedRow({{12, "Program Option   : "}, {32, "Y"}}),
      framedRow({{12, "Pause Option     : "}, {32, "y"}}),
      framedRow({{12, "PassWord         : "}, {32, "***     "}}),
      framedRow({}),
      framedRow({}),
      "\xcc" + line + "\xb9",
      framedRow({{14, "Press Q or q to EXIT without saving options."}}),
      framedRow({{14, "Press Y or y to continue EDITING options."}}),
      framedRow({{14, "Press S or s key to SAVE options."}}),
      "\xc8" + line + "\xbc",
  };
  for (int row = 3; row <= 18; ++row)
    EXPECT_EQ(host().rowText(row, 10, 70), expected[static_cast<size_t>(row - 3)]) << "row " << row;
  EXPECT_EQ(host().rowText(19, 10, 70), blanks(61)) << "nothing below the window";

  // W window 0 on 2, V an edited value 1 on 2, S shadow, . the screen behind.
  const screen_test::Legend legend{{0x20, 'W'}, {0x21, 'V'}, {0x08, 'S'}, {0x07, '.'}};
  std::vector<std::string> attrs;
  attrs.push_back(std::string(63, '.'));              // row 2
  attrs.push_back("." + std::string(61, 'W') + ".");  // row 3
  attrs.push_back(windowAttrRow(0, 'S'));             // row 4
  for (int width : {26, 1, 32, 32, 1, 1, 8}) attrs.push_back(windowAttrRow(width, 'S'));
  for (int row = 12; row <= 18; ++row) attrs.push_back(windowAttrRow(0, 'S'));
  attrs.push_back(std::string(61, 'S') + "..");       // row 19
  attrs.push_back(std::string(63, '.'));              // row 20
  std::string plane;
  for (const auto& row : attrs) plane += row + '\n';
  EXPECT_EQ(screen_test::attrPlane(host().video(), 2, 9, 20, 71, legend), plane);
}

TEST_F(SecuredFormTest, PasswordLineAsDrawnShowsStarsUpToTheLastCharacter) {
  const struct Case {
    std::string stored;  // the field as the page file holds it
    std::string shown;
  } cases[] = {
      {storedPassword("abc"), "***     "},
      {storedPassword("a b"), "***     "},
      {storedPassword(" x"), "**      "},
      {storedPassword("abcdefgh"), "********"},
      {storedPassword(""), blanks(8)},
      {blanks(8), blanks(8)},  // a cleared entry's plain blanks
  };
  for (const auto& c : cases) {
    page_.working = programEntry();
    page_.working.password = c.stored;
    const platform::VideoMemory& video = formAsDrawn();
    EXPECT_EQ(textAt(video, 11, 12, 30), "PassWord         : ") << shown(c.stored);
    EXPECT_EQ(textAt(video, 11, 32, 39), c.shown) << shown(c.stored);
    EXPECT_EQ(video.attrAt(11, 32), 0x20) << shown(c.stored);
  }
}

TEST_F(SecuredFormTest, PasswordIsStoredScrambledWithItsPadding) {
  const struct Case {
    std::string name;
    std::string before;  // plain password before the form
    std::string typed;   // replaces the field; "\r" alone keeps it
    std::string plain;   // what is stored, before scrambling
  } cases[] = {
      {"abc typed", "", "abc", "abc"},
      {"kept with Enter", "Secret1", "\r", "Secret1"},
      {"eight characters", "", "abcdefgh", "abcdefgh"},
      {"blanked", "pw", "", ""},
      {"a blank first", "", " x", " x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    freshHost();
    page_.working = programEntry("^Editor", c.before);
    keep(host(), 6);
    if (c.typed == "\r") {
      keep(host());
    } else {
      replaceWith(host(), c.typed);
    }
    runForm();
    EXPECT_EQ(page_.working.password, storedPassword(c.plain)) << shown(page_.working.password);
    EXPECT_EQ(host().rowText(11, 32, 39), screen_test::rep("*", static_cast<int>(
                                              store::trimRight(c.plain).size())) +
                                              blanks(8 - store::trimRight(c.plain).size()));
    EXPECT_EQ(host().video().attrAt(11, 32), 0x21) << "shown again as an edited value";
  }
}

TEST_F(SecuredFormTest, TypedPasswordIsNeverShownInTheClear) {
  page_.working = programEntry("^Editor", "");
  keep(host(), 6);
  host().key("\x19");
  host().keys("abc");
  host().idle(1);  // look while the password is being typed
  host().key("\r");
  runForm();
  ASSERT_FALSE(host().waits.empty());
  EXPECT_EQ(textAt(host().waits.back(), 11, 32, 39), "***     ");
}

TEST_F(SecuredFormTest, PageLinkStillTakesAPassword) {
  page_.working = programEntry();
  page_.linkPosition = 7;
  page_.pageExtension = "DAT";
  keep(host());
  replaceWith(host(), "P");
  replaceWith(host(), "lnk");
  runForm();
  EXPECT_EQ(page_.working.driveSpec, "P");
  EXPECT_EQ(page_.working.password, storedPassword("lnk"));
  EXPECT_TRUE(fs::exists(drive_.path("QUILL.007")));
}

TEST_F(SecuredFormTest, StarStoresEightPlainBlanksAndAsksNoPassword) {
  page_.working = programEntry("^Editor", "secret");
  keep(host());
  replaceWith(host(), "*");
  runForm();
  const store::OptionRecord& r = page_.working;
  EXPECT_EQ(r.driveSpec, "*");
  EXPECT_EQ(r.programTitle, blanks(26));
  EXPECT_EQ(r.password, blanks(8)) << "plain, not scrambled: " << shown(r.password);
  EXPECT_EQ(host().rowText(15, 14, 57), "Press Q or q to EXIT without saving options.");

  // The next edit of the entry shows an empty password.
  EXPECT_EQ(textAt(formAsDrawn(), 11, 32, 39), blanks(8));
}

// Edit and Add in this edition: the question after the form stands on row
// 13, and S writes the password scrambled; Q writes nothing.
TEST_F(SecuredFormTest, EditCommandAsksOnRowThirteenAndWritesTheScrambledPassword) {
  const store::OptionRecord alpha = programEntry("^Alpha", "old");
  const store::OptionRecord link{padded("^Beta", 26), "P", blanks(32), blanks(32), " ", " ",
                                 storedPassword("lk")};
  const store::OptionRecord one = programEntry("^One", "");
  const std::string main = pageOf({alpha, link});
  const std::string sub = pageOf({one});
  const struct Case {
    std::string name;
    bool add;
    std::vector<std::string> pick;  // keys up to the form, each after a pause
    std::string answer;
    std::string file;
    std::string written;  // the page as it reads afterwards
  } cases[] = {
      {"edit on the main page, S", false, {"a"}, "s", "QUILL.DAT",
       pageOf({programEntry("^Alpha", "new"), link})},
      {"edit on the main page, Q", false, {"a"}, "q", "QUILL.DAT", main},
      {"edit inside a sub-page, S", false, {"b", "P", "o"}, "S", "QUILL.002",
       pageOf({programEntry("^One", "new")})},
      {"add on the main page, S", true, {std::string{'\0', static_cast<char>(platform::kEnd)}, "\r"},
       "s", "QUILL.DAT", main + programEntry("^Alpha", "new").toBytes()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    drive_.put("QUILL.DAT", main);
    drive_.put("QUILL.002", sub);
    freshHost();
    for (const std::string& k : c.pick) {
      host().idle(1);
      host().key(k);
    }
    if (c.add) {
      host().keys("^Alpha\rC\rTOOLS\rED.EXE\rY\ry\r");
    } else {
      keep(host(), 6);
    }
    replaceWith(host(), "new");
    host().idle(1);  // look at the question
    host().key(c.answer);
    store::PageState page;
    screen::ItemTexts items;
    screen::ScreenBuffer buffer;
    bool addMode = c.add, deleteMode = false;
    maintenance::MaintenanceContext context{host(), page, items, buffer, addMode, deleteMode};
    try {
      maintenance::editMainPage(context);
    } catch (const platform::ScriptExhausted&) {
      ADD_FAILURE() << "the command waited for more keys than the script had";
    }
    EXPECT_TRUE(host().scriptDone());
    ASSERT_FALSE(host().waits.empty());
    const platform::VideoMemory& question = host().waits.back();
    EXPECT_EQ(textAt(question, 13, 24, 51), "Do you wish to continue? [ ]");
    EXPECT_EQ(question.attrAt(13, 24), 0x20);
    EXPECT_EQ(textAt(question, 11, 12, 30), "PassWord         : ");
    EXPECT_EQ(textAt(question, 11, 32, 39), "***     ") << "the PassWord line is not covered";
    EXPECT_EQ(drive_.contents(c.file), c.written) << shown(drive_.contents(c.file));
  }
}

}  // namespace
}  // namespace editor
