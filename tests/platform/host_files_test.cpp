// Tests of the host file services on a real directory tree under /tmp:
// reads and writes by position, the failure names a refused operation ends
// the program with, renames that never replace, the wildcard search, the
// whole-file replacement, who may replace a file, the exclusive lock and
// the current drive.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>

#include "platform/files/host_files.h"
#include "platform/file_failure.h"
#include "platform/files/lock_files.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Most tests map drive C: to the base of tree_ and give that base as the working directory too, so
// "\X" and "X" name the same file there. gtest builds a new fixture object for each test, so no
// test sees files another one left.
class HostFilesTest : public ::testing::Test {
 protected:
  // A test may take the rights to the tree away; they come back for the removal.
  ~HostFilesTest() override {
    // This runs in the destructor body because tree_ is destroyed only after it. Only the base
    // directory gets its rights back here; a test that locks a folder further down has to unlock
    // that folder itself.
    fs::permissions(tree_.base(), fs::perms::owner_all, fs::perm_options::add);
  }

  // Lists one folder, not the folders below it, and "" stands for the tree's base. Names starting
  // with a dot are listed as well, so a leftover temporary file would show up. A set makes the
  // comparison independent of the order in which the host lists entries.
  std::set<std::string> names(const std::string& relative) const {
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(tree_.at(relative)))
      found.insert(entry.path().filename());
    return found;
  }
  // Keeps the permission bits with setuid, setgid and sticky, and masks off the file type. When
  // stat fails, the expectation records it without ending the test, and the zeroed struct gives
  // mode 0.
  static unsigned modeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
  }

  test_support::TempDir tree_{"files"};
};

// Tests compare a failure's name with this first, so that an action that threw nothing is told
// apart from one that threw the wrong failure.
constexpr const char* kNoFailure = "no failure";

// The FileFailure an action throws; named kNoFailure when it throws none.
FileFailure endOf(const std::function<void()>& action) {
  // Only FileFailure is caught. Any other exception passes on to gtest and fails the test.
  try {
    action();
  } catch (const FileFailure& failure) {
    return failure;
  }
  return FileFailure{-1, kNoFailure, ""};
}

TEST_F(HostFilesTest, WritesAndReadsByPosition) {
  HostFiles files(DriveTable({{'C', tree_.base()}}), tree_.base());
  const FileHandle h = files.create("\\QUILL.DAT");
  EXPECT_EQ(h, 1) << "handles are small numbers from 1, not descriptors";
  // The first write fills bytes 0 to 10. The second overwrites "world" at 6 to 10, and the third
  // starts right at the end and adds two bytes, giving 13. The string is built with a length
  // because a plain literal would stop at its NUL.
  files.write(h, 0, "hello world");
  files.write(h, 6, "THERE");
  files.write(h, 11, std::string("\0!", 2));
  EXPECT_EQ(files.length(h), 13u);
  EXPECT_EQ(files.read(h, 0, 13), std::string("hello THERE\0!", 13));
  // Of the 100 bytes asked for from position 6, only 13 - 6 = 7 exist. A position beyond the end,
  // such as 50, gives an empty string and no failure.
  EXPECT_EQ(files.read(h, 6, 100), std::string("THERE\0!", 7)) << "short read at the end";
  EXPECT_EQ(files.read(h, 50, 10), "");
  files.flush(h);
  files.close(h);
  files.close(h);   // closing twice is harmless
  files.close(77);  // so is an unknown handle
  EXPECT_EQ(tree_.read("QUILL.DAT"), std::string("hello THERE\0!", 13));

  // Both spellings differ from QUILL.DAT on the host, so opening depends on a search without
  // regard to case. Handle 1 was closed above and is given out again; the second open gets 2
  // because 1 is then in use.
  const FileHandle reader = files.openRead("quill.dat");
  const FileHandle writer = files.open("\\Quill.Dat");
  EXPECT_EQ(reader, 1);
  EXPECT_EQ(writer, 2);
  files.write(writer, 0, "J");
  // The write is seen through the other handle although the writer was neither flushed nor closed.
  EXPECT_EQ(files.read(reader, 0, 5), "Jello");
  EXPECT_NE(endOf([&] { files.write(reader, 0, "x"); }).name, kNoFailure) << "a read-only handle";
}

