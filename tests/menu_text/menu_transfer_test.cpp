// Export and import on a temporary drive: a drive with every kind of entry
// goes out as text and comes back byte for byte, only the pages a text
// names are replaced (the old ones kept as .bak), other files stay, and a
// page too large to be a menu is refused.
#include "menu_text/menu_transfer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/program_end.h"
#include "store/scramble.h"
#include "support/records.h"
#include "support/temp_drive.h"

namespace menu_text {
namespace {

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

class MenuTransferTest : public ::testing::Test {
 protected:
  test_support::TempDrive drive_;
};

TEST_F(MenuTransferTest, ExportThenImportGivesBackEveryPageByteForByte) {
  const FileMap before = everyKindOfEntry();
  drive_.putAll(before);
  const std::string text = exportMenus(drive_.files());
  // The pages are spoiled, then the text puts them back.
  drive_.put("QUILL.DAT", "spoiled");
  drive_.put("QUILL.003", "");
  const ParsedMenus parsed = parseMenusText(text);
  ASSERT_TRUE(parsed.errors.empty()) << parsed.errors.front().what << "\n" << text;
  const ImportReport report = writePages(drive_.files(), parsed.pages);

  FileMap expected = before;
  expected["QUILL.DAT.bak"] = "spoiled";
  expected["QUILL.003.bak"] = "";
  expected["QUILL.012.bak"] = before.at("QUILL.012");
  EXPECT_EQ(drive_.snapshot(), expected);
  EXPECT_EQ(report.replaced, (std::vector<std::string>{"QUILL.DAT", "QUILL.003", "QUILL.012"}));
  EXPECT_TRUE(report.created.empty());
  EXPECT_EQ(exportMenus(drive_.files()), text) << "a second export is the same text";
}

TEST_F(MenuTransferTest, OnlyThePagesTheTextNamesAreWrittenAndANewPageHasNoBackup) {
  drive_.putAll(everyKindOfEntry());
  const FileMap before = drive_.snapshot();
  const std::string page5 = pageOf({programRecord("^Fresh")});
  const ImportReport report = writePages(drive_.files(), {{"005", page5}, {"003", ""}});
  FileMap expected = before;
  expected["QUILL.005"] = page5;
  expected["QUILL.003"] = "";
  expected["QUILL.003.bak"] = before.at("QUILL.003");
  EXPECT_EQ(drive_.snapshot(), expected);
  EXPECT_EQ(report.created, std::vector<std::string>{"QUILL.005"});
  EXPECT_EQ(report.replaced, std::vector<std::string>{"QUILL.003"});
}

TEST_F(MenuTransferTest, ExportListsTheMainPageFirstAndOnlyPagesThatExist) {
  drive_.put("QUILL.009", pageOf({programRecord("^Nine")}));
  drive_.put("QUILL.DAT", "");
  const std::vector<PageBytes> pages = readPages(drive_.files());
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].extension, "DAT");
  EXPECT_EQ(pages[1].extension, "009");
  EXPECT_NE(exportMenus(drive_.files()).find("# The menus of drive C: as text"), std::string::npos);
}

TEST_F(MenuTransferTest, APageTooLargeToBeAMenuIsRefusedByName) {
  drive_.put("QUILL.DAT", pageOf({programRecord("^One")}));
  std::filesystem::resize_file(drive_.path("QUILL.DAT"), 2 * 1024 * 1024);  // sparse
  try {
    exportMenus(drive_.files());
    FAIL() << "exported";
  } catch (const platform::ProgramEnd& end) {
    EXPECT_EQ(end.message, "QUILL.DAT: Larger than 1048576 bytes: not a page");
  }
}

TEST_F(MenuTransferTest, ExportWithoutTheQuillFolderIsAMissingPath) {
  std::filesystem::remove_all(drive_.quill());
  EXPECT_THROW(exportMenus(drive_.files()), platform::ProgramEnd);
}

}  // namespace
}  // namespace menu_text
