// Tests of the menu parameters form on a scripted console and a temporary
// drive C:, in the basic edition's layout: what each field is offered and
// stores, the drive decisions (program, page link, cleared entry, refused
// letters), the sub-page file a page link creates; and the form's geometry
// in each edition.
#include "editor/menu_parameters_form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "edition/edition.h"
#include "editor/form_fixture.h"
#include "editor/sub_page_file.h"
#include "platform/scripted/scripted_host.h"
#include "screen/screen_planes.h"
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
using screen_test::attrPlane;
using screen_test::lines;
using test_support::blanks;
using test_support::padded;
using test_support::shown;

// The seven values follow the record's order, 26+1+32+32+1+1+8 = 101 bytes, so the password starts
// at offset 93. Each field holds something the form offers back and accepts, so plain Enters leave
// the entry unchanged; tests that need a field rejected or blanked set that field themselves.
store::OptionRecord programEntry() {
  return {padded("^Editor", 26), "C", padded("TOOLS", 32), padded("ED.EXE", 32), "Y", "y",
          padded("pw", 8)};
}

// Fixture for one run of the form, or for several in a loop. The drive and the working copy last
// for the whole test, while freshHost replaces only the console and its script. A loop must
// therefore refill page_.working itself, and files made in one pass are still there in the next.
class FormTest : public ::testing::Test {
 protected:
  FormTest() { freshHost(); }

  platform::ScriptedHost& host() { return *host_; }
  // A new console and script; the program may not wait past the script.
  platform::ScriptedHost& freshHost() {
    // The host keeps using the drive's file services through this pointer, so drive_ is declared
    // before host_ and outlives it. A reference taken from host() before this call dangles
    // afterwards.
    host_ = std::make_unique<platform::ScriptedHost>(&drive_.files());
    host_->setIdleAllowance(0);
    return *host_;
  }
  // Runs the form on the working copy; the whole script must be used.
  void runForm(bool pageLinksAllowed = true, const edition::Edition& ed = edition::basic()) {
    editMenuParameters(host(), page_.working, page_.place(pageLinksAllowed), ed.form,
                       ed.errorSound);
    // This check makes the number of scripted Enters part of each test: a form that asks for fewer
    // fields than the script answers leaves keys unread and fails here.
    EXPECT_TRUE(host().scriptDone()) << "the form ended before the script did";
  }

  test_support::TempDrive drive_{"form"};
  std::unique_ptr<platform::ScriptedHost> host_;
  editor_test::FormInput page_;
};

// A first character of ^, a digit or a letter counts as a value. The refused cases include the
// direct neighbours of those ranges: / and : around the digits, @ and [ around the capitals, ` and
// { around the small letters. The zero byte is built with a length because a literal "\0" would
// arrive as an empty string.
TEST(FieldHasValue, FirstCharacterDecides) {
  struct Case {
    std::string text;
    bool value;
  } cases[] = {{"^Games", true}, {"0", true},  {"9x", true},   {"A", true},   {"Z", true},
               {"a", true},      {"z", true},  {"", false},    {" A", false}, {"(A)", false},
               {"-", false},     {"@", false}, {"[", false},   {"`", false},  {"{", false},
               {"/", false},     {":", false}, {"\\", false},  {"*", false},  {"\x82", false},
               {"\x01", false},  {std::string(1, '\0'), false}, {"\xff", false}};
  for (const auto& c : cases) EXPECT_EQ(fieldHasValue(c.text), c.value) << shown(c.text);
}