TEST_F(HostFilesTest, CreateUsesAnExistingCaseVariantAndEmptiesIt) {
  tree_.file("quill/quill.bat", "old contents");
  HostFiles files(DriveTable({{'C', tree_.base()}}), tree_.base());
  const FileHandle h = files.create("\\QUILL\\QUILL.BAT");
  // The three bytes also show that create emptied the file: had the old text stayed, the result
  // would read "new contents".
  files.write(h, 0, "new");
  files.close(h);
  EXPECT_EQ(names("quill"), std::set<std::string>{"quill.bat"});
  EXPECT_EQ(tree_.read("quill/quill.bat"), "new");

  // No variant of this name exists, so the new file takes the letters exactly as they were asked
  // for.
  files.close(files.create("\\QUILL\\NEW.TXT"));
  EXPECT_EQ(names("quill"), (std::set<std::string>{"NEW.TXT", "quill.bat"}));
}

// Each failure names what the system calls it and the host path it
// concerns: the file, or the folder that is missing ("" when the drive has
// no root or no path is involved).
TEST_F(HostFilesTest, RefusedOperationsFailWithTheirNamesAndHostPaths) {
  tree_.file("QUILL/EXISTS.TXT", "x");
  HostFiles files(DriveTable({{'C', tree_.base()}}), tree_.base());
  struct Case {
    const char* what;
    std::function<void()> action;
    const char* name;
    const char* path;  // below the tree, or "" for none
  };
  // A missing folder is named by the first part of the path that fails: "\A\B" reports A, and a
  // path below EXISTS.TXT reports that file, since it is no folder. The host path has the spelling
  // found on disk, so "\quill" reports QUILL. Drive E: has no root and handle 42 was never given
  // out, so neither has a path to report.
  const Case cases[] = {
      {"open a missing file", [&] { files.open("\\QUILL\\MISSING.DAT"); }, "File not found",
       "QUILL/MISSING.DAT"},
      {"openRead a missing file", [&] { files.openRead("\\MISSING.DAT"); }, "File not found",
       "MISSING.DAT"},
      {"open in a missing directory", [&] { files.open("\\NODIR\\X.DAT"); }, "Path not found",
       "NODIR"},
      {"create in a missing directory", [&] { files.create("\\NODIR\\X.DAT"); }, "Path not found",
       "NODIR"},
      {"create below a file", [&] { files.create("\\QUILL\\EXISTS.TXT\\X"); }, "Path not found",
       "QUILL/EXISTS.TXT"},
      {"create on a drive without a root", [&] { files.create("E:\\X.DAT"); }, "Path not found",
       ""},
      {"remove a missing file", [&] { files.remove("\\QUILL\\MISSING.DAT"); }, "File not found",
       "QUILL/MISSING.DAT"},
      {"rename a missing file", [&] { files.rename("\\NONE.TXT", "\\OTHER.TXT"); },
       "File not found", "NONE.TXT"},
      {"rename into a missing directory",
       [&] { files.rename("\\QUILL\\EXISTS.TXT", "\\NODIR\\X.TXT"); }, "Path not found", "NODIR"},
      {"make an existing directory", [&] { files.makeDirectory("\\quill"); }, "File already exists",
       "QUILL"},
      {"make a directory below a missing one", [&] { files.makeDirectory("\\A\\B"); },
       "Path not found", "A"},
      {"replace in a missing directory", [&] { files.replaceWhole("\\NODIR\\X.BAT", "x"); },
       "Path not found", "NODIR"},
      {"read an unknown handle", [&] { files.read(42, 0, 1); }, std::strerror(EBADF), ""},
  };
  // The actions run one after another on the same HostFiles and the same tree. Each must therefore
  // leave both as they were, which the two listings after the loop confirm for the tree.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FileFailure end = endOf(c.action);
    EXPECT_NE(end.name, kNoFailure);
    EXPECT_EQ(end.name, c.name);
    // An empty path in the table means that the failure carries none. It must not go through
    // tree_.at, which would turn it into a path in the tree.
    EXPECT_EQ(end.hostPath, *c.path == '\0' ? std::string() : tree_.at(c.path));
  }
  EXPECT_EQ(names(""), std::set<std::string>{"QUILL"}) << "failures leave nothing behind";
  EXPECT_EQ(names("QUILL"), std::set<std::string>{"EXISTS.TXT"});
}

