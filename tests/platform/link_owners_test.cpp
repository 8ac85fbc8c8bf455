// Tests of the rule for what the menu writes: never through a symbolic link
// that its user does not own. Every kind of write through another user's
// link (a whole-file replacement, a record write, a new file, the lock
// files, the permissions of a staged page, a rename or removal in a folder
// that is such a link) is refused with "Permission denied" naming the link
// and leaves its target byte for byte as it was; reading through the link
// works as before; the user's own links are written through. A link put
// on a way already resolved is refused by the open itself.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "platform/file_failure.h"
#include "platform/files/drive_files.h"
#include "platform/files/host_files.h"
#include "platform/files/temporary_files.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kOtherUser = 65534;  // nobody
constexpr const char* kSecret = "the victim's own file\n";

// The failure an action ends with, as "name (path)"; "no failure" when none.
std::string failureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const FileFailure& failure) {
    return failure.name + " (" + failure.hostPath + ")";
  }
  return "no failure";
}

mode_t modeOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Drive C: is tree/c, its \QUILL the menu's folder; tree/c/home holds the
// files of the user running the menu that another user's links point at.
class LinkOwnersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can make a link that another user owns";
    secret_ = tree_.file("c/home/secret", kSecret);
    fs::permissions(secret_, fs::perms(0640));
  }
  // A link at tree/relative to target, owned by owner.
  std::string link(const std::string& relative, const std::string& target,
                   uid_t owner = kOtherUser) const {
    const std::string path = tree_.at(relative);
    fs::create_symlink(target, path);
    EXPECT_EQ(::lchown(path.c_str(), owner, owner), 0);
    return path;
  }
  void expectSecretUntouched() const {
    EXPECT_EQ(tree_.read("c/home/secret"), kSecret);
    EXPECT_EQ(modeOf(secret_), 0640u);
  }

  test_support::TempDir tree_{"links"};
  const std::string quill_ = tree_.dir("c/QUILL");
  std::string secret_;
  HostFiles files_{DriveTable({{'C', tree_.at("c")}}), quill_};
};

