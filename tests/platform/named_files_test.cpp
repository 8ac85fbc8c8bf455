// Tests of a file named on the command line written whole: the text goes
// to a temporary beside the file and is renamed over it once written, so
// a write cut short leaves the old file (or none) and no temporary, with
// the failure named as the system names it; the new file takes the old
// one's mode, or 0666 less the umask; a link is replaced where it points;
// a named pipe is written as it is.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "platform/files/named_files.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

mode_t modeOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

class NamedFilesTest : public ::testing::Test {
 protected:
  std::set<std::string> names(const std::string& folder = "") const {
    return test_support::namesIn(tree_.at(folder));
  }
  test_support::TempDir tree_{"named"};
};

TEST_F(NamedFilesTest, ANewFileTakesTheUmaskAndAnOldOneKeepsItsMode) {
  const mode_t saved = ::umask(027);
  std::string error;
  EXPECT_TRUE(writeNamedFile(tree_.at("new.txt"), "text", error)) << error;
  ::umask(saved);
  EXPECT_EQ(modeOf(tree_.at("new.txt")), 0640u);
  EXPECT_EQ(tree_.read("new.txt"), "text");

  tree_.file("old.txt", "old");
  fs::permissions(tree_.at("old.txt"), fs::perms(0604));
  EXPECT_TRUE(writeNamedFile(tree_.at("old.txt"), "newer", error)) << error;
  EXPECT_EQ(modeOf(tree_.at("old.txt")), 0604u);
  EXPECT_EQ(tree_.read("old.txt"), "newer");
  EXPECT_EQ(names(), (std::set<std::string>{"new.txt", "old.txt"}));
}

// The file the link names is replaced in its own folder; the link stays a
// link, and a dangling one gets its file made where it points.
TEST_F(NamedFilesTest, ALinkIsReplacedWhereItPoints) {
  tree_.file("elsewhere/menus.txt", "old");
  fs::create_symlink("elsewhere/menus.txt", tree_.at("link.txt"));
  fs::create_symlink(tree_.at("elsewhere/made.txt"), tree_.at("dangling.txt"));
  std::string error;
  EXPECT_TRUE(writeNamedFile(tree_.at("link.txt"), "new", error)) << error;
  EXPECT_TRUE(writeNamedFile(tree_.at("dangling.txt"), "made", error)) << error;
  EXPECT_TRUE(fs::is_symlink(tree_.at("link.txt")));
  EXPECT_EQ(tree_.read("elsewhere/menus.txt"), "new");
  EXPECT_EQ(tree_.read("elsewhere/made.txt"), "made");
  EXPECT_EQ(names("elsewhere"), (std::set<std::string>{"menus.txt", "made.txt"}));
}

// Past the file size limit the write fails: the old file is kept whole (a
// new one is never made), no temporary is left, and the failure is "Disk
// full" with the path named.
TEST_F(NamedFilesTest, AWriteCutShortLeavesTheOldFileOrNoneAndNoTemporary) {
  tree_.file("old.txt", "the old text");
  const std::string text(4096, 't');
  for (const std::string name : {"old.txt", "new.txt"}) {
    SCOPED_TRACE(name);
    const std::string path = tree_.at(name);
    const int status = test_support::underFileSizeLimit(1024, [&] {
      std::string error;
      if (writeNamedFile(path, text, error)) return 4;
      return error == path + ": Disk full" ? 0 : 3;
    });
    EXPECT_EQ(status, 0) << "3: another message, 4: the write did not fail";
  }
  EXPECT_EQ(tree_.read("old.txt"), "the old text");
  EXPECT_EQ(names(), std::set<std::string>{"old.txt"});
}

TEST_F(NamedFilesTest, AMissingFolderIsPathNotFound) {
  std::string error;
  EXPECT_FALSE(writeNamedFile(tree_.at("gone/menus.txt"), "text", error));
  EXPECT_EQ(error, tree_.at("gone") + ": Path not found");
}

// A named pipe cannot be renamed into: the text goes through it as it is.
TEST_F(NamedFilesTest, ANamedPipeIsWrittenDirectly) {
  const std::string pipe = tree_.at("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::string read;
  std::thread reader([&] { read = test_support::readFile(pipe); });
  std::string error;
  EXPECT_TRUE(writeNamedFile(pipe, "through the pipe", error)) << error;
  reader.join();
  EXPECT_EQ(read, "through the pipe");
  EXPECT_EQ(names(), std::set<std::string>{"pipe"});
}

}  // namespace
}  // namespace platform