// A to J in either case are accepted everywhere. P is accepted only where page links are allowed,
// and a refused P must not report a page link either. K, O and Q test the letters next to the
// accepted ones.
TEST(ValidateDriveSpec, CountedLettersOnly) {
  struct Case {
    std::string drive;
    bool linksAllowed, accepted, pageLink;
  } cases[] = {
      {"A", true, true, false},  {"j", true, true, false},   {"c", false, true, false},
      {"J", false, true, false}, {"P", true, true, true},    {"p", true, true, true},
      {"P", false, false, false}, {"p", false, false, false}, {"K", true, false, false},
      {"O", true, false, false}, {"Q", true, false, false},  {"z", true, false, false},
      {"1", true, false, false}, {"*", true, false, false},  {" ", true, false, false},
      {"", true, false, false},  {"\x82", true, false, false},
  };
  for (const auto& c : cases) {
    const DriveCheck check = validateDriveSpec(c.drive, c.linksAllowed);
    SCOPED_TRACE(shown(c.drive) + (c.linksAllowed ? " on the main page" : " in a sub-page"));
    EXPECT_EQ(check.accepted, c.accepted);
    EXPECT_EQ(check.pageLink, c.pageLink);
  }
}

TEST_F(FormTest, FreshSlotStartsBlankWhateverBytesItHeld) {
  // None of these filler bytes is ^, a letter or a digit, so every text field of the slot counts
  // as having no value and is offered blank.
  const std::vector<std::string> slots = {std::string(101, '\0'), std::string(101, '\xff'),
                                          std::string(101, ' '), std::string(101, '.'),
                                          std::string(101, '\xb0')};
  for (const auto& bytes : slots) {
    SCOPED_TRACE("slot of " + shown(bytes.substr(0, 3)));
    freshHost();
    page_.working = store::OptionRecord::fromBytes(bytes);
    keep(host());
    // A drive has to be typed here, because a blank drive is refused and Enter alone would bring
    // the same field back. With the title before it and four more fields after it, the script
    // answers six fields.
    replaceWith(host(), "c");
    keep(host(), 4);
    runForm();
    const store::OptionRecord& r = page_.working;
    EXPECT_EQ(r.programTitle, blanks(26));
    EXPECT_EQ(r.driveSpec, "c");
    EXPECT_EQ(r.pathSpec, blanks(32));
    EXPECT_EQ(r.runName, blanks(32));
    EXPECT_EQ(r.optionFlag, " ");
    EXPECT_EQ(r.pauseFlag, " ");
    // Offset 93 is where the eight password bytes begin, after 26+1+32+32+1+1.
    EXPECT_EQ(r.password, bytes.substr(93, 8)) << "the basic form leaves the password alone";
  }
}

