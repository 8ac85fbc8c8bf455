// End to end: the menus as text through the real programs on a temporary
// drive. An export imported back gives every page byte for byte; a
// hand-edited export (a title changed, an entry and a sub-page added)
// shows in the menu; a text with a wrong line, a drive the form refuses or
// a link on a sub-page writes nothing; export reads the pages under the
// change lock (it finishes a Move a killed menu left, refuses while another
// menu changes the pages, and reads without the lock for a user who may
// only read the drive when no change stands half done); the messages name
// the host path; an export that does not fit (a full disk, a file size
// limit) leaves the old file or none; an import onto a drive without
// \QUILL makes the folder; the secured edition asks for the owner password
// on the terminal before either.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "e2e/as_nobody.h"
#include "e2e/terminal_fixture.h"
#include "store/option_record.h"
#include "store/scramble.h"
#include "support/owner_area.h"
#include "support/records.h"
#include "support/temp_dir.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using test_support::blanks;
using test_support::clearedRecord;
using test_support::linkRecord;
using test_support::pageOf;
using test_support::programRecord;
using test_support::readFile;
using test_support::FileMap;

// Every kind of entry: programs (a secured password, the basic edition's
// NUL password), page links with a sub-page file and without, cleared
// slots, an unused slot after them (the page simply ends), a sub-page no
// link opens and one cut short.
FileMap everyKindOfEntry() {
  return {
      {"QUILL.DAT", pageOf({
                        programRecord("^Editor"),
                        programRecord("^Guarded", "D", store::scrambleText("pw      ")),
                        linkRecord("^Tools", store::scrambleText(blanks(8))),
                        clearedRecord(),
                        linkRecord("^Links nowhere", blanks(8), "p"),
                        programRecord("^New in basic", "c", std::string(8, '\0')),
                    })},
      {"QUILL.003", pageOf({programRecord("^Inner"), clearedRecord()}) + "^Cut"},
      {"QUILL.011", pageOf({programRecord("^Orphan \x81")})},
      {"QUILL.HLP", "help\r\n"},
  };
}

class MenuTextCommands : public InTerminal {
 protected:
  void SetUp() override {
    InTerminal::SetUp();
    fs::create_directories(quill_);
  }
  // Runs a program of this build on the drive, in \QUILL; its output.
  std::string run(const std::string& program, const std::string& arguments, int& status) {
    return runCommand("cd " + quote(quill_.string()) +
                          " && QUILL_DRIVE_C=" + quote(drive_.string()) + " " + built(program) +
                          " " + arguments + " </dev/null",
                      &status);
  }
  FileMap pages() const { return test_support::filesIn(quill_.string()); }
  void putAll(const FileMap& files) {
    for (const auto& [name, bytes] : files) putQuillFile(name, bytes);
  }
  std::string textFile() const { return (root_ / "menus.txt").string(); }
  // Starts the basic menu and picks the Tools link first for a Move: its
  // sub-page parked as QUILL.TMP, the change lock held.
  void startAMoveAtItsFirstPick() {
    InTerminal::start(built("quill"), Launch().in(quill_.string()));
    press("m", "Tools");
    press("t", "Move Option and Page");
    session().send("m");
    ASSERT_TRUE(session().waitUntilGone("Move Option and Page"));
  }
  // The same, and the menu killed there: the Move is left half done.
  void killAMoveAtItsFirstPick() {
    ASSERT_NO_FATAL_FAILURE(startAMoveAtItsFirstPick());
    ASSERT_TRUE(fs::exists(quill_ / "QUILL.TMP"));
    session().signalProgram("KILL");
    session().waitForExit();
    ASSERT_TRUE(fs::exists(quill_ / "QUILL.TMP")) << "the kill left the Move";
  }
};

TEST_F(MenuTextCommands, AnExportImportedBackGivesEveryPageByteForByte) {
  const FileMap before = everyKindOfEntry();
  putAll(before);
  int status = -1;
  EXPECT_EQ(run("quill", "--export " + quote(textFile()), status), "");
  ASSERT_EQ(status, 0);
  const std::string text = readFile(textFile());
  EXPECT_EQ(run("quill", "--export", status), text) << "standard output holds the same text";
  EXPECT_NE(text.find("title: ^Orphan \u00FC"), std::string::npos) << text;

  putQuillFile("QUILL.DAT", "spoiled");
  fs::remove(quill_ / "QUILL.003");
  const std::string said = run("quill", "--import " + quote(textFile()), status);
  EXPECT_EQ(status, 0) << said;
  EXPECT_EQ(said, "Imported QUILL.DAT, QUILL.011 (the old pages kept as .bak); made QUILL.003.\n");
  FileMap expected = before;
  expected["QUILL.DAT.bak"] = "spoiled";
  expected["QUILL.011.bak"] = before.at("QUILL.011");
  EXPECT_EQ(pages(), expected);
}

