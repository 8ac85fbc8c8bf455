// The import's putting in place on a temporary drive: an export imported
// back gives every page byte for byte, only the pages a text names are
// replaced (the old ones kept as .bak, a new page without one), other
// files stay, a replaced page keeps its permissions, and a target that
// cannot take its page refuses the whole import before anything is
// written. The intent's text reads back strictly.
#include "maintenance/page_import.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "maintenance/change_lock.h"
#include "menu_text/menu_transfer.h"
#include "platform/file_failure.h"
#include "store/scramble.h"
#include "support/records.h"
#include "support/temp_drive.h"

namespace maintenance {
namespace {

namespace fs = std::filesystem;
using menu_text::ImportReport;
using menu_text::PageBytes;
using test_support::blanks;
using test_support::clearedRecord;
using test_support::FileMap;
using test_support::linkRecord;
using test_support::pageOf;
using test_support::programRecord;

// A drive with every kind of entry: programs (basic and secured passwords,
// the basic edition's NUL password), page links with and without a sub-page
// file, cleared slots, a sub-page no link opens, a short last record, the
// help and batch files beside them.
FileMap everyKindOfEntry() {
  const std::string secured = store::scrambleText("pw      ");
  const std::string main = pageOf({
      programRecord("^Editor"),
      programRecord("^Guarded", "D", secured),
      linkRecord("^Tools", store::scrambleText(blanks(8))),
      clearedRecord(),
      linkRecord("^Empty link", blanks(8), "p"),
      programRecord("^New in basic", "c", std::string(8, '\0')),
  });
  return {
      {"QUILL.DAT", main},
      {"QUILL.003", pageOf({programRecord("^Inner"), clearedRecord()}) + "^Cut sho"},
      {"QUILL.012", pageOf({programRecord("^Orphan \x81\x01")})},
      {"QUILL.HLP", "help text\r\n"},
      {"QUILL.BAT", "ECHO OFF\r\nCD\\\r\n"},
  };
}

class PageImportTest : public ::testing::Test {
 protected:
  ImportReport writePages(const std::vector<PageBytes>& pages) {
    const ChangeLock lock(drive_.files());
    EXPECT_TRUE(lock.held());
    return importPages(drive_.files(), pages);
  }
  static unsigned modeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
  }

