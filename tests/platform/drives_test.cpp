// Tests of the drive table and DOS path resolution against a real directory
// tree made under /tmp: case-insensitive matching, new names as spelled,
// drive prefixes, relative paths, ".." at the root, longest root wins and
// the roots taken from the environment.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/files/drives.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

// Sets environment variables for one test and puts them back afterwards.
class EnvGuard {
 public:
  // Has to run before the test changes a variable, and needs the name of each one the test will
  // touch: only the names given here are put back.
  explicit EnvGuard(std::vector<std::string> names) : names_(std::move(names)) {
    for (const std::string& name : names_) {
      const char* value = ::getenv(name.c_str());
      // Copied into a string, because a later setenv or unsetenv may invalidate the pointer getenv
      // returned. nullopt keeps "unset" apart from "set to nothing".
      saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  // Also runs when a fatal assertion leaves the test early, so later tests in the process find the
  // old values. A variable that was unset is removed again and not set to "".
  ~EnvGuard() {
    for (size_t i = 0; i < names_.size(); ++i) {
      if (saved_[i]) ::setenv(names_[i].c_str(), saved_[i]->c_str(), 1);
      else ::unsetenv(names_[i].c_str());
    }
  }
  // Changes the process's environment and not the guard, hence const. The name should be among
  // those given to the constructor.
  void set(const std::string& name, const std::string& value) const {
    ::setenv(name.c_str(), value.c_str(), 1);
  }
  void unset(const std::string& name) const { ::unsetenv(name.c_str()); }

 private:
  std::vector<std::string> names_;
  // Runs parallel to names_: saved_[i] is the earlier value of names_[i].
  std::vector<std::optional<std::string>> saved_;
};

// HOME and the 26 drive variables, so a guard made from this list covers whatever the tests below
// set or clear.
std::vector<std::string> allDriveVariables() {
  std::vector<std::string> names{"HOME"};
  for (char letter = 'A'; letter <= 'Z'; ++letter) names.push_back(std::string("QUILL_DRIVE_") + letter);
  return names;
}

struct PathCase {
  const char* what;
  char currentDrive;
  const char* currentDirectory;  // relative to the tree; nullptr: outside every drive
  const char* dosPath;
  const char* expected;  // relative to the tree; nullptr: no host path
  // Whether the directory that would hold the last name exists. False for \NEW\FILE.TXT, where NEW
  // is missing, for a path that runs through a file, and where there is no host path.
  bool parentExists;
};

TEST(ResolveDosPath, MapsDosPathsOntoTheTree) {
  test_support::TempDir tree{"drives"};
  tree.file("c/quill/quill.dat");
  // Three files whose names differ only in case, which needs a case-sensitive file system. Asked
  // for "menu.dat", which matches none exactly, the resolver should take MENU.DAT, as capitals
  // sort before small letters.
  tree.file("c/mix/Menu.dat");
  tree.file("c/mix/MENU.DAT");
  tree.file("c/mix/menu.Dat");
  // Upper case on disk, so that "d:\quill\x" has to come back as d/QUILL/x: the existing folder
  // keeps its own spelling and the new name the caller's.
  tree.dir("d/QUILL");
  const DriveTable drives({{'C', tree.at("c")}, {'D', tree.at("d")}});

  const PathCase cases[] = {
      {"lower-case copy found", 'C', "c", "\\QUILL\\QUILL.DAT", "c/quill/quill.dat", true},
      {"forward slashes tolerated", 'C', "c", "/Quill/Quill.Dat", "c/quill/quill.dat", true},
      {"dots ignored", 'C', "c", "\\.\\QUILL\\.\\QUILL.DAT", "c/quill/quill.dat", true},
      {"doubled separators", 'C', "c", "\\\\QUILL\\\\QUILL.DAT", "c/quill/quill.dat", true},
      {"exact match wins", 'C', "c", "\\mix\\MENU.DAT", "c/mix/MENU.DAT", true},
      {"exact match wins too", 'C', "c", "\\MIX\\menu.Dat", "c/mix/menu.Dat", true},
      {"no exact match: first sorted", 'C', "c", "\\MIX\\menu.dat", "c/mix/MENU.DAT", true},
      {"new file keeps its spelling", 'C', "c", "\\QUILL\\QUILL.BAT", "c/quill/QUILL.BAT", true},
      {"missing directory", 'C', "c", "\\NEW\\FILE.TXT", "c/NEW/FILE.TXT", false},
      {"file used as directory", 'C', "c", "\\QUILL\\QUILL.DAT\\X", "c/quill/quill.dat/X", false},
      {"drive C prefix", 'D', "d", "C:\\X", "c/X", true},
      {"drive D prefix", 'C', "c", "D:\\X", "d/X", true},
      {"lower-case drive letter", 'C', "c", "d:\\quill\\x", "d/QUILL/x", true},
      {"relative to the current directory", 'C', "c/quill", "QUILL.DAT", "c/quill/quill.dat", true},
      {"relative with ..", 'C', "c/quill", "..\\MIX\\MENU.DAT", "c/mix/MENU.DAT", true},
      {"relative, drive prefix only", 'C', "c/quill", "C:QUILL.DAT", "c/quill/quill.dat", true},
      {"relative on another drive", 'C', "c/quill", "D:QUILL", "d/QUILL", true},
      {"current directory outside the drive", 'C', nullptr, "QUILL\\QUILL.DAT", "c/quill/quill.dat",
       true},
      {".. at the root stays there", 'C', "c", "\\..\\..\\QUILL\\QUILL.DAT", "c/quill/quill.dat", true},
      {".. above the root from a relative path", 'C', "c/quill", "..\\..\\..\\MIX", "c/mix", true},
      {"the root itself", 'C', "c", "C:\\..", "c", true},
      {"drive without a root", 'C', "c", "E:\\X", nullptr, false},
      {"current drive without a root", 'F', "c", "\\X", nullptr, false},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ": \"" + c.dosPath + "\"");
    // "/nowhere" lies under neither root, so a relative path is expected to start at the drive's
    // root: QUILL\QUILL.DAT gives c/quill/quill.dat.
    const std::string current = c.currentDirectory ? tree.at(c.currentDirectory) : "/nowhere";
    const ResolvedPath resolved = resolveDosPath(drives, c.currentDrive, current, c.dosPath);
    EXPECT_EQ(resolved.hostPath, c.expected ? tree.at(c.expected) : std::string());
    EXPECT_EQ(resolved.parentExists, c.parentExists);
  }
}

// A root of "/" already ends in its separator, so joining a name must give "/tmp" and not "//tmp".
// The first check also relies on the host having /tmp and no /TMP.
TEST(ResolveDosPath, ARootOfSlashWorks) {
  const DriveTable drives({{'Z', "/"}});
  EXPECT_EQ(resolveDosPath(drives, 'Z', "/", "\\TMP").hostPath, "/tmp");
  EXPECT_EQ(resolveDosPath(drives, 'Z', "/", "\\..").hostPath, "/");
}

TEST(DriveTable, NormalisesRootsAndLetters) {
  test_support::TempDir tree{"drives"};
  tree.dir("data/inner");
  // E's root loses its ".." step and doubled slash and becomes data/inner. F's directory is never
  // made, so tidying a root must not depend on its being there.
  const DriveTable drives({{'d', tree.at("data/")}, {'E', tree.at("data/inner/../inner//")},
                           {'F', tree.at("missing/x/")}});
  EXPECT_EQ(drives.root('D'), tree.at("data"));
  EXPECT_EQ(drives.root('d'), tree.at("data"));
  EXPECT_EQ(drives.root('E'), tree.at("data/inner"));
  EXPECT_EQ(drives.root('F'), tree.at("missing/x"));
  EXPECT_EQ(drives.root('G'), std::nullopt);
}

TEST(DriveTable, LongestRootWins) {
  test_support::TempDir tree{"drives"};
  tree.dir("home");
  tree.dir("data/inner/deep");
  tree.dir("datax");
  // E's root lies inside D's, so data/inner/deep is under both and the longer root decides for E.
  // "datax" begins with the same letters as "data" but is no folder beneath it, and falls to C.
  const DriveTable drives({{'C', tree.at("home")}, {'D', tree.at("data")}, {'E', tree.at("data/inner")}});
  const std::pair<const char*, char> cases[] = {
      {"data/inner/deep", 'E'}, {"data/inner", 'E'}, {"data", 'D'},
      {"datax", 'C'},  // shares a prefix of the text only
      {"home", 'C'},   {"", 'C'},
  };
  for (const auto& [dir, expected] : cases) {
    SCOPED_TRACE(dir);
    EXPECT_EQ(drives.driveOf(tree.at(dir)), expected);
  }
  // The directory asked about is normalised too: deep/.. is data/inner, E's own root.
  EXPECT_EQ(drives.driveOf(tree.at("data/inner/deep/..")), 'E');
  // C is the answer for a directory under no root, even when the table has no drive C.
  EXPECT_EQ(DriveTable({{'D', tree.at("data")}}).driveOf(tree.at("home")), 'C');
}

TEST(DriveTable, FromEnvironmentDefaultsDriveCToHome) {
  test_support::TempDir tree{"drives"};
  tree.file("home/quill/quill.dat");
  tree.dir("data");
  // Declared after the tree and so destroyed before it: HOME has its old value again by the time
  // the tree goes.
  EnvGuard env(allDriveVariables());
  // Clears what the surrounding shell may have set; a QUILL_DRIVE_A from there would fail the
  // check below that A has no root.
  for (char letter = 'A'; letter <= 'Z'; ++letter) env.unset(std::string("QUILL_DRIVE_") + letter);
  // The trailing slash checks that roots from the environment are normalised like those given
  // directly.
  env.set("HOME", tree.at("home/"));
  env.set("QUILL_DRIVE_D", tree.at("data"));
  env.set("QUILL_DRIVE_E", "");

  const DriveTable drives = DriveTable::fromEnvironment();
  EXPECT_EQ(drives.root('C'), tree.at("home"));
  EXPECT_EQ(drives.root('D'), tree.at("data"));
  EXPECT_EQ(drives.root('E'), std::nullopt) << "an empty variable sets no root";
  EXPECT_EQ(drives.root('A'), std::nullopt);
  EXPECT_EQ(resolveDosPath(drives, 'C', "/", "\\QUILL\\QUILL.DAT").hostPath,
            tree.at("home/quill/quill.dat"));
}

TEST(DriveTable, QuillDriveCOverridesHome) {
  test_support::TempDir tree{"drives"};
  tree.dir("home");
  tree.dir("cdrive");
  // The other drive variables are left as the shell has them, as only C's root is asked for.
  EnvGuard env(allDriveVariables());
  env.set("HOME", tree.at("home"));
  env.set("QUILL_DRIVE_C", tree.at("cdrive"));
  EXPECT_EQ(DriveTable::fromEnvironment().root('C'), tree.at("cdrive"));
}

// A prefix letter comes back in upper case. "1:" is no drive letter, so the current drive answers,
// as it does for an empty path.
TEST(DosPathDrive, PrefixOrCurrentDrive) {
  EXPECT_EQ(dosPathDrive("d:\\X", 'C'), 'D');
  EXPECT_EQ(dosPathDrive("\\X", 'E'), 'E');
  EXPECT_EQ(dosPathDrive("1:X", 'C'), 'C');
  EXPECT_EQ(dosPathDrive("", 'C'), 'C');
}

}  // namespace
}  // namespace platform
