// Tests of the basic edition's menu parameters form on a scripted console
// and a temporary drive C: what each field is offered and stores, the
// drive decisions (program, page link, cleared entry, refused letters),
// the sub-page file a page link creates, and the form's geometry.
#include "editor/menu_parameters_form.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/host_files.h"
#include "platform/scripted_host.h"
#include "screen/screen_planes.h"
#include "store/page_store.h"
#include "store/sub_page_file.h"

namespace editor {
namespace {

namespace fs = std::filesystem;
using screen_test::attrPlane;
using screen_test::lines;

std::string blanks(size_t n) { return std::string(n, ' '); }
std::string padded(const std::string& text, size_t width) {
  return text + blanks(width - text.size());
}
// A visible form of bytes for failure messages.
std::string shown(const std::string& bytes) {
  std::string text = "\"";
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    text += b >= 32 && b < 127 ? std::string(1, c) : "\\" + std::to_string(b);
  }
  return text + "\"";
}

store::OptionRecord programEntry() {
  return {padded("^Editor", 26), "C", padded("TOOLS", 32), padded("ED.EXE", 32), "Y", "y",
          padded("pw", 8)};
}

// Script pieces: a field replaced by the text, or kept with Enter.
void replaceWith(platform::ScriptedHost& host, const std::string& text) {
  host.key("\x19");  // Ctrl+Y blanks the field first
  host.keys(text);
  host.key("\r");
}
void keep(platform::ScriptedHost& host, int fields = 1) {
  for (int i = 0; i < fields; ++i) host.key("\r");
}

class FormTest : public ::testing::Test {
 protected:
  FormTest() {
    std::string pattern = "/tmp/quill-form-XXXXXX";
    base_ = fs::canonical(::mkdtemp(pattern.data())).string();
    fs::create_directory(quill());
    files_ = std::make_unique<platform::HostFiles>(platform::DriveTable({{'C', base_}}), quill());
    freshHost();
  }
  ~FormTest() override {
    host_.reset();
    files_.reset();
    fs::remove_all(base_);
  }

  std::string quill() const { return base_ + "/QUILL"; }
  platform::ScriptedHost& host() { return *host_; }
  // A new console and script; the program may not wait past the script.
  platform::ScriptedHost& freshHost() {
    host_ = std::make_unique<platform::ScriptedHost>(files_.get());
    host_->setIdleAllowance(0);
    return *host_;
  }
  void put(const std::string& name, const std::string& bytes) const {
    std::ofstream(quill() + "/" + name, std::ios::binary) << bytes;
  }
  std::string contents(const std::string& name) const {
    std::ifstream in(quill() + "/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  std::vector<std::string> quillFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(quill()))
      names.push_back(entry.path().filename().string());
    return names;
  }
  // Runs the form on the working copy; the whole script must be used.
  void runForm(bool pageLinksAllowed = true) {
    editMenuParameters(host(), page_, pageLinksAllowed);
    EXPECT_TRUE(host().scriptDone()) << "the form ended before the script did";
  }

  std::string base_;
  std::unique_ptr<platform::HostFiles> files_;
  std::unique_ptr<platform::ScriptedHost> host_;
  store::PageState page_;
};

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
  const std::vector<std::string> slots = {std::string(101, '\0'), std::string(101, '\xff'),
                                          std::string(101, ' '), std::string(101, '.'),
                                          std::string(101, '\xb0')};
  for (const auto& bytes : slots) {
    SCOPED_TRACE("slot of " + shown(bytes.substr(0, 3)));
    freshHost();
    page_.working = store::OptionRecord::fromBytes(bytes);
    keep(host());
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
    keep(host(), 6);
    runForm();
    EXPECT_EQ(page_.working.programTitle, padded(c.stored, 26));
    EXPECT_EQ(page_.working.driveSpec, "C");
  }
}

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
  for (int field = 0; field < 6; ++field) {
    host().keys("\x19XYZ");
    host().key("\x1b");
  }
  runForm();
  store::OptionRecord expected = programEntry();
  expected.pathSpec = blanks(32);  // offered blank, so Esc gives blank back
  EXPECT_EQ(page_.working, expected);
}

TEST_F(FormTest, StarClearsTheOtherFiveFields) {
  for (const std::string before : {"", "K"}) {
    SCOPED_TRACE(before.empty() ? "star at once" : "star after a refused K");
    freshHost();
    page_.working = programEntry();
    page_.pageExtension = "DAT";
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
    EXPECT_EQ(page_.pageExtension, "DAT");
  }
}