TEST_F(MenuTextCommands, AHandEditedExportShowsInTheMenu) {
  putAll(everyKindOfEntry());
  int status = -1;
  std::string text = run("quill", "--export", status);
  ASSERT_EQ(status, 0);
  text.replace(text.find("title: ^Editor"), 14, "title: ^Writer");
  // An entry added to the main page, a link to a new sub-page QUILL.007.
  const std::string added =
      "\nentry 7\ntitle: ^Games\ndrive: P\n"
      "\npage QUILL.007\n\nentry 1\ntitle: ^Chess\ndrive: C\nrun: chess\n";
  text.insert(text.find("\npage QUILL.003"), added);
  std::ofstream(textFile(), std::ios::binary) << text;
  ASSERT_EQ(run("quill", "--import " + quote(textFile()), status).find("Imported"), 0u);
  ASSERT_EQ(status, 0);

  InTerminal::start(built("quill"), Launch().in(quill_.string()));
  press("p", "Writer");
  EXPECT_TRUE(session().waitFor("Games"));
  press("g", "Chess");
}

TEST_F(MenuTextCommands, AnImportWithAWrongLineWritesNothing) {
  putAll(everyKindOfEntry());
  int status = -1;
  std::string text = run("quill", "--export", status);
  const FileMap before = pages();
  text.replace(text.find("title: ^Editor"), 14, "title: " + std::string(27, 'x'));
  text += "entry 9\n";
  std::ofstream(textFile(), std::ios::binary) << text;
  const std::string said = run("quill", "--import " + quote(textFile()), status);
  EXPECT_EQ(status, 1);
  EXPECT_NE(said.find(textFile() + ":9: title holds 27 characters; the field holds 26\n"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find(": entry 9 where entry 2 comes next"), std::string::npos) << said;
  EXPECT_NE(said.find("quill: " + textFile() + " has wrong lines; nothing was written\n"),
            std::string::npos)
      << said;
  EXPECT_EQ(pages(), before);
}

// A drive on which two files stand for one page takes no import: it
// names them, ends with status 1 and writes nothing.
TEST_F(MenuTextCommands, AnImportIsRefusedWhileTwoFilesStandForOnePage) {
  putAll(everyKindOfEntry());
  int status = -1;
  std::ofstream(textFile(), std::ios::binary) << run("quill", "--export", status);
  ASSERT_EQ(status, 0);
  putQuillFile("quill.003", "stale");
  const FileMap before = pages();
  const std::string said = run("quill", "--import " + quote(textFile()), status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(said, "quill: QUILL.003 and quill.003 are the same page: keep one\n");
  EXPECT_EQ(pages(), before);
}

// An import changes the pages: while a menu is in the middle of a Move
// (its first pick's sub-page parked, the change lock held) the import is
// refused and writes nothing; once the Move is done it goes through.
TEST_F(MenuTextCommands, AnImportIsRefusedWhileAMenuChangesThePages) {
  putAll(everyKindOfEntry());
  int status = -1;
  std::ofstream(textFile(), std::ios::binary) << run("quill", "--export", status);
  ASSERT_NO_FATAL_FAILURE(startAMoveAtItsFirstPick());
  const FileMap during = pages();
  const std::string said = run("quill", "--import " + quote(textFile()), status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(said, "quill: The menu is being changed in another window.\n");
  EXPECT_EQ(pages(), during);

  session().send("t");  // the same entry again: the Move ends, nothing moved
  // Quit Menu stands under the Move's list all along: the list gone shows
  // the main menu is back and the lock given up.
  ASSERT_TRUE(session().waitUntilGone("Links nowhere"));
  ASSERT_TRUE(session().waitFor("Quit Menu"));
  EXPECT_EQ(run("quill", "--import " + quote(textFile()), status).find("Imported"), 0u);
  EXPECT_EQ(status, 0);
  quit();
}

// The line of the text that holds what last (from 1).
int lineOf(const std::string& text, const std::string& what) {
  const size_t at = text.rfind(what);
  if (at == std::string::npos) return 0;
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

// Page files the form never wrote (flags such as N, a lower-case drive, a
// password of any bytes) export and import back byte for byte.
TEST_F(MenuTextCommands, PagesWithFlagsTheFormNeverWritesImportBackByteForByte) {
  const FileMap before = {
      {"QUILL.DAT", pageOf({{"^Old tool", "c", "OLD", "OLD.EXE", "N", "n", std::string(8, '\x01')},
                            {"^Games", "p", "", "", "N", "N", blanks(8)}})},
      {"QUILL.002", pageOf({{"^Chess", "a", "", "CHESS", "X", " ", std::string(8, '\0')}})},
  };
  putAll(before);
  int status = -1;
  EXPECT_EQ(run("quill", "--export " + quote(textFile()), status), "");
  ASSERT_EQ(status, 0);
  putQuillFile("QUILL.DAT", "spoiled");
  putQuillFile("QUILL.002", "spoiled");
  EXPECT_EQ(run("quill", "--import " + quote(textFile()), status),
            "Imported QUILL.DAT, QUILL.002 (the old pages kept as .bak).\n");
  EXPECT_EQ(status, 0);
  FileMap expected = before;
  expected["QUILL.DAT.bak"] = "spoiled";
  expected["QUILL.002.bak"] = "spoiled";
  EXPECT_EQ(pages(), expected);
}

// Empty slots, a record of blanks and a record of zero bytes never
// written, beside flags such as N and scrambled passwords: the export of
// such a page set imports back byte for byte.
TEST_F(MenuTextCommands, APageSetWithEmptySlotsImportsBackByteForByte) {
  const std::string scrambled = store::scrambleText("pw      ");
  const std::string emptyOfBlanks = blanks(store::kRecordLength);
  const std::string neverWritten(store::kRecordLength, '\0');
  const FileMap before = {
      {"QUILL.DAT", pageOf({{"^Old tool", "c", "OLD", "OLD.EXE", "N", "n", scrambled}}) +
                        emptyOfBlanks + pageOf({linkRecord("^Games", scrambled)}) + neverWritten +
                        clearedRecord().toBytes()},
      {"QUILL.003",
       neverWritten + pageOf({{"^Chess", "a", "", "CHESS", "N", "N", scrambled}}) + emptyOfBlanks},
  };
  putAll(before);
  int status = -1;
  EXPECT_EQ(run("quill", "--export " + quote(textFile()), status), "");
  ASSERT_EQ(status, 0);
  putQuillFile("QUILL.DAT", "spoiled");
  putQuillFile("QUILL.003", "spoiled");
  EXPECT_EQ(run("quill", "--import " + quote(textFile()), status),
            "Imported QUILL.DAT, QUILL.003 (the old pages kept as .bak).\n");
  EXPECT_EQ(status, 0);
  FileMap expected = before;
  expected["QUILL.DAT.bak"] = "spoiled";
  expected["QUILL.003.bak"] = "spoiled";
  EXPECT_EQ(pages(), expected);
}

// The import takes the fields as the form takes them: a drive outside A
// to J, P and * and a page link on a sub-page are refused with their
// lines, and nothing is written.
TEST_F(MenuTextCommands, AnImportRefusesADriveTheFormRefusesAndALinkOnASubPage) {
  putAll(everyKindOfEntry());
  int status = -1;
  std::string text = run("quill", "--export", status);
  const FileMap before = pages();
  text.replace(text.find("drive: D"), 8, "drive: z");
  text += "\npage QUILL.009\n\nentry 1\ntitle: ^Nested\ndrive: P\n";
  std::ofstream(textFile(), std::ios::binary) << text;
  const std::string said = run("quill", "--import " + quote(textFile()), status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(said, textFile() + ":" + std::to_string(lineOf(text, "drive: z")) +
                      ": drive: z: an entry's drive is A to J, P (a page link) or * (cleared)\n" +
                      textFile() + ":" + std::to_string(lineOf(text, "drive: P\n")) +
                      ": drive P (a page link) on QUILL.009: only the main page QUILL.DAT holds "
                      "page links\n"
                      "quill: " + textFile() + " has wrong lines; nothing was written\n");
  EXPECT_EQ(pages(), before);
}

// Without \QUILL on the drive, the command-line options say which folder
// is missing; a menu that ends on it adds the folder to the system's text.
TEST_F(MenuTextCommands, TheMessagesNameTheHostPath) {
  putAll(everyKindOfEntry());
  int status = -1;
  std::ofstream(textFile(), std::ios::binary) << run("quill", "--export", status);
  fs::remove_all(quill_);
  const std::string missing = "quill: " + quill_.string() + ": Path not found\n";
  EXPECT_EQ(runCommand("cd " + quote(drive_.string()) + " && QUILL_DRIVE_C=" +
                           quote(drive_.string()) + " " + built("quill") + " --export </dev/null",
                       &status),
            missing);
  EXPECT_EQ(status, 1);
  const fs::path gone = drive_ / "gone";  // a drive whose root is missing
  EXPECT_EQ(runCommand("cd " + quote(drive_.string()) + " && QUILL_DRIVE_C=" +
                           quote(gone.string()) + " " + built("quill") + " --import " +
                           quote(textFile()) + " </dev/null",
                       &status),
            "quill: " + gone.string() + ": Path not found\n");
  EXPECT_EQ(status, 1);

  InTerminal::start(built("quill"));
  session().send("p");
  EXPECT_EQ(session().waitForExit(), 1);
  EXPECT_TRUE(session().waitFor("Path not found (" + quill_.string() + ")"))
      << session().capture();
}

// An import onto a drive that has never had the menu makes \QUILL as
// qlr's first use does (mode 0755, less the umask) and puts the pages in
// it; the help document stays qlr's to copy.
TEST_F(MenuTextCommands, AnImportOntoADriveWithoutQuillMakesTheFolder) {
  putAll(everyKindOfEntry());
  int status = -1;
  std::ofstream(textFile(), std::ios::binary) << run("quill", "--export", status);
  ASSERT_EQ(status, 0);
  const FileMap before = pages();
  fs::remove_all(quill_);
  EXPECT_EQ(runCommand("cd " + quote(drive_.string()) + " && umask 022 && QUILL_DRIVE_C=" +
                           quote(drive_.string()) + " " + built("quill") + " --import " +
                           quote(textFile()) + " </dev/null",
                       &status),
            "Imported QUILL.DAT, QUILL.003, QUILL.011.\n");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(fs::status(quill_).permissions(), fs::perms(0755));
  FileMap expected = before;
  expected.erase("QUILL.HLP");
  EXPECT_EQ(pages(), expected);
}

// The export is written beside the file and put in its place only when
// whole: past a file size limit, an old file is kept as it was and no new
// one is made, with the failure named as the system names it.
TEST_F(MenuTextCommands, AnExportPastTheFileSizeLimitLeavesTheOldFileOrNone) {
  putAll(everyKindOfEntry());
  int status = -1;
  ASSERT_GT(run("quill", "--export", status).size(), 1024u);
  const fs::path old = root_ / "old.txt";
  std::ofstream(old) << "the old text";
  for (const fs::path& file : {old, root_ / "new.txt"}) {
    SCOPED_TRACE(file.string());
    EXPECT_EQ(runCommand("cd " + quote(quill_.string()) + " && ulimit -f 1 && QUILL_DRIVE_C=" +
                             quote(drive_.string()) + " " + built("quill") + " --export " +
                             quote(file.string()) + " </dev/null",
                         &status),
              "quill: " + file.string() + ": Disk full\n");
    EXPECT_EQ(status, 1);
  }
  EXPECT_EQ(readFile(old.string()), "the old text");
  EXPECT_EQ(test_support::namesIn(root_.string()), (std::set<std::string>{"drive", "old.txt"}));
}

// On a disk with no room left (a small tmpfs, mounted as root; skipped
// with the reason where mounting is not allowed) the same: "Disk full",
// the old file kept, no new one, no temporary.
TEST_F(MenuTextCommands, AnExportOnAFullDiskLeavesTheOldFileOrNone) {
  putAll(everyKindOfEntry());
  const fs::path disk = root_ / "small";
  fs::create_directories(disk);
  if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
  const fs::path old = disk / "old.txt";
  std::ofstream(old) << "the old text";
  {
    std::ofstream filler(disk / "filler", std::ios::binary);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())).flush()) {
    }
  }
  int status = -1;
  for (const fs::path& file : {old, disk / "new.txt"}) {
    SCOPED_TRACE(file.string());
    EXPECT_EQ(run("quill", "--export " + quote(file.string()), status),
              "quill: " + file.string() + ": Disk full\n");
    EXPECT_EQ(status, 1);
  }
  EXPECT_EQ(readFile(old.string()), "the old text");
  EXPECT_EQ(test_support::namesIn(disk.string()), (std::set<std::string>{"filler", "old.txt"}));
  ::umount2(disk.c_str(), MNT_DETACH);
}

// While a menu is in the middle of a Move (its first pick's sub-page
// parked, the change lock held) an export would miss that sub-page: it is
// refused instead, and goes through once the Move is done.
TEST_F(MenuTextCommands, AnExportIsRefusedWhileAMenuChangesThePages) {
  putAll(everyKindOfEntry());
  int status = -1;
  const std::string whole = run("quill", "--export", status);
  ASSERT_EQ(status, 0);
  ASSERT_NO_FATAL_FAILURE(startAMoveAtItsFirstPick());
  EXPECT_EQ(run("quill", "--export", status),
            "quill: The menu is being changed in another window.\n");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(run("quill", "--export " + quote(textFile()), status),
            "quill: The menu is being changed in another window.\n");
  EXPECT_FALSE(fs::exists(textFile()));

  session().send("t");  // the same entry again: the Move ends, nothing moved
  ASSERT_TRUE(session().waitUntilGone("Links nowhere"));
  ASSERT_TRUE(session().waitFor("Quit Menu"));
  EXPECT_EQ(run("quill", "--export", status), whole);
  EXPECT_EQ(status, 0);
  quit();
}

// A Move killed after its first pick leaves the sub-page parked: the
// export finishes it first, as a start of the menu would, and leaves out
// nothing.
TEST_F(MenuTextCommands, AnExportFinishesAMoveAKilledMenuLeft) {
  putAll(everyKindOfEntry());
  const FileMap before = pages();
  int status = -1;
  const std::string whole = run("quill", "--export", status);
  ASSERT_NO_FATAL_FAILURE(killAMoveAtItsFirstPick());

  EXPECT_EQ(run("quill", "--export", status), whole);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(pages(), before) << "the park undone, no intent or lock left";
}

// A user who may read the drive but not write it cannot take the change
// lock: the export reads without it while no change stands half done (a
// lock file a writer left included), and is refused while a Move's parked
// sub-page or an intent stands.
TEST_F(MenuTextCommands, AnExportByAUserWhoMayOnlyReadTheDrive) {
  const bool root = ::geteuid() == 0;
  if (root && asNobody("true").empty())
    GTEST_SKIP() << "running as root with no way to run a program as nobody";
  putAll(everyKindOfEntry());
  int status = -1;
  const std::string whole = run("quill", "--export", status);
  const fs::path program = root_ / "bin" / "quill";
  fs::create_directories(program.parent_path());
  fs::copy_file(fs::path(QUILL_BUILD_DIR) / "quill", program);
  for (const fs::path& folder : {root_, program.parent_path(), drive_})
    fs::permissions(folder, fs::perms(0755));
  fs::permissions(quill_, fs::perms(0555));
  const std::string command =
      "cd " + quote(quill_.string()) + " && QUILL_DRIVE_C=" + quote(drive_.string()) + " " +
      (root ? asNobody(quote(program.string()) + " --export")
            : quote(program.string()) + " --export") +
      " </dev/null";

  EXPECT_EQ(runCommand(command, &status), whole);
  EXPECT_EQ(status, 0);
  for (const char* halfDone : {"QUILL.TMP", "QUILL.JNL"}) {
    SCOPED_TRACE(halfDone);
    fs::permissions(quill_, fs::perms(0755));
    putQuillFile(halfDone, "left by a change");
    fs::permissions(quill_, fs::perms(0555));
    EXPECT_EQ(runCommand(command, &status),
              "quill: The menu is being changed in another window.\n");
    EXPECT_EQ(status, 1);
    fs::permissions(quill_, fs::perms(0755));
    fs::remove(quill_ / halfDone);
  }
  putQuillFile("QUILL.LCK", "");
  fs::permissions(quill_, fs::perms(0555));
  EXPECT_EQ(runCommand(command, &status), whole) << "beside a lock file a writer left";
  EXPECT_EQ(status, 0);
  fs::permissions(quill_, fs::perms(0755));
}

// The secured edition on a copy of its executable, its owner password
// already set.
class SecuredMenuTextCommands : public MenuTextCommands {
 protected:
  void SetUp() override {
    MenuTextCommands::SetUp();
    if (IsSkipped()) return;
    fs::create_directories(root_ / "bin");
    test_support::copyWithOwnerPassword(fs::path(QUILL_BUILD_DIR) / "quillpw", program_, kOwner);
  }
  // Starts the copy with the arguments, answers its prompt with typed and
  // returns its exit status.
  int answered(const std::string& arguments, const std::string& typed) {
    InTerminal::start(quote(program_.string()) + " " + arguments,
                      Launch().in(quill_.string()).expecting("Enter Password Please"));
    EXPECT_TRUE(session().waitFor("The owner password is needed to"));
    typeLine(typed);
    return session().waitForExit();
  }

  const std::string kOwner = "Owner7";
  const fs::path program_ = root_ / "bin" / "quillpw";
};

TEST_F(SecuredMenuTextCommands, NoOwnerPasswordNoExport) {
  putAll(everyKindOfEntry());
  EXPECT_EQ(answered("--export " + quote(textFile()), "owner7"), 1);
  EXPECT_TRUE(session().waitFor("quillpw: wrong owner password; nothing done"));
  EXPECT_FALSE(fs::exists(textFile()));

  EXPECT_EQ(answered("--export " + quote(textFile()), kOwner), 0);
  const std::string text = readFile(textFile());
  EXPECT_NE(text.find("password: B0 B7 60 60 60 60 60 60"), std::string::npos) << text;
  EXPECT_EQ(session().capture().find(kOwner), std::string::npos) << "shown in the clear";
}

// The secured edition's export takes the change lock too: after a Move a
// killed basic menu left at its first pick, it finishes the Move and
// leaves out nothing.
TEST_F(SecuredMenuTextCommands, ExportFinishesAMoveAKilledMenuLeft) {
  putAll(everyKindOfEntry());
  const FileMap before = pages();
  int status = -1;
  const std::string whole = run("quill", "--export", status);
  ASSERT_NO_FATAL_FAILURE(killAMoveAtItsFirstPick());

  EXPECT_EQ(answered("--export " + quote(textFile()), kOwner), 0);
  EXPECT_EQ(readFile(textFile()), whole);
  EXPECT_EQ(pages(), before);
}

TEST_F(SecuredMenuTextCommands, ImportIsAskedForTooAndARefusalWritesNothing) {
  putAll(everyKindOfEntry());
  int status = -1;
  const std::string text = run("quill", "--export", status);
  std::ofstream(textFile(), std::ios::binary) << text;
  putQuillFile("QUILL.DAT", "spoiled");
  const FileMap before = pages();
  EXPECT_EQ(answered("--import " + quote(textFile()), "wrong"), 1);
  EXPECT_EQ(pages(), before);
  EXPECT_EQ(answered("--import " + quote(textFile()), kOwner), 0);
  EXPECT_EQ(readFile((quill_ / "QUILL.DAT").string()), everyKindOfEntry().at("QUILL.DAT"));
  EXPECT_EQ(readFile((quill_ / "QUILL.DAT.bak").string()), "spoiled");
}

// A signal that ends the program while the owner password is asked for
// ends the command there, as it ends the menu: nothing is imported or
// exported, and the status tells the signal.
TEST_F(SecuredMenuTextCommands, ASignalAtTheOwnerPromptEndsTheCommandAndDoesNothing) {
  putAll(everyKindOfEntry());
  int status = -1;
  std::ofstream(textFile(), std::ios::binary) << run("quill", "--export", status);
  putQuillFile("QUILL.DAT", "spoiled");
  const FileMap before = pages();
  const fs::path exported = root_ / "exported.txt";
  for (const std::string& arguments :
       {"--import " + quote(textFile()), "--export " + quote(exported.string())}) {
    SCOPED_TRACE(arguments);
    InTerminal::start(quote(program_.string()) + " " + arguments,
                      Launch().in(quill_.string()).expecting("Enter Password Please"));
    session().signalProgram("TERM");
    EXPECT_EQ(session().waitForExit(), 128 + SIGTERM);
    EXPECT_EQ(pages(), before);
    EXPECT_FALSE(fs::exists(exported));
  }
}

}  // namespace
}  // namespace e2e
