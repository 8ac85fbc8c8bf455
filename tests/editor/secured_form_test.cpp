// The menu parameters form in the secured edition's layout on a scripted
// console: the PassWord line, the password stored scrambled and shown
// masked, and a cleared entry's plain blanks. The window of each edition
// is in menu_parameters_form_test.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "edition/edition.h"
#include "editor/form_fixture.h"
#include "editor/menu_parameters_form.h"
#include "platform/scripted/scripted_host.h"
#include "screen/screen_planes.h"
#include "screen/text_output.h"
#include "platform/keys.h"
#include "store/page_store.h"
#include "store/scramble.h"
#include "support/records.h"
#include "support/screen_watch.h"
#include "support/shown_bytes.h"
#include "support/temp_drive.h"

namespace editor {
namespace {

namespace fs = std::filesystem;
using editor_test::keep;
using editor_test::replaceWith;
using test_support::blanks;
using test_support::padded;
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
      editMenuParameters(host(), page_.working, page_.place(pageLinksAllowed), layout_,
                         edition::secured().errorSound);
    } catch (const platform::ScriptExhausted&) {
      FAIL() << "the form waited for more keys than the script had";
    }
    EXPECT_TRUE(host().scriptDone()) << "the form ended before the script did";
  }
  // The form as drawn, before its first key: it stops at the title field.
  const platform::VideoMemory& formAsDrawn() {
    freshHost();
    try {
      editMenuParameters(host(), page_.working, page_.place(true), layout_,
                         edition::secured().errorSound);
    } catch (const platform::ScriptExhausted&) {
    }
    return host().video();
  }

  const FormLayout& layout_ = edition::secured().form;
  test_support::TempDrive drive_{"secform"};
  std::unique_ptr<WatchingHost> host_;
  editor_test::FormInput page_;
};

TEST_F(SecuredFormTest, PasswordLineAsDrawnShowsStarsUpToTheLastCharacterOrNoneForNoText) {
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
      {std::string(8, '\0'), blanks(8)},  // a slot never written: no text, no stars
      {std::string("\0\0  \0\0  ", 8), blanks(8)},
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

// The PassWord line is taken only blank or beginning with a letter or a
// digit, the rule by which a launch asks for it: anything else sounds the
// error tones once per Enter and the cursor stays in the field, with the
// text as it was typed.
TEST_F(SecuredFormTest, PasswordBeginningWithNeitherLetterNorDigitStaysInTheField) {
  const std::string del = std::string("\0", 1) + static_cast<char>(platform::kDel);
  const struct Case {
    std::string typed;  // replaces the field, then Enter
    int refusals;       // Enters refused before the fix is taken
    std::string fix;    // keys typed after the refusal (with their Enter)
    std::string plain;  // what is stored, before scrambling
  } cases[] = {
      {" x", 1, del + "\r", "x"},
      {"#date1", 2, "\r\x19pw1\r", "pw1"},
      {"-", 1, "\x19\r", ""},
      {"^pw", 1, del + "\r", "pw"},
      {"1pw", 0, "", "1pw"},
      {"Zz", 0, "", "Zz"},
      {"   ", 0, "", ""},
  };
  const std::vector<platform::Tone> tones = screen::errorToneList(edition::secured().errorSound);
  for (const Case& c : cases) {
    SCOPED_TRACE("typed [" + c.typed + "]");
    freshHost();
    page_.working = programEntry("^Editor", "");
    keep(host(), 6);
    replaceWith(host(), c.typed);
    for (size_t i = 0; i < c.fix.size(); ++i) {
      if (c.fix[i] == '\0') host().extended(static_cast<unsigned char>(c.fix[++i]));
      else host().key(std::string(1, c.fix[i]));
    }
    runForm();
    EXPECT_EQ(page_.working.password, storedPassword(c.plain)) << shown(page_.working.password);
    EXPECT_EQ(host().sounds, std::vector<std::vector<platform::Tone>>(c.refusals, tones));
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
      {"a digit first", "", "7x", "7x"},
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

}  // namespace
}  // namespace editor