TEST_F(HostFilesTest, ReadOnlyDirectoryRefusesWithPermissionDenied) {
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores directory permissions";
  fs::create_directories(tree_.at("locked"));
  // Reading and searching stay allowed, so the folder is found and the refusal comes from making
  // the new entry in it.
  fs::permissions(tree_.at("locked"), fs::perms(0555));
  HostFiles files(DriveTable({{'C', tree_.base()}}), tree_.base());
  EXPECT_EQ(endOf([&] { files.create("\\LOCKED\\X.DAT"); }).name, "Permission denied");
  EXPECT_EQ(endOf([&] { files.replaceWhole("\\LOCKED\\X.BAT", "x"); }).name,
            "Permission denied");
  EXPECT_EQ(endOf([&] { files.makeDirectory("\\LOCKED\\SUB"); }).name, "Permission denied");
  // The fixture restores the base directory only, so this folder gets its rights back here.
  fs::permissions(tree_.at("locked"), fs::perms(0755));
  EXPECT_TRUE(fs::is_empty(tree_.at("locked")));
}

// sysfs refuses new files even to root, so this runs under any user.
TEST_F(HostFilesTest, FileSystemThatRefusesNewFilesGivesPermissionDenied) {
  if (!fs::is_directory("/sys/kernel")) GTEST_SKIP() << "no /sys here";
  // The working directory "/" lies outside the only drive's root, which is why the path below
  // names its drive.
  HostFiles files(DriveTable({{'S', "/sys"}}), "/");
  EXPECT_EQ(endOf([&] { files.create("S:\\QUILLTST.DAT"); }).name, "Permission denied");
  EXPECT_FALSE(fs::exists("/sys/QUILLTST.DAT"));
}

// A file that may be read but not written opens for reading; the refusal
// comes with the first write. sysfs refuses to open its read-only files
// for writing even to root, so this runs under any user.
TEST_F(HostFilesTest, AFileItsUserMayOnlyReadOpensForReadingAndRefusesWrites) {
  const char* attribute = "/sys/kernel/uevent_seqnum";
  if (::access(attribute, R_OK) != 0) GTEST_SKIP() << "no readable " << attribute << " here";
  HostFiles files(DriveTable({{'S', "/sys"}}), "/");
  // Opening asks for no write yet and has to succeed, so a caller that only reads is not turned
  // away.
  const FileHandle handle = files.open("S:\\KERNEL\\UEVENT_SEQNUM");
  // The kernel supplies this text and it varies, so the test asks only that there is some.
  EXPECT_FALSE(files.read(handle, 0, 32).empty());
  EXPECT_EQ(endOf([&] { files.write(handle, 0, "1"); }).name, "Permission denied");
  files.close(handle);
  // The refused write must not keep the handle occupied: after the close, the next open gets the
  // same number.
  const FileHandle again = files.open("S:\\KERNEL\\UEVENT_SEQNUM");
  EXPECT_EQ(again, handle) << "the handle is free again";
  files.close(again);
}

