// Export on a temporary drive: the main page first and only the pages that
// exist, and a page too large to be a menu or a missing \QUILL refused with
// the host path. (The import's tests are beside its putting in place, in
// tests/maintenance.)
#include "menu_text/menu_transfer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/file_failure.h"
#include "support/records.h"
#include "support/temp_drive.h"

namespace menu_text {
namespace {

using test_support::pageOf;
using test_support::programRecord;

class MenuTransferTest : public ::testing::Test {
 protected:
  test_support::TempDrive drive_;
};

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
  } catch (const platform::FileFailure& failure) {
    EXPECT_EQ(failure.name, "Larger than 1048576 bytes: not a page");
    EXPECT_EQ(failure.hostPath, drive_.path("QUILL.DAT"));
  }
}

TEST_F(MenuTransferTest, ExportWithoutTheQuillFolderIsAMissingPath) {
  std::filesystem::remove_all(drive_.quill());
  try {
    exportMenus(drive_.files());
    FAIL() << "exported";
  } catch (const platform::FileFailure& failure) {
    EXPECT_EQ(failure.name, "Path not found");
    EXPECT_EQ(failure.hostPath, drive_.quill());
  }
}

}  // namespace
}  // namespace menu_text