TEST_F(FormTest, PageLinkCreatesItsSubPageOnceAndThenFindsIt) {
  struct Pass {
    std::string drive, message;
  } passes[] = {{"P", "PAGE 007 now open!"}, {"p", "PAGE 007  EXISTS! "}};
  for (const auto& pass : passes) {
    SCOPED_TRACE("drive " + pass.drive);
    freshHost();
    page_.working = programEntry();
    page_.linkPosition = 7;
    page_.pageExtension = "DAT";
    replaceWith(host(), "^Games");
    replaceWith(host(), pass.drive);
    runForm();
    ASSERT_TRUE(fs::exists(quill() + "/QUILL.007"));
    EXPECT_EQ(fs::file_size(quill() + "/QUILL.007"), 0u);
    EXPECT_EQ(host().rowText(8, 42, 59), pass.message);
    const store::OptionRecord& r = page_.working;
    EXPECT_EQ(r.programTitle, padded("^Games", 26));
    EXPECT_EQ(r.driveSpec, pass.drive);
    EXPECT_EQ(r.pathSpec, blanks(32));
    EXPECT_EQ(r.runName, blanks(32));
    EXPECT_EQ(r.optionFlag, " ");
    EXPECT_EQ(r.pauseFlag, " ");
    EXPECT_EQ(page_.pageExtension, "DAT");
    EXPECT_EQ(host().rowText(13, 14, 57), "Press Q or q to EXIT without saving options.");
  }
}

TEST_F(FormTest, PageLinkLeavesAnExistingSubPageAndTheExtensionAlone) {
  const std::string subPage = programEntry().toBytes() + programEntry().toBytes();
  put("QUILL.012", subPage);
  page_.working = programEntry();
  page_.linkPosition = 12;
  page_.pageExtension = "XYZ";
  keep(host());
  replaceWith(host(), "P");
  runForm();
  EXPECT_EQ(host().rowText(8, 42, 59), "PAGE 012  EXISTS! ");
  EXPECT_EQ(contents("QUILL.012"), subPage);
  EXPECT_EQ(page_.pageExtension, "XYZ");
  EXPECT_FALSE(fs::exists(quill() + "/QUILL.XYZ"));
}

TEST_F(FormTest, PageLinkIsRefusedInsideASubPageAgainAndAgain) {
  page_.working = programEntry();
  page_.linkPosition = 2;
  page_.pageExtension = "004";
  keep(host());
  replaceWith(host(), "P");
  keep(host());  // the refused P is offered again
  replaceWith(host(), "p");
  replaceWith(host(), "P");
  replaceWith(host(), "d");
  keep(host(), 4);
  runForm(false);
  EXPECT_EQ(page_.working.driveSpec, "d");
  EXPECT_EQ(page_.working.pathSpec, padded("TOOLS", 32)) << "a program entry keeps its path";
  EXPECT_EQ(page_.pageExtension, "004");
  EXPECT_TRUE(quillFiles().empty()) << "no sub-page file is made from a sub-page";
  EXPECT_TRUE(host().sounds.empty()) << "a refused drive makes no sound";
}

TEST_F(FormTest, LettersOutsideTheListAndPunctuationAreRefused) {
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
  EXPECT_TRUE(quillFiles().empty());
}