TEST_F(HostFilesTest, AReadOnlyPageFileOpensForReadingOnly) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write a read-only file";
  tree_.file("PAGE.DAT", "records");
  fs::permissions(tree_.at("PAGE.DAT"), fs::perms(0444));
  HostFiles files(DriveTable({{'C', tree_.base()}}), tree_.base());
  // The file has no write bit for anyone, yet open still gives a handle that reads.
  const FileHandle handle = files.open("\\PAGE.DAT");
  EXPECT_EQ(files.read(handle, 0, 7), "records");
  EXPECT_EQ(endOf([&] { files.write(handle, 0, "x"); }).name, "Permission denied");
  EXPECT_EQ(tree_.read("PAGE.DAT"), "records");
}

TEST_F(HostFilesTest, RenameNeverReplaces) {
  tree_.file("A.TXT", "first");
  tree_.file("b.txt", "second");
  HostFiles files(DriveTable({{'C', tree_.base()}}), tree_.base());
  // On a host that tells case apart, no file is called B.TXT, so a plain rename would succeed and
  // leave two names that differ only in case. The check has to find b.txt as the same name.
  const FileFailure end = endOf([&] { files.rename("\\A.TXT", "\\B.TXT"); });
  EXPECT_NE(end.name, kNoFailure);
  EXPECT_EQ(end.name, "File already exists");
  EXPECT_EQ(tree_.read("A.TXT"), "first");
  EXPECT_EQ(tree_.read("b.txt"), "second");

  // The source is found whatever its case, while the new name keeps the letters given.
  files.rename("a.txt", "\\C.TXT");
  EXPECT_EQ(names(""), (std::set<std::string>{"C.TXT", "b.txt"}));
  EXPECT_EQ(tree_.read("C.TXT"), "first");

  files.makeDirectory("\\SUB");
  // Only the last part of the target is taken literally: "sub" finds the existing SUB, and the
  // file becomes Moved.txt.
  files.rename("\\C.TXT", "\\sub\\Moved.txt");
  EXPECT_EQ(tree_.read("SUB/Moved.txt"), "first");
}

TEST_F(HostFilesTest, RemoveDeletesTheFile) {
  tree_.file("QUILL/old.dat", "x");
  HostFiles files(DriveTable({{'C', tree_.base()}}), tree_.base());
  // The file is found by a name in other case, and the search below must no longer find it in
  // either spelling.
  files.remove("\\QUILL\\OLD.DAT");
  EXPECT_TRUE(names("QUILL").empty());
  EXPECT_FALSE(files.findFirst("\\QUILL\\OLD.DAT"));
}

TEST_F(HostFilesTest, FindFirstMatchesWildcardsWithoutRegardToCase) {
  tree_.file("QUILL/QUILL.001", "x");
  tree_.file("QUILL/quill.002", "x");
  tree_.file("QUILL/README", "x");
  // This folder holds a single name without a dot, so each pattern tried on it has only README to
  // match.
  tree_.file("NODOT/README", "x");
  fs::create_directories(tree_.at("QUILL/Sub"));
  fs::create_directories(tree_.at("EMPTY"));
  // Patterns without a folder, such as "QUILL.00?" or "C:*.001", are looked up in QUILL, the
  // working directory.
  HostFiles files(DriveTable({{'C', tree_.base()}}), tree_.at("QUILL"));
  // "*.*" and "README.*" match a name without a dot, and "*." does too. Six question marks match
  // the six letters of README, but five do not. A name without wildcards must match whole, so
  // "QUILL.00" does not find QUILL.001. Folders count as matches, as "SUB" and "\quill" show, but
  // an empty folder has none, so "." and ".." are not counted. An empty pattern, a bare folder
  // path, a missing folder or drive, and a file used as a folder give false and no failure.
  const std::pair<const char*, bool> cases[] = {
      {"\\QUILL\\QUILL.0*", true},   {"QUILL.00?", true},        {"quill.002", true},
      {"\\QUILL\\QUILL.1*", false},  {"\\QUILL\\QUILL.00", false}, {"\\NODOT\\*.*", true},
      {"\\NODOT\\README.*", true},   {"\\NODOT\\*.", true},      {"\\NODOT\\??????", true},
      {"\\NODOT\\?????", false},     {"\\NODOT\\*E", true},       {"\\EMPTY\\*.*", false},
      {"\\MISSING\\*.*", false},     {"", false},                 {"\\QUILL\\", false},
      {"SUB", true},                 {"\\quill", true},           {"C:*.001", true},
      {"C:\\QUILL\\S*", true},       {"E:\\*.*", false},          {"\\QUILL\\README\\*.*", false},
      {"\\QUILL\\QUILL.", false},
  };
  for (const auto& [pattern, expected] : cases) {
    SCOPED_TRACE(std::string("pattern \"") + pattern + "\"");
    EXPECT_EQ(files.findFirst(pattern), expected);
  }
}