TEST_F(LinkOwnersTest, EveryWriteThroughAnotherUsersLinkIsRefusedAndChangesNothing) {
  tree_.file("c/QUILL/QUILL.DAT", std::string(101, 'r'));
  const struct Case {
    const char* name;  // of the link in \QUILL
    std::function<void(HostFiles&)> write;
  } cases[] = {
      {"QUILL.BAT", [](HostFiles& f) { f.replaceWhole("\\QUILL\\QUILL.BAT", "ECHO OFF\r\n"); }},
      {"QUILL.JNL", [](HostFiles& f) { f.replaceWhole("\\QUILL\\QUILL.JNL", "intent"); }},
      {"QUILL.001",
       [](HostFiles& f) {
         const FileHandle page = f.open("\\QUILL\\QUILL.001");
         EXPECT_EQ(f.read(page, 0, 5), "the v") << "read through the link as before";
         f.write(page, 0, std::string(101, 'x'));
       }},
      {"QUILL.002", [](HostFiles& f) { f.reserve(f.open("\\QUILL\\QUILL.002"), 0, 101); }},
      {"QUILL.003", [](HostFiles& f) { f.create("\\QUILL\\QUILL.003"); }},
      {"QLR.LCK", [](HostFiles& f) { f.tryLaunchLock(); }},
      {"QUILL.DAT.new",
       [](HostFiles& f) { f.copyPermissions("\\QUILL\\QUILL.DAT", "\\QUILL\\QUILL.DAT.new"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = link(std::string("c/QUILL/") + c.name, secret_);
    HostFiles files(DriveTable({{'C', tree_.at("c")}}), quill_);
    EXPECT_EQ(failureOf([&] { c.write(files); }), "Permission denied (" + path + ")");
    expectSecretUntouched();
    fs::remove(path);
  }
}

// A lock file reached through another user's link is held, as far as the
// menu can tell, as another user's lock file is: it is neither taken nor
// removed, nor is its target.
TEST_F(LinkOwnersTest, AChangeLockThroughAnotherUsersLinkCountsAsHeld) {
  link("c/QUILL/QUILL.LCK", secret_);
  EXPECT_EQ(files_.tryLock("\\QUILL\\QUILL.LCK"), 0);
  EXPECT_FALSE(files_.mayReplace("\\QUILL\\QUILL.LCK"));
  expectSecretUntouched();
  EXPECT_TRUE(fs::is_symlink(tree_.at("c/QUILL/QUILL.LCK")));
}

// \QUILL itself another user's link to a folder of the user's: nothing in
// it is written, renamed, removed or made, and it is read as before.
TEST_F(LinkOwnersTest, AFolderThatIsAnotherUsersLinkIsWrittenInByNothing) {
  fs::remove(quill_);
  tree_.file("c/home/QUILL/QUILL.DAT", kSecret);
  std::string stale;
  ::close(createTemporary(tree_.at("c/home/QUILL"), "QUILL.BAT", stale));
  const std::string folder = link("c/QUILL", tree_.at("c/home/QUILL"));
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"replace", [&] { files_.replaceWhole("\\QUILL\\QUILL.BAT", "ECHO OFF\r\n"); }},
      {"record", [&] { files_.write(files_.open("\\QUILL\\QUILL.DAT"), 0, "x"); }},
      {"create", [&] { files_.create("\\QUILL\\QUILL.001"); }},
      {"rename", [&] { files_.rename("\\QUILL\\QUILL.DAT", "\\QUILL\\QUILL.TMP"); }},
      {"remove", [&] { files_.remove("\\QUILL\\QUILL.DAT"); }},
      {"folder", [&] { files_.makeDirectory("\\QUILL\\SUB"); }},
  };
  for (const auto& [what, action] : cases) {
    SCOPED_TRACE(what);
    EXPECT_EQ(failureOf(action), "Permission denied (" + folder + ")");
  }
  files_.removeLeftovers("\\QUILL");
  const std::set<std::string> before = {"QUILL.DAT", fs::path(stale).filename().string()};
  EXPECT_EQ(test_support::namesIn(tree_.at("c/home/QUILL")), before);
  EXPECT_EQ(tree_.read("c/home/QUILL/QUILL.DAT"), kSecret);
  const FileHandle page = files_.openRead("\\QUILL\\QUILL.DAT");
  EXPECT_EQ(files_.read(page, 0, 100), kSecret) << "read through the link as before";
}

// The user's own link is written through, even when it leads to another
// user's link: then that one refuses. The owner of the folder the link is
// in makes no difference.
TEST_F(LinkOwnersTest, OnlyLinksTheUserOwnsAreWrittenThroughAllTheWay) {
  tree_.file("c/home/mine.bat", "old");
  link("c/QUILL/QUILL.BAT", tree_.at("c/home/mine.bat"), 0);
  files_.replaceWhole("\\QUILL\\QUILL.BAT", "ECHO OFF\r\n");
  EXPECT_EQ(tree_.read("c/home/mine.bat"), "ECHO OFF\r\n");

  const std::string theirs = link("c/home/theirs.dat", secret_);
  link("c/QUILL/QUILL.DAT", "../home/theirs.dat", 0);
  EXPECT_EQ(failureOf([&] { files_.replaceWhole("\\QUILL\\QUILL.DAT", "x"); }),
            "Permission denied (" + theirs + ")");
  ASSERT_EQ(::chown(quill_.c_str(), kOtherUser, kOtherUser), 0);
  EXPECT_EQ(failureOf([&] { files_.replaceWhole("\\QUILL\\QUILL.BAT", "again"); }), "no failure");
  const std::string foldersOwn = link("c/QUILL/QUILL.001", secret_);
  EXPECT_EQ(failureOf([&] { files_.replaceWhole("\\QUILL\\QUILL.001", "x"); }),
            "Permission denied (" + foldersOwn + ")")
      << "the folder's owner made the link: still not the user's";
  expectSecretUntouched();
}

// Between the walk that checks each link and the open, a writer of a folder
// on the way may put a link there: the open goes through no link at all.
TEST(OpenThroughNoLink, ALinkOnTheWayOrAtTheEndIsRefused) {
  if (::syscall(SYS_openat2, AT_FDCWD, "/", nullptr, 0) < 0 && errno == ENOSYS)
    GTEST_SKIP() << "this kernel cannot open a path through no link in one step";
  test_support::TempDir tree{"nolink"};
  tree.file("real/file", "bytes");
  fs::create_directory_symlink(tree.at("real"), tree.at("folder"));
  fs::create_symlink(tree.at("real/file"), tree.at("real/link"));
  const struct {
    std::string path;
    int error;  // 0: opens
  } cases[] = {
      {tree.at("real/file"), 0},
      {tree.at("folder/file"), EACCES},
      {tree.at("real/link"), EACCES},
      {tree.at("folder/new"), EACCES},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const int fd = openThroughNoLink(c.path, O_RDWR | O_CREAT);
    EXPECT_EQ(fd >= 0 ? 0 : errno, c.error);
    if (fd >= 0) ::close(fd);
  }
  EXPECT_FALSE(fs::exists(tree.at("real/new")));
  EXPECT_EQ(tree.read("real/file"), "bytes");
}

// The way a write takes, as the kernel would resolve it: links followed
// (relative ones from their folder, ".." from the real folder), a missing
// last name kept, a missing folder refused.
TEST(RealPathToWrite, FollowsTheUsersLinksAsTheKernelDoes) {
  test_support::TempDir tree{"way"};
  tree.file("a/b/file");
  fs::create_directory_symlink("a/b", tree.at("ab"));
  fs::create_symlink("../b/file", tree.at("a/b/up"));
  fs::create_symlink("gone", tree.at("a/b/dangling"));
  const struct {
    std::string path;
    std::string real;  // empty: refused
  } cases[] = {
      {tree.at("ab/up"), tree.at("a/b/file")},
      {tree.at("ab/../b/file"), tree.at("a/b/file")},
      {tree.at("ab/../a/b/file"), ""},
      {tree.at("ab/dangling"), tree.at("a/b/gone")},
      {tree.at("ab/new"), tree.at("a/b/new")},
      {tree.at("missing/new"), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::string refusedAt;
    EXPECT_EQ(realPathToWrite(c.path, refusedAt), c.real);
    EXPECT_EQ(refusedAt, "");
  }
}

}  // namespace
}  // namespace platform
