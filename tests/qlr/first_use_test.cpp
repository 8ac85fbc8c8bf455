// Tests of first use on a drive: \QUILL is made with the help document
// copied in, an existing directory is used in whatever case it is spelled,
// and a help document that is there is never replaced.
#include "qlr/first_use.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "qlr_test_support.h"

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

}  // namespace
}  // namespace qlr