TEST_F(HostFilesTest, ReplaceWholeKeepsPermissionsAndLeavesNoTemporaryFile) {
  tree_.file("QUILL/quill.bat", "old batch");
  // Owner-only rights differ from what a new file gets under an ordinary umask, so a replacement
  // that forgot to carry the mode over would show.
  fs::permissions(tree_.at("QUILL/quill.bat"), fs::perms(0600));
  HostFiles files(DriveTable({{'C', tree_.base()}}), tree_.base());
  files.replaceWhole("\\QUILL\\QUILL.BAT", "ECHO OFF\r\nQLR\r\n");
  EXPECT_EQ(tree_.read("QUILL/quill.bat"), "ECHO OFF\r\nQLR\r\n");
  EXPECT_EQ(modeOf(tree_.at("QUILL/quill.bat")), 0600u);
  // This covers two things at once: no temporary file remains, and the file keeps its own
  // lower-case name although the caller wrote it in capitals.
  EXPECT_EQ(names("QUILL"), std::set<std::string>{"quill.bat"});

  // A second mode, now with execute bits, which a newly made file would lack. The empty contents
  // must leave a file of length zero and not remove it.
  fs::permissions(tree_.at("QUILL/quill.bat"), fs::perms(0751));
  files.replaceWhole("\\QUILL\\QUILL.BAT", "");
  EXPECT_EQ(tree_.read("QUILL/quill.bat"), "");
  EXPECT_EQ(modeOf(tree_.at("QUILL/quill.bat")), 0751u);
}

TEST_F(HostFilesTest, FailedReplaceWholeLeavesNoTemporaryFile) {
  fs::create_directories(tree_.at("QUILL/QUILL.BAT"));  // a directory is no file to replace
  HostFiles files(DriveTable({{'C', tree_.base()}}), tree_.base());
  const FileFailure end = endOf([&] { files.replaceWhole("\\QUILL\\QUILL.BAT", "CLS\r\n"); });
  EXPECT_NE(end.name, kNoFailure);
  // The name exists but belongs to a folder, so it is reported as if no such file were there.
  EXPECT_EQ(end.name, "File not found");
  EXPECT_EQ(names("QUILL"), std::set<std::string>{"QUILL.BAT"});
}

TEST_F(HostFilesTest, ReplaceWholeMakesANewFileUnderTheUmask) {
  fs::create_directories(tree_.at("QUILL"));
  HostFiles files(DriveTable({{'C', tree_.base()}}), tree_.base());
  // The umask belongs to the whole process, so it is changed just for this call and put back
  // before the checks. A new file asks for 0666, and 0666 without the bits of 027 is 0640.
  const mode_t saved = ::umask(027);
  files.replaceWhole("\\QUILL\\QUILL.BAT", "CLS\r\n");
  ::umask(saved);
  EXPECT_EQ(tree_.read("QUILL/QUILL.BAT"), "CLS\r\n");
  EXPECT_EQ(modeOf(tree_.at("QUILL/QUILL.BAT")), 0640u);
  EXPECT_EQ(names("QUILL"), std::set<std::string>{"QUILL.BAT"});
}

