// Tests of first use on a drive: \QUILL is made with the help document
// copied in, an existing directory is used in whatever case it is spelled,
// a help document that is there is never replaced, a copy cut short
// leaves nothing behind, and nothing is copied through another user's link.
#include "qlr/first_use.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "qlr_test_support.h"
#include "support/file_size_limit.h"

namespace qlr {
namespace {

class FirstUseTest : public ::testing::Test {
 protected:
  FirstUseTest() : drives({{'C', tree.dir("c")}, {'D', tree.at("no-such-root")}}) {}

  TempTree tree;
  platform::DriveTable drives;
};

TEST_F(FirstUseTest, MakesQuillAndCopiesTheFirstHelpDocumentFound) {
  const std::string help = tree.file("share/QUILL.HLP", "help text\r\n\x1a");
  tree.file("other/QUILL.HLP", "the second source");
  const InstallDirectory install = prepareInstallDirectory(
      drives, 'C', {tree.at("nowhere/QUILL.HLP"), help, tree.at("other/QUILL.HLP")});
  EXPECT_EQ(install.failure, "");
  EXPECT_EQ(install.hostPath, tree.at("c/QUILL"));
  EXPECT_EQ(readFile(tree.at("c/QUILL/QUILL.HLP")), "help text\r\n\x1a");
}

TEST_F(FirstUseTest, NeverReplacesAHelpDocumentThatIsThere) {
  const std::string help = tree.file("share/QUILL.HLP", "new help");
  for (const std::string name : {"QUILL.HLP", "quill.hlp"}) {
    TempTree drive;
    drive.file("QUILL/" + name, "my own help");
    const platform::DriveTable table({{'C', drive.base()}});
    const InstallDirectory install = prepareInstallDirectory(table, 'C', {help});
    EXPECT_EQ(install.failure, "") << name;
    EXPECT_EQ(readFile(drive.at("QUILL/" + name)), "my own help") << name;
    EXPECT_EQ(std::distance(fs::directory_iterator(drive.at("QUILL")), fs::directory_iterator()), 1)
        << name << ": no second help document beside it";
  }
}

TEST_F(FirstUseTest, UsesAnInstallDirectorySpelledInLowerCase) {
  tree.dir("c/quill");
  const InstallDirectory install =
      prepareInstallDirectory(drives, 'C', {tree.file("share/QUILL.HLP", "help")});
  EXPECT_EQ(install.failure, "");
  EXPECT_EQ(install.hostPath, tree.at("c/quill"));
  EXPECT_FALSE(fs::exists(tree.at("c/QUILL")));
  EXPECT_EQ(readFile(tree.at("c/quill/QUILL.HLP")), "help");
}

TEST_F(FirstUseTest, MakesQuillEvenWithoutAHelpDocument) {
  const InstallDirectory install =
      prepareInstallDirectory(drives, 'C', {tree.at("nowhere/QUILL.HLP")});
  EXPECT_EQ(install.failure, "");
  EXPECT_TRUE(fs::is_directory(tree.at("c/QUILL")));
  EXPECT_FALSE(fs::exists(tree.at("c/QUILL/QUILL.HLP")));
}

TEST_F(FirstUseTest, ReportsWhatStandsInTheWay) {
  EXPECT_EQ(prepareInstallDirectory(drives, 'E', {}).failure,
            "drive E: has no directory: set QUILL_DRIVE_E");
  EXPECT_EQ(prepareInstallDirectory(platform::DriveTable(), 'C', {}).failure,
            "drive C: has no directory: set QUILL_DRIVE_C or HOME");
  EXPECT_EQ(prepareInstallDirectory(drives, 'D', {}).failure,
            "cannot create " + tree.at("no-such-root/QUILL") + ": Path not found");
  TempTree blocked;
  blocked.file("QUILL", "a file where the directory should be");
  const InstallDirectory install =
      prepareInstallDirectory(platform::DriveTable({{'C', blocked.base()}}), 'C', {});
  EXPECT_NE(install.failure, "");
  EXPECT_EQ(readFile(blocked.at("QUILL")), "a file where the directory should be");
}

TEST_F(FirstUseTest, AFailedCopyLeavesNoPartialHelpDocument) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  tree.dir("c/QUILL");
  ::chmod(tree.at("c/QUILL").c_str(), 0555);
  const InstallDirectory install =
      prepareInstallDirectory(drives, 'C', {tree.file("share/QUILL.HLP", "help")});
  ::chmod(tree.at("c/QUILL").c_str(), 0755);
  EXPECT_EQ(install.failure,
            "cannot write " + tree.at("c/QUILL/QUILL.HLP") + ": Permission denied");
  EXPECT_FALSE(fs::exists(tree.at("c/QUILL/QUILL.HLP")));
}

// A copy cut short (here by the file size limit, SIGXFSZ ignored as qlr
// ignores it) leaves neither a partial help document, which would then be
// kept for good, nor its temporary. Run in a child, whose limit stays its
// own.
TEST_F(FirstUseTest, ACopyCutShortLeavesNoPartialHelpDocument) {
  const std::string help = tree.file("share/QUILL.HLP", std::string(5000, 'h'));
  const int status = test_support::underFileSizeLimit(1000, [&] {
    const InstallDirectory install = prepareInstallDirectory(drives, 'C', {help});
    return install.failure.find("Disk full") != std::string::npos ? 0 : 1;
  });
  EXPECT_EQ(status, 0) << "the failure was not Disk full";
  EXPECT_EQ(std::distance(fs::directory_iterator(tree.at("c/QUILL")), fs::directory_iterator()), 0);
}

// What a killed copy leaves, a temporary nobody holds, goes at the next
// first-use check; any other file stays.
TEST_F(FirstUseTest, RemovesTheTemporaryAKilledCopyLeft) {
  tree.file("c/QUILL/.QUILL.HLP.quill-tmp-Ab12Cd", "half a help docu");
  tree.file("c/QUILL/QUILL.DAT", "page");
  const InstallDirectory install =
      prepareInstallDirectory(drives, 'C', {tree.file("share/QUILL.HLP", "help")});
  EXPECT_EQ(install.failure, "");
  EXPECT_FALSE(fs::exists(tree.at("c/QUILL/.QUILL.HLP.quill-tmp-Ab12Cd")));
  EXPECT_EQ(readFile(tree.at("c/QUILL/QUILL.DAT")), "page");
  EXPECT_EQ(readFile(tree.at("c/QUILL/QUILL.HLP")), "help");
}

// \QUILL another user's link to a folder of the user's: the help document
// is not copied there, and qlr says why.
TEST_F(FirstUseTest, CopiesNothingThroughAnotherUsersLink) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can make a link that another user owns";
  const std::string folder = tree.dir("home/QUILL");
  fs::create_symlink(folder, tree.at("c/QUILL"));
  ASSERT_EQ(::lchown(tree.at("c/QUILL").c_str(), 65534, 65534), 0);
  const InstallDirectory install =
      prepareInstallDirectory(drives, 'C', {tree.file("share/QUILL.HLP", "help")});
  EXPECT_EQ(install.failure,
            "cannot write " + tree.at("c/QUILL/QUILL.HLP") + ": Permission denied");
  EXPECT_TRUE(fs::is_empty(folder));
}

}  // namespace
}  // namespace qlr