TEST_F(FormTest, TitleIsOfferedOnlyWhenItStartsLikeText) {
  struct Case {
    std::string title, stored;
  } cases[] = {
      {" Hello", blanks(26)},          {"(Hello)", blanks(26)},
      {"-dash", blanks(26)},           {"\x82t\x82", blanks(26)},
      {"^Word Processor", "^Word Processor"}, {"9 Lives", "9 Lives"},
      {"word", "word"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(shown(c.title));
    freshHost();
    page_.working = programEntry();
    page_.working.programTitle = padded(c.title, 26);
    // Enter stores what the field offered, not what the record held, so a title such as "(Hello)"
    // is lost by merely passing over it.
    keep(host(), 6);
    runForm();
    EXPECT_EQ(page_.working.programTitle, padded(c.stored, 26));
    // The drive is checked to show that the six Enters stayed in step with the fields.
    EXPECT_EQ(page_.working.driveSpec, "C");
  }
}

// Only y and Y survive in the two flags, in the case typed; N, X, a digit or a high byte becomes
// one blank. The drive letter also keeps its case, and the shorter texts are padded to 32.
TEST_F(FormTest, DriveAndFlagsAreStoredAsTypedOrAsOneBlank) {
  struct Case {
    std::string drive, option, pause;
    std::string storedOption, storedPause;
  } cases[] = {
      {"b", "y", "Y", "y", "Y"}, {"J", "N", "n", " ", " "}, {"a", "X", " ", " ", " "},
      {"e", "\x82", "1", " ", " "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("drive " + c.drive + ", flags " + shown(c.option) + " " + shown(c.pause));
    freshHost();
    page_.working = programEntry();
    keep(host());
    replaceWith(host(), c.drive);
    replaceWith(host(), "GAMES");
    replaceWith(host(), "RUN /fast");
    replaceWith(host(), c.option);
    replaceWith(host(), c.pause);
    runForm();
    const store::OptionRecord& r = page_.working;
    EXPECT_EQ(r.driveSpec, c.drive);
    EXPECT_EQ(r.pathSpec, padded("GAMES", 32));
    EXPECT_EQ(r.runName, padded("RUN /fast", 32));
    EXPECT_EQ(r.optionFlag, c.storedOption);
    EXPECT_EQ(r.pauseFlag, c.storedPause);
  }
}

TEST_F(FormTest, EscapeKeepsEachFieldAsOffered) {
  page_.working = programEntry();
  page_.working.pathSpec = padded("(old)", 32);
  // Esc moves on to the next field just as Enter does, so six rounds go through the whole form. In
  // the drive field it gives back the C, which then passes the drive check as usual.
  for (int field = 0; field < 6; ++field) {
    host().keys("\x19XYZ");
    host().key("\x1b");
  }
  runForm();
  store::OptionRecord expected = programEntry();
  expected.pathSpec = blanks(32);  // offered blank, so Esc gives blank back
  EXPECT_EQ(page_.working, expected);
}

// The star ends the form at the drive field: the script holds no keys for path, run name or flags.
// The title was already passed by then and is still blanked, while the password stays because the
// basic layout does not handle it.
TEST_F(FormTest, StarClearsTheOtherFiveFields) {
  for (const std::string before : {"", "K"}) {
    SCOPED_TRACE(before.empty() ? "star at once" : "star after a refused K");
    freshHost();
    page_.working = programEntry();
    keep(host());
    if (!before.empty()) replaceWith(host(), before);
    replaceWith(host(), "*");
    runForm();
    const store::OptionRecord& r = page_.working;
    EXPECT_EQ(r.programTitle, blanks(26));
    EXPECT_EQ(r.driveSpec, "*");
    EXPECT_EQ(r.pathSpec, blanks(32));
    EXPECT_EQ(r.runName, blanks(32));
    EXPECT_EQ(r.optionFlag, " ");
    EXPECT_EQ(r.pauseFlag, " ");
    EXPECT_EQ(r.password, padded("pw", 8));
  }
}

TEST_F(FormTest, PageLinkCreatesItsSubPageOnceAndThenFindsIt) {
  // The order of the passes matters. Both use the same drive, so the P of the first creates
  // QUILL.007 and the p of the second must find it.
  struct Pass {
    std::string drive, message;
  } passes[] = {{"P", "PAGE 007 now open!"}, {"p", "PAGE 007  EXISTS! "}};
  for (const auto& pass : passes) {
    SCOPED_TRACE("drive " + pass.drive);
    freshHost();
    page_.working = programEntry();
    page_.linkPosition = 7;
    replaceWith(host(), "^Games");
    // The page link is the last answer the form takes in this layout; the remaining four fields
    // are blanked without being asked.
    replaceWith(host(), pass.drive);
    runForm();
    ASSERT_TRUE(fs::exists(drive_.path("QUILL.007")));
    EXPECT_EQ(fs::file_size(drive_.path("QUILL.007")), 0u);
    // Both messages fill the 18 columns 42 to 59. The shorter one carries extra blanks, so the
    // comparison covers the full width.
    EXPECT_EQ(host().rowText(8, 42, 59), pass.message);
    const store::OptionRecord& r = page_.working;
    EXPECT_EQ(r.programTitle, padded("^Games", 26));
    EXPECT_EQ(r.driveSpec, pass.drive);
    EXPECT_EQ(r.pathSpec, blanks(32));
    EXPECT_EQ(r.runName, blanks(32));
    EXPECT_EQ(r.optionFlag, " ");
    EXPECT_EQ(r.pauseFlag, " ");
    // In the basic layout the first prompt stands on row 13, directly under the divider on row 12,
    // and must still be readable once the page message has been shown.
    EXPECT_EQ(host().rowText(13, 14, 57), "Press Q or q to EXIT without saving options.");
  }
}

TEST_F(FormTest, PageLinkLeavesAnExistingSubPageAndEveryOtherFileAlone) {
  // Two records, 202 bytes, so that a page truncated or rewritten by the link would show up in the
  // comparison of contents.
  const std::string subPage = programEntry().toBytes() + programEntry().toBytes();
  drive_.put("QUILL.012", subPage);
  page_.working = programEntry();
  page_.linkPosition = 12;
  keep(host());
  replaceWith(host(), "P");
  runForm();
  EXPECT_EQ(host().rowText(8, 42, 59), "PAGE 012  EXISTS! ");
  EXPECT_EQ(drive_.contents("QUILL.012"), subPage);
  // The whole drive is compared, which also proves that the form itself writes no page file: the
  // edited entry exists only in the working copy.
  EXPECT_EQ(drive_.snapshot(), (test_support::FileMap{{"QUILL.012", subPage}}));
}

TEST_F(FormTest, PageLinkIsRefusedInsideASubPageAgainAndAgain) {
  page_.working = programEntry();
  page_.linkPosition = 2;
  keep(host());
  replaceWith(host(), "P");
  keep(host());  // the refused P is offered again
  replaceWith(host(), "p");
  replaceWith(host(), "P");
  // Four refusals come before this d: P, the P kept with Enter, p and P again. Only an accepted
  // drive moves on to the path, and none of the refusals may have blanked the later fields as a
  // real page link would.
  replaceWith(host(), "d");
  keep(host(), 4);
  runForm(false);
  EXPECT_EQ(page_.working.driveSpec, "d");
  EXPECT_EQ(page_.working.pathSpec, padded("TOOLS", 32)) << "a program entry keeps its path";
  EXPECT_TRUE(drive_.snapshot().empty()) << "no sub-page file is made from a sub-page";
  EXPECT_TRUE(host().sounds.empty()) << "a refused drive makes no sound";
}

TEST_F(FormTest, LettersOutsideTheListAndPunctuationAreRefused) {
  // P and the star are left out because both are accepted on the main page, where they end the
  // form early and would leave the rest of the script unread.
  std::string refused = "KLMNOQRSTUVWXYZkoqz0123456789!#$%&.:;,/\\-_+=?~ ";
  refused += '\x82';
  for (char c : refused) {
    const std::string drive(1, c);
    SCOPED_TRACE("drive " + shown(drive));
    freshHost();
    page_.working = programEntry();
    keep(host());
    replaceWith(host(), drive);
    replaceWith(host(), "A");  // taken by the drive field again, not by the path
    keep(host(), 4);
    runForm();
    EXPECT_EQ(page_.working.driveSpec, "A");
    EXPECT_EQ(page_.working.pathSpec, padded("TOOLS", 32));
  }
  // The drive is shared by all passes, so one look after the loop covers every refused character.
  EXPECT_TRUE(drive_.snapshot().empty());
}

// The basic form ends two rows below its six fields; the secured one has
// the PassWord line on row 11 and ends two rows lower. The password is
// kept as it was in both.
TEST_F(FormTest, GeometryOfTheFormInEachEdition) {
  // The password is stored scrambled, as the secured form expects: it shows abc as three stars.
  // The basic form never touches these bytes, so one value serves both editions.
  const std::string abc = store::scrambleText(padded("abc", 8));
  const std::string line(59, '\xcd');
  const std::string title = "] Menu Parameters [";
  const std::vector<std::string> fields = {
      framedRow({{12, "Program Title    : "}, {32, padded("^Editor", 26)}}),
      framedRow({{12, "Drive Spec       : "}, {32, "C"}}),
      framedRow({{12, "Path Spec        : "}, {32, padded("TOOLS", 32)}}),
      framedRow({{12, "Program Run Name : "}, {32, padded("ED.EXE", 32)}}),
      framedRow({{12, "Program Option   : "}, {32, "Y"}}),
      framedRow({{12, "Pause Option     : "}, {32, "y"}}),
  };
  const std::string passwordLine = framedRow({{12, "PassWord         : "}, {32, "***     "}});
  const struct Case {
    const char* name;
    const edition::Edition& edition;
    int bottom;
  } cases[] = {{"basic", edition::basic(), 16}, {"secured", edition::secured(), 18}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " edition");
    const FormLayout& layout = c.edition.form;
    const bool secured = layout.passwordLine;
    freshHost();
    page_.working = programEntry();
    page_.working.password = abc;
    // The secured layout asks for the password as a seventh field, which needs its own Enter.
    keep(host(), secured ? 7 : 6);
    runForm(true, c.edition);
    EXPECT_EQ(page_.working.password, abc) << "kept as it was";

    // The top side is 1+2+19+38+1 = 61 characters, columns 10 to 70. Entry 0 of this list is
    // screen row 3, which is why rows are looked up as row - 3.
    std::vector<std::string> expected = {"\xc9\xcd\xcd" + title + std::string(38, '\xcd') + "\xbb",
                                         framedRow({})};
    expected.insert(expected.end(), fields.begin(), fields.end());
    if (secured) expected.push_back(passwordLine);
    // Blank rows down to the divider, five rows above the bottom.
    while (expected.size() < static_cast<size_t>(c.bottom - 7)) expected.push_back(framedRow({}));
    // For the basic form nine rows come first, so the divider is on row 12, the prompts on 13 to
    // 15 and the bottom side on 16. For the secured form each of these is two rows lower.
    expected.push_back("\xcc" + line + "\xb9");
    expected.push_back(framedRow({{14, "Press Q or q to EXIT without saving options."}}));
    expected.push_back(framedRow({{14, "Press Y or y to continue EDITING options."}}));
    expected.push_back(framedRow({{14, "Press S or s key to SAVE options."}}));
    expected.push_back("\xc8" + line + "\xbc");
    ASSERT_EQ(expected.size(), static_cast<size_t>(c.bottom - 2));
    for (int row = 3; row <= c.bottom; ++row) {
      EXPECT_EQ(host().rowText(row, 10, 70), expected[static_cast<size_t>(row - 3)])
          << "row " << row;
    }
    EXPECT_EQ(host().rowText(c.bottom + 1, 10, 70), blanks(61)) << "nothing below the window";

    // W window 0 on 2, V an edited value 1 on 2, S shadow, . the screen behind.
    const screen_test::Legend legend{{0x20, 'W'}, {0x21, 'V'}, {0x08, 'S'}, {0x07, '.'}};
    // Each string covers columns 9 to 71, one more than the window on either side, and the list
    // runs from row 2 to two rows below the bottom. Colour spilling outside the window or its
    // shadow is caught that way.
    std::vector<std::string> attrs;
    attrs.push_back(std::string(63, '.'));              // row 2
    attrs.push_back("." + std::string(61, 'W') + ".");  // row 3: no shade at column 9
    attrs.push_back(windowAttrRow(0, 'S'));             // row 4
    // Widths of the edited values in field order, starting on row 5. They show in the V colour
    // because each field has been passed with Enter.
    std::vector<int> widths = {26, 1, 32, 32, 1, 1};
    if (secured) widths.push_back(8);
    for (int width : widths) attrs.push_back(windowAttrRow(width, 'S'));
    for (int row = 5 + static_cast<int>(widths.size()); row <= c.bottom; ++row)
      attrs.push_back(windowAttrRow(0, 'S'));
    // The shadow lies one column left and one row down, so under the window it covers columns 9 to
    // 69 and leaves 70 and 71 alone.
    attrs.push_back(std::string(61, 'S') + "..");       // the row below the window
    attrs.push_back(std::string(63, '.'));
    std::string plane;
    for (const auto& row : attrs) plane += row + '\n';
    EXPECT_EQ(attrPlane(host().video(), 2, 9, c.bottom + 2, 71, legend), plane);

    // These rows lie below both windows, the lower of which ends on row 18 with its shadow on 19.
    // The colour is sampled at the two ends only.
    for (int row = 22; row <= 24; ++row) {
      EXPECT_EQ(host().rowText(row, 2, 79), std::string(78, '\xb2')) << "status row " << row;
      EXPECT_EQ(host().video().attrAt(row, 2), 0x07);
      EXPECT_EQ(host().video().attrAt(row, 79), 0x07);
    }
  }
}

TEST_F(FormTest, FieldsAreEditedInBlackOnWhite) {
  // The title field while it is being edited, seen at the first pause.
  auto host = std::make_unique<test_support::WatchedHost>();
  std::string seen;
  // The guard is tested once per wait, before the loop, so all 26 columns come from the first
  // pause and later waits, when other fields are active, add nothing. A wrong colour leaves a ? at
  // its position in the failure text.
  host->onWait = [&] {
    if (seen.empty())
      for (int column = 32; column <= 57; ++column)
        seen += host->video().attrAt(5, column) == 0x70 ? 'E' : '?';
  };
  // The pause must be queued ahead of the Enters; otherwise the title field would be finished
  // before anything looked at it.
  host->idle(1);
  keep(*host, 6);
  host->setIdleAllowance(0);
  page_.working = programEntry();
  editMenuParameters(*host, page_.working, page_.place(true), edition::basic().form,
                     edition::basic().errorSound);
  EXPECT_EQ(seen, std::string(26, 'E'));
}

TEST_F(FormTest, OpenSubPageFileMakesAnEmptyPageAndReports) {
  drive_.put("QUILL.DAT", programEntry().toBytes());
  // The main page is opened before the sub-page is made and read again afterwards, to show that
  // creating another page does not disturb one in use. Records are numbered from 1.
  const store::OpenPage mainPage = store::openPage(drive_.files(), "DAT");
  page_.working = programEntry();

  openSubPageFile(host(), "003");
  ASSERT_TRUE(fs::exists(drive_.path("QUILL.003")));
  EXPECT_EQ(fs::file_size(drive_.path("QUILL.003")), 0u);
  EXPECT_EQ(host().rowText(8, 42, 59), "PAGE 003 now open!");
  // The message box spans columns 40 to 61 on rows 7 to 9, with the text starting at column 42.
  EXPECT_EQ(host().rowText(7, 40, 61), "\xc9" + std::string(20, '\xcd') + "\xbb");
  EXPECT_EQ(host().rowText(9, 40, 61), "\xc8" + std::string(20, '\xcd') + "\xbc");
  EXPECT_EQ(host().video().attrAt(8, 42), 0x67);
  EXPECT_EQ(host().video().attrAt(7, 40), 0x67);
  EXPECT_EQ(host().video().attrAt(8, 39), 0x08) << "shadow column";
  EXPECT_EQ(host().video().attrAt(10, 60), 0x08) << "shadow row";
  EXPECT_EQ(mainPage.readRecord(1), programEntry()) << "the open page stays open";
  EXPECT_EQ(mainPage.countEntries(false), 1);
  EXPECT_EQ(page_.working, programEntry());

  // A second time the file is found and left as it is.
  drive_.put("QUILL.003", "kept");
  // A new console removes the first message, so the one read below can only come from the second
  // call.
  freshHost();
  openSubPageFile(host(), "003");
  // Existence alone decides the message: the four bytes here are far less than one 101-byte record
  // and still count as a page that exists.
  EXPECT_EQ(host().rowText(8, 42, 59), "PAGE 003  EXISTS! ");
  EXPECT_EQ(drive_.contents("QUILL.003"), "kept");
}

}  // namespace
}  // namespace editor