TEST_F(HostFilesTest, MayReplaceAFileWithAWriteBitInAFolderItsUserMayWrite) {
  // The cases without any write bit run as root too, so the answer must come from the mode of the
  // file and not from asking the host whether this user could write. They sit in writable folders,
  // where the host itself would let the file be replaced.
  const struct Case {
    const char* name;
    unsigned fileMode;  // 0: no file
    unsigned folderMode;
    bool replaceable;
    bool rootIgnoresIt;  // the superuser may write it whatever the mode says
  } cases[] = {
      {"ordinary file", 0644, 0755, true, false},
      {"executable", 0755, 0755, true, false},
      {"write bit for its owner only", 0600, 0755, true, false},
      {"no write bit at all", 0555, 0755, false, false},
      {"read-only", 0444, 0777, false, false},
      {"missing file", 0, 0755, false, false},
      {"folder without write rights", 0755, 0555, false, true},
  };
  const bool root = ::geteuid() == 0;
  HostFiles files(DriveTable({{'C', tree_.base()}}), tree_.base());
  int number = 0;
  std::string notChecked;
  for (const Case& c : cases) {
    if (root && c.rootIgnoresIt) {
      notChecked += std::string(notChecked.empty() ? "" : ", ") + c.name;
      continue;
    }
    // Each case has its own folder, F1, F2 and so on, so one case's modes cannot affect the next.
    // A skipped case uses up no number.
    const std::string folder = "F" + std::to_string(++number);
    fs::create_directories(tree_.at(folder));
    if (c.fileMode != 0) {
      tree_.file(folder + "/PROG.EXE", "bytes");
      fs::permissions(tree_.at(folder + "/PROG.EXE"), fs::perms(c.fileMode));
    }
    // The folder's mode comes last, because a 0555 folder would refuse the file made above. It is
    // widened again after the check so that the tree can be removed.
    fs::permissions(tree_.at(folder), fs::perms(c.folderMode));
    EXPECT_EQ(files.mayReplace("\\" + folder + "\\PROG.EXE"), c.replaceable) << c.name;
    fs::permissions(tree_.at(folder), fs::perms(0755));
  }
  // Shown as a skip, so that a run as root says what it left out.
  if (!notChecked.empty()) GTEST_SKIP() << "root may write any folder; not checked: " << notChecked;
}