  test_support::TempDrive drive_;
};

TEST_F(PageImportTest, ExportThenImportGivesBackEveryPageByteForByte) {
  const FileMap before = everyKindOfEntry();
  drive_.putAll(before);
  const std::string text = menu_text::exportMenus(drive_.files());
  // The pages are spoiled, then the text puts them back.
  drive_.put("QUILL.DAT", "spoiled");
  drive_.put("QUILL.003", "");
  const menu_text::ParsedMenus parsed = menu_text::parseMenusText(text);
  ASSERT_TRUE(parsed.errors.empty()) << parsed.errors.front().what << "\n" << text;
  const ImportReport report = writePages(parsed.pages);

  FileMap expected = before;
  expected["QUILL.DAT.bak"] = "spoiled";
  expected["QUILL.003.bak"] = "";
  expected["QUILL.012.bak"] = before.at("QUILL.012");
  EXPECT_EQ(drive_.snapshot(), expected);
  EXPECT_EQ(report.replaced, (std::vector<std::string>{"QUILL.DAT", "QUILL.003", "QUILL.012"}));
  EXPECT_TRUE(report.created.empty());
  EXPECT_EQ(menu_text::exportMenus(drive_.files()), text) << "a second export is the same text";
}

TEST_F(PageImportTest, OnlyThePagesTheTextNamesAreWrittenAndANewPageHasNoBackup) {
  drive_.putAll(everyKindOfEntry());
  const FileMap before = drive_.snapshot();
  const std::string page5 = pageOf({programRecord("^Fresh")});
  const ImportReport report = writePages({{"005", page5}, {"003", ""}});
  FileMap expected = before;
  expected["QUILL.005"] = page5;
  expected["QUILL.003"] = "";
  expected["QUILL.003.bak"] = before.at("QUILL.003");
  EXPECT_EQ(drive_.snapshot(), expected);
  EXPECT_EQ(report.created, std::vector<std::string>{"QUILL.005"});
  EXPECT_EQ(report.replaced, std::vector<std::string>{"QUILL.003"});
}

// Page files the form never wrote come back as stored: flags such as N and
// a blank or a letter other than Y, passwords of any bytes, drives in
// either case; nothing is refused.
TEST_F(PageImportTest, FlagsAndPasswordsAsStoredImportBackByteForByte) {
  const std::string odd = pageOf({
      {"^Old tool", "c", "OLD", "OLD.EXE", "N", "n", std::string("\x00\xFF\x01" "abc  ", 8)},
      {"^Games", "p", "", "", "X", "N", "\xB0\xB7\x60\x60\x60\x60\x60\x60"},
      {"^Viewer", "J", "VIEW", "V.EXE", "y", "Y", std::string(8, '\0')},
  });
  const FileMap before = {{"QUILL.DAT", odd},
                          {"QUILL.002", pageOf({{"^In", "a", "", "IN", "N", "N", blanks(8)}})}};
  drive_.putAll(before);
  const std::string text = menu_text::exportMenus(drive_.files());
  drive_.put("QUILL.DAT", "spoiled");
  drive_.put("QUILL.002", "spoiled too");
  const menu_text::ParsedMenus parsed = menu_text::parseMenusText(text);
  ASSERT_TRUE(parsed.errors.empty()) << parsed.errors.front().what;
  ASSERT_TRUE(parsed.refused.empty()) << parsed.refused.front().what;
  writePages(parsed.pages);
  EXPECT_EQ(drive_.contents("QUILL.DAT"), odd);
  EXPECT_EQ(drive_.contents("QUILL.002"), before.at("QUILL.002"));
}

// The new page is put in place by a rename, yet it has the old page's
// permissions, and the backup the old file's own.
TEST_F(PageImportTest, AReplacedPageKeepsItsPermissions) {
  drive_.putAll({{"QUILL.DAT", "old main"}, {"QUILL.002", "old two"}});
  fs::permissions(drive_.path("QUILL.DAT"), static_cast<fs::perms>(0640));
  fs::permissions(drive_.path("QUILL.002"), static_cast<fs::perms>(0664));
  writePages({{"DAT", "new main"}, {"002", "new two"}});
  EXPECT_EQ(modeOf(drive_.path("QUILL.DAT")), 0640u);
  EXPECT_EQ(modeOf(drive_.path("QUILL.002")), 0664u);
  EXPECT_EQ(modeOf(drive_.path("QUILL.DAT.bak")), 0640u);
  EXPECT_EQ(drive_.contents("QUILL.DAT"), "new main");
}

// A target that cannot take its page, at each position of the import:
// a folder where the page or its backup stands, or a page that is
// read-only (even for the superuser). Nothing is written, the backups
// stay, and the failure names the target's host path.
TEST_F(PageImportTest, ATargetThatCannotTakeItsPageRefusesTheWholeImportFirst) {
  const std::vector<PageBytes> pages = {
      {"DAT", "new main"}, {"002", "new two"}, {"004", "new four"}};
  struct Blocker {
    const char* what;
    void (*block)(const test_support::TempDrive& drive, const std::string& name);
    const char* failure;
    const char* suffix;  // of the file the failure names
  };
  const Blocker blockers[] = {
      {"a folder in the page's place",
       [](const test_support::TempDrive& d, const std::string& name) {
         fs::remove(d.path(name));
         fs::create_directory(d.path(name));
       },
       "File not found", ""},
      {"a folder in the backup's place",
       [](const test_support::TempDrive& d, const std::string& name) {
         fs::remove(d.path(name + ".bak"));
         fs::create_directory(d.path(name + ".bak"));
       },
       "File not found", ".bak"},
      {"a read-only page",
       [](const test_support::TempDrive& d, const std::string& name) {
         fs::permissions(d.path(name), static_cast<fs::perms>(0444));
       },
       "Permission denied", ""},
  };
  for (const Blocker& blocker : blockers) {
    for (const PageBytes& blocked : pages) {
      SCOPED_TRACE(std::string(blocker.what) + " at QUILL." + blocked.extension);
      test_support::TempDrive drive("refused");
      drive.putAll({{"QUILL.DAT", "old main"},
                    {"QUILL.002", "old two"},
                    {"QUILL.004", "old four"},
                    {"QUILL.002.bak", "older two"}});
      const std::string name = "QUILL." + blocked.extension;
      blocker.block(drive, name);
      const FileMap before = drive.snapshot();
      try {
        const ChangeLock lock(drive.files());
        importPages(drive.files(), pages);
        ADD_FAILURE() << "imported";
      } catch (const platform::FileFailure& failure) {
        EXPECT_EQ(failure.name, blocker.failure);
        EXPECT_EQ(failure.hostPath, drive.path(name + blocker.suffix));
      }
      EXPECT_EQ(drive.snapshot(), before);
    }
  }
}

// What a killed import leaves, found by whoever takes the change lock
// next: with its intent it is carried out (the old pages become the
// backups), without one its staged copies go and the pages stay.
TEST_F(PageImportTest, TakingTheLockFinishesAnImportAKilledRunLeft) {
  const FileMap staged = {{"QUILL.DAT", "old main"},     {"QUILL.DAT.new", "new main"},
                          {"QUILL.002.old", "old two"},  {"QUILL.002", "new two"},
                          {"QUILL.002.bak", "older two"}, {"QUILL.005.new", "new five"}};
  drive_.putAll(staged);
  drive_.put("QUILL.JNL", importIntentText({"DAT", "002", "005"}));
  {
    const ChangeLock lock(drive_.files());
  }
  EXPECT_EQ(drive_.snapshot(), (FileMap{{"QUILL.DAT", "new main"},
                                        {"QUILL.DAT.bak", "old main"},
                                        {"QUILL.002", "new two"},
                                        {"QUILL.002.bak", "old two"},
                                        {"QUILL.005", "new five"}}));

  test_support::TempDrive killedEarly("early");
  killedEarly.putAll({{"QUILL.DAT", "old main"}, {"QUILL.DAT.new", "new main"},
                      {"QUILL.002.bak", "older two"}});
  {
    const ChangeLock lock(killedEarly.files());
  }
  EXPECT_EQ(killedEarly.snapshot(),
            (FileMap{{"QUILL.DAT", "old main"}, {"QUILL.002.bak", "older two"}}));
}

TEST(ImportIntent, ItsTextReadsBackAndNothingElseDoes) {
  const std::vector<std::string> extensions = {"DAT", "003", "015"};
  const std::string text = importIntentText(extensions);
  EXPECT_EQ(text, "QUILL import intent\npages DAT 003 015\nend\n");
  EXPECT_EQ(parseImportIntent(text), extensions);
  EXPECT_TRUE(isImportIntent(text));
  EXPECT_FALSE(isImportIntent("QUILL move intent\n"));
  for (const std::string wrong : {
           "QUILL import intent\npages DAT 003 015\n",      // cut short
           "QUILL import intent\npages DAT 016\nend\n",     // no such page
           "QUILL import intent\npages DAT DAT\nend\n",     // a page twice
           "QUILL import intent\npages DAT003\nend\n",      // run together
           "QUILL import intent\npage DAT\nend\n",          // the wrong key
           "QUILL import intent\npages DAT\nend\nmore\n",   // more after the end
       }) {
    EXPECT_TRUE(parseImportIntent(wrong).empty()) << wrong;
  }
}

}  // namespace
}  // namespace maintenance
