// Tests of where the host file services let the menu go: a name whose real
// path (links resolved, a dangling link's target included) lies outside
// every drive is "Path not found" and nothing outside is touched; a link
// inside a drive is followed by every operation alike, and a whole-file
// replacement replaces its target, keeping the link; anything but a regular
// file is "File not found" at once, a named pipe included.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/files/drive_files.h"
#include "platform/files/host_files.h"
#include "platform/file_failure.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string failureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const FileFailure& failure) {
    return failure.name;
  }
  return "no failure";
}

// Drive C: is tree/c; tree/outside lies beside it, on no drive.
class DriveFilesTest : public ::testing::Test {
 protected:
  DriveFilesTest() { tree_.file("outside/secret", "not the menu's"); }
  void link(const std::string& name, const std::string& target) {
    fs::create_symlink(target, tree_.at("c/QUILL/" + name));
  }

  test_support::TempDir tree_{"drivefiles"};
  const std::string quill_ = tree_.dir("c/QUILL");
  HostFiles files_{DriveTable({{'C', tree_.at("c")}}), tree_.at("c/QUILL")};
};

TEST_F(DriveFilesTest, ALinkOffTheDriveIsNotFoundForEveryOperation) {
  link("QUILL.002", tree_.at("outside/secret"));
  link("QUILL.BAT", tree_.at("outside/secret"));
  link("QUILL.003", tree_.at("outside/new"));  // dangling, to a place off the drive
  link("QUILL.004", "../../outside/secret");  // relative
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"open", [&] { files_.open("\\QUILL\\QUILL.002"); }},
      {"openRead", [&] { files_.openRead("QUILL.004"); }},
      {"create", [&] { files_.create("\\QUILL\\QUILL.002"); }},
      {"create through a dangling link", [&] { files_.create("\\QUILL\\QUILL.003"); }},
      {"replaceWhole", [&] { files_.replaceWhole("\\QUILL\\QUILL.BAT", "ECHO OFF\r\n"); }},
      {"replaceWhole through a dangling link", [&] { files_.replaceWhole("QUILL.003", "x"); }},
      {"lock", [&] { files_.tryLock("\\QUILL\\QUILL.002"); }},
  };
  for (const auto& [what, action] : cases) {
    SCOPED_TRACE(what);
    EXPECT_EQ(failureOf(action), "Path not found");
  }
  EXPECT_FALSE(files_.isFile("\\QUILL\\QUILL.002"));
  EXPECT_EQ(tree_.read("outside/secret"), "not the menu's");
  EXPECT_FALSE(fs::exists(tree_.at("outside/new")));
}

// A folder of the drive that is a link off it is off the drive too, and a
// loop of links leads nowhere.
TEST_F(DriveFilesTest, AFolderLinkOffTheDriveAndALoopAreNotFound) {
  fs::create_directory_symlink(tree_.at("outside"), tree_.at("c/AWAY"));
  EXPECT_EQ(failureOf([&] { files_.openRead("\\AWAY\\SECRET"); }), "Path not found");
  link("LOOP.A", tree_.at("c/QUILL/LOOP.B"));
  link("LOOP.B", tree_.at("c/QUILL/LOOP.A"));
  EXPECT_EQ(failureOf([&] { files_.open("LOOP.A"); }), "Path not found");
  EXPECT_EQ(realLocation(tree_.at("c/QUILL/LOOP.A")), "");
}

// The entries themselves are on the drive: renaming or removing a link
// moves or removes the link, never its target.
TEST_F(DriveFilesTest, RenameAndRemoveActOnTheLinkItself) {
  link("QUILL.002", tree_.at("outside/secret"));
  files_.rename("\\QUILL\\QUILL.002", "\\QUILL\\QUILL.TMP");
  EXPECT_TRUE(fs::is_symlink(tree_.at("c/QUILL/QUILL.TMP")));
  files_.remove("\\QUILL\\QUILL.TMP");
  EXPECT_FALSE(fs::exists(fs::symlink_status(tree_.at("c/QUILL/QUILL.TMP"))));
  EXPECT_EQ(tree_.read("outside/secret"), "not the menu's");
}

TEST_F(DriveFilesTest, ALinkInsideTheDriveIsFollowedAndAReplacementKeepsIt) {
  tree_.file("c/PAGES/main.dat", "old page");
  link("QUILL.DAT", "../PAGES/main.dat");
  const FileHandle page = files_.open("\\QUILL\\QUILL.DAT");
  files_.write(page, 0, "new");
  files_.close(page);
  EXPECT_EQ(tree_.read("c/PAGES/main.dat"), "new page");

  tree_.file("c/PAGES/run.bat", "old batch");
  fs::permissions(tree_.at("c/PAGES/run.bat"), fs::perms(0640));
  link("QUILL.BAT", tree_.at("c/PAGES/run.bat"));
  files_.replaceWhole("\\QUILL\\QUILL.BAT", "ECHO OFF\r\n");
  EXPECT_TRUE(fs::is_symlink(tree_.at("c/QUILL/QUILL.BAT"))) << "the link is kept";
  EXPECT_EQ(tree_.read("c/PAGES/run.bat"), "ECHO OFF\r\n");
  EXPECT_EQ(fs::status(tree_.at("c/PAGES/run.bat")).permissions(), fs::perms(0640));

  link("QUILL.005", "../PAGES/new.dat");  // dangling, inside the drive: made there
  files_.close(files_.create("\\QUILL\\QUILL.005"));
  EXPECT_TRUE(fs::is_regular_file(tree_.at("c/PAGES/new.dat")));
}

// A named pipe would hold an open up until a writer came; a folder or a
// pipe is no page, help or batch file.
TEST_F(DriveFilesTest, AnythingButARegularFileIsNotFoundAtOnce) {
  ASSERT_EQ(::mkfifo(tree_.at("c/QUILL/QUILL.HLP").c_str(), 0644), 0);
  fs::create_directory(tree_.at("c/QUILL/QUILL.001"));
  const auto started = std::chrono::steady_clock::now();
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"openRead a pipe", [&] { files_.openRead("\\QUILL\\QUILL.HLP"); }},
      {"open a pipe", [&] { files_.open("\\QUILL\\QUILL.HLP"); }},
      {"create over a pipe", [&] { files_.create("\\QUILL\\QUILL.HLP"); }},
      {"replace a pipe", [&] { files_.replaceWhole("\\QUILL\\QUILL.HLP", "x"); }},
      {"lock a pipe", [&] { files_.tryLock("\\QUILL\\QUILL.HLP"); }},
      {"open a folder", [&] { files_.open("\\QUILL\\QUILL.001"); }},
      {"create over a folder", [&] { files_.create("\\QUILL\\QUILL.001"); }},
  };
  for (const auto& [what, action] : cases) {
    SCOPED_TRACE(what);
    EXPECT_EQ(failureOf(action), "File not found");
  }
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
  EXPECT_FALSE(files_.isFile("\\QUILL\\QUILL.HLP"));
  EXPECT_FALSE(files_.isFile("\\QUILL\\QUILL.001"));
  EXPECT_TRUE(files_.findFirst("\\QUILL\\QUILL.HLP")) << "the directory search still lists it";
}

}  // namespace
}  // namespace platform