TEST_F(HostFilesTest, OpenLockedWaitsForTheHolderAndOpensTheFileItLeftBehind) {
  tree_.file("PROG.EXE", "old");
  const DriveTable drives({{'C', tree_.base()}});
  HostFiles holder(drives, tree_.base());
  // The file is asked for in lower case, yet the lock file below carries the spelling found on
  // disk, so callers using different spellings meet at the same lock.
  const FileHandle held = holder.openLocked("\\prog.exe");
  const std::string lockFile = tree_.at(".PROG.EXE.quill-lock");
  // The probe must be opened while the lock is held, because the lock file is gone afterwards. An
  // open descriptor outlives the removal of its name, so the lock can still be tried at the end.
  const int probe = ::open(lockFile.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(probe, 0);
  EXPECT_FALSE(tryWriteLock(probe)) << "the lock is not exclusive";

  // The flag is atomic because this thread polls it while the waiter runs. The text in seen is an
  // ordinary string, so it may be read only after join.
  std::atomic<bool> opened{false};
  std::string seen;
  std::thread waiter([&] {
    HostFiles files(drives, tree_.base());
    const FileHandle h = files.openLocked("\\PROG.EXE");
    opened = true;
    seen = files.read(h, 0, 100);
    files.close(h);
  });
  // Gives the waiter up to 150 ms to get in wrongly, and stops early if it does.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
  while (std::chrono::steady_clock::now() < end && !opened)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(opened) << "opened while another held the lock";
  // The holder replaces the file by a new copy, then lets go: the waiter
  // must read the new file, not the old one it may have opened first.
  holder.replaceWhole("\\PROG.EXE", "new");
  holder.close(held);
  waiter.join();
  EXPECT_EQ(seen, "new");
  EXPECT_TRUE(tryWriteLock(probe)) << "closing did not give the lock up";
  EXPECT_FALSE(fs::exists(lockFile)) << "its lock file was left behind";
  ::close(probe);
}

// The current drive is the one that holds the working directory; relative
// paths start there on it, and at the root of any other drive. A drive
// exists where the table gives it a root: a path on any other is on none.
TEST_F(HostFilesTest, TheWorkingDirectoryChoosesTheCurrentDriveAndWhereRelativePathsStart) {
  fs::create_directories(tree_.at("c/work"));
  fs::create_directories(tree_.at("d"));
  // The two roots lie side by side, so the working directory is below just one of them.
  const DriveTable drives({{'C', tree_.at("c")}, {'D', tree_.at("d")}});
  HostFiles files(drives, tree_.at("c/work"));
  EXPECT_EQ(files.currentDrive(), 'C');
  // None of these files exists: hostPath only translates the name, and an empty result stands for
  // a drive without a root.
  EXPECT_EQ(files.hostPath("d:\\X.DAT"), tree_.at("d/X.DAT")) << "drive D: exists";
  EXPECT_EQ(files.hostPath("Q:\\X.DAT"), "") << "drive Q: does not";
  EXPECT_EQ(files.hostPath("X.DAT"), tree_.at("c/work/X.DAT"));
  EXPECT_EQ(files.hostPath("D:X.DAT"), tree_.at("d/X.DAT")) << "another drive starts at its root";

  HostFiles onD(drives, tree_.at("d"));
  EXPECT_EQ(onD.currentDrive(), 'D');
  onD.close(onD.create("Y.DAT"));
  EXPECT_TRUE(fs::exists(tree_.at("d/Y.DAT")));
  // A path that starts with a backslash but names no drive goes to the root of the current drive,
  // which is D: for this object.
  EXPECT_EQ(onD.hostPath("\\Y.DAT"), tree_.at("d/Y.DAT"));
  EXPECT_EQ(onD.hostPath("C:X.DAT"), tree_.at("c/X.DAT")) << "C: is not the working drive now";
  EXPECT_EQ(onD.hostPath("Q:\\X.DAT"), "");
}

TEST_F(HostFilesTest, RelativePathsOnAnOuterDriveStartAtItsRoot) {
  fs::create_directories(tree_.at("d/work"));
  // D:'s root lies inside C:'s, so d/work is below both. The longer root wins, and "C:X.DAT" must
  // land in C:'s root and not in d/work.
  HostFiles files(DriveTable({{'C', tree_.base()}, {'D', tree_.at("d")}}), tree_.at("d/work"));
  EXPECT_EQ(files.currentDrive(), 'D') << "the longest root holding the working directory";
  EXPECT_EQ(files.hostPath("X.DAT"), tree_.at("d/work/X.DAT"));
  EXPECT_EQ(files.hostPath("C:X.DAT"), tree_.at("X.DAT"))
      << "C: holds the working directory too, but it is not C:'s own";
}

TEST(FailureName, NamesTheHostErrors) {
  // The names are held as std::string because strerror may reuse its buffer on the next call.
  // Several errors share one name where the cause is the same to the user; an error without a name
  // of its own gives the host's text.
  const std::pair<int, std::string> cases[] = {
      {ENOSPC, "Disk full"},
      {EDQUOT, "Disk full"},
      {EACCES, "Permission denied"},
      {EPERM, "Permission denied"},
      {EROFS, "Permission denied"},
      {EEXIST, "File already exists"},
      {ENOENT, "File not found"},
      {ENOTDIR, "Path not found"},
      {EIO, std::strerror(EIO)},
      {EMFILE, std::strerror(EMFILE)},
  };
  for (const auto& [error, name] : cases) {
    SCOPED_TRACE("errno " + std::to_string(error));
    EXPECT_EQ(failureName(error), name);
  }
}

}  // namespace
}  // namespace platform