TEST_F(FormTest, BasicGeometryOfTheForm) {
  page_.working = programEntry();
  keep(host(), 6);
  runForm();
  const auto framed = [](std::vector<std::pair<int, std::string>> texts) {
    std::string row = "\xba" + blanks(59) + "\xba";
    for (const auto& [column, text] : texts)
      row.replace(static_cast<size_t>(column - 10), text.size(), text);
    return row;
  };
  const std::string line(59, '\xcd');
  const std::string title = "] Menu Parameters [";
  const std::vector<std::string> expected = {
      "\xc9\xcd\xcd" + title + std::string(38, '\xcd') + "\xbb",
      framed({}),
      framed({{12, "Program Title    : "}, {32, padded("^Editor", 26)}}),
      framed({{12, "Drive Spec       : "}, {32, "C"}}),
      framed({{12, "Path Spec        : "}, {32, padded("TOOLS", 32)}}),
      framed({{12, "Program Run Name : "}, {32, padded("ED.EXE", 32)}}),
      framed({{12, "Program Option   : "}, {32, "Y"}}),
      framed({{12, "Pause Option     : "}, {32, "y"}}),
      framed({}),
      "\xcc" + line + "\xb9",
      framed({{14, "Press Q or q to EXIT without saving options."}}),
      framed({{14, "Press Y or y to continue EDITING options."}}),
      framed({{14, "Press S or s key to SAVE options."}}),
      "\xc8" + line + "\xbc",
  };
  for (int row = 3; row <= 16; ++row)
    EXPECT_EQ(host().rowText(row, 10, 70), expected[static_cast<size_t>(row - 3)]) << "row " << row;
  EXPECT_EQ(host().rowText(17, 10, 70), blanks(61)) << "nothing below the window";

  // W window 0 on 2, V an edited value 1 on 2, S shadow, . the screen behind.
  const screen_test::Legend legend{{0x20, 'W'}, {0x21, 'V'}, {0x08, 'S'}, {0x07, '.'}};
  std::vector<std::string> attrs;
  const auto windowRow = [](int valueWidth, char shadow) {
    std::string row = std::string(1, shadow) + std::string(61, 'W') + ".";
    row.replace(23, static_cast<size_t>(valueWidth), static_cast<size_t>(valueWidth), 'V');
    return row;
  };
  attrs.push_back(std::string(63, '.'));                          // row 2
  attrs.push_back("." + std::string(61, 'W') + ".");              // row 3: no shade at column 9
  attrs.push_back(windowRow(0, 'S'));                             // row 4
  for (int width : {26, 1, 32, 32, 1, 1}) attrs.push_back(windowRow(width, 'S'));
  for (int row = 11; row <= 16; ++row) attrs.push_back(windowRow(0, 'S'));
  attrs.push_back("S" + std::string(60, 'S') + "..");              // row 17
  attrs.push_back(std::string(63, '.'));                          // row 18
  std::string plane;
  for (const auto& row : attrs) plane += row + '\n';
  EXPECT_EQ(attrPlane(host().video(), 2, 9, 18, 71, legend), plane);

  for (int row = 22; row <= 24; ++row) {
    EXPECT_EQ(host().rowText(row, 2, 79), std::string(78, '\xb2')) << "status row " << row;
    EXPECT_EQ(host().video().attrAt(row, 2), 0x07);
    EXPECT_EQ(host().video().attrAt(row, 79), 0x07);
  }
  EXPECT_EQ(page_.pageExtension, "DAT");
}

TEST_F(FormTest, FieldsAreEditedInBlackOnWhite) {
  // The title field while it is being edited, seen at the first pause.
  auto host = std::make_unique<screen_test::WatchedHost>();
  std::string seen;
  host->onWait = [&] {
    if (seen.empty())
      for (int column = 32; column <= 57; ++column)
        seen += host->video().attrAt(5, column) == 0x70 ? 'E' : '?';
  };
  host->idle(1);
  keep(*host, 6);
  host->setIdleAllowance(0);
  page_.working = programEntry();
  editMenuParameters(*host, page_, true);
  EXPECT_EQ(seen, std::string(26, 'E'));
}

TEST_F(FormTest, OpenSubPageFileMakesAnEmptyPageAndReports) {
  put("QUILL.DAT", programEntry().toBytes());
  page_.pageExtension = "DAT";
  store::openPage(*files_, page_);
  const platform::FileHandle mainPage = page_.openPage;
  page_.working = programEntry();
  page_.currentRecordNumber = 1;

  page_.pageExtension = "003";
  store::openSubPageFile(host(), page_, "DAT");
  ASSERT_TRUE(fs::exists(quill() + "/QUILL.003"));
  EXPECT_EQ(fs::file_size(quill() + "/QUILL.003"), 0u);
  EXPECT_EQ(host().rowText(8, 42, 59), "PAGE 003 now open!");
  EXPECT_EQ(host().rowText(7, 40, 61), "\xc9" + std::string(20, '\xcd') + "\xbb");
  EXPECT_EQ(host().rowText(9, 40, 61), "\xc8" + std::string(20, '\xcd') + "\xbc");
  EXPECT_EQ(host().video().attrAt(8, 42), 0x67);
  EXPECT_EQ(host().video().attrAt(7, 40), 0x67);
  EXPECT_EQ(host().video().attrAt(8, 39), 0x08) << "shadow column";
  EXPECT_EQ(host().video().attrAt(10, 60), 0x08) << "shadow row";
  EXPECT_EQ(page_.pageExtension, "DAT");
  EXPECT_EQ(page_.openPage, mainPage) << "the open page stays open";
  EXPECT_EQ(files_->length(page_.openPage), 101u);
  EXPECT_EQ(page_.working, programEntry());
  EXPECT_EQ(page_.currentRecordNumber, 1);

  // A second time the file is found and left as it is.
  put("QUILL.003", "kept");
  freshHost();
  page_.pageExtension = "003";
  store::openSubPageFile(host(), page_, "DAT");
  EXPECT_EQ(host().rowText(8, 42, 59), "PAGE 003  EXISTS! ");
  EXPECT_EQ(contents("QUILL.003"), "kept");
  EXPECT_EQ(page_.pageExtension, "DAT");
  store::closePage(*files_, page_);
}

}  // namespace
}  // namespace editor
