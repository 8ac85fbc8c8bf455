// End to end: the secured edition on a copy of its executable (it writes
// its owner password into itself): the first run's screens and the area it
// writes, the owner check and the commands it leaves open, an entry's and a
// page link's own passwords, and a copy its user may not write.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/terminal_fixture.h"
#include "store/option_record.h"
#include "store/scramble.h"
#include "support/owner_area.h"
#include "support/records.h"
#include "support/shown_bytes.h"
#include "support/temp_dir.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using test_support::areaFor;
using test_support::blanks;
using test_support::kAreaLength;
using test_support::readFile;
using test_support::shown;

// A program entry without a password that runs "true".
store::OptionRecord launchable(const std::string& title) {
  return {title, "C", "", "true", " ", " ", store::scrambleText(blanks(8))};
}

// The ways of running a command as the user nobody, each given the command.
std::vector<std::string> waysAsNobody(const std::string& command) {
  return {"setpriv --reuid=65534 --regid=65534 --clear-groups " + command,
          "runuser -u nobody -- " + command, "su nobody -s /bin/sh -c " + quote(command)};
}

// The command run as nobody by the first way that works on this host;
// empty when none does.
std::string asNobody(const std::string& command) {
  const std::vector<std::string> probes = waysAsNobody("id -u");
  const std::vector<std::string> ways = waysAsNobody(command);
  for (size_t i = 0; i < ways.size(); ++i)
    if (runCommand(probes[i]) == "65534\n") return ways[i];
  return "";
}

class SecuredEdition : public InTerminal {
 protected:
  void SetUp() override {
    InTerminal::SetUp();
    fs::create_directories(root_ / "bin");
    fs::create_directories(quill_);
    for (const char* program : {"quillpw", "qlr"})
      fs::copy_file(fs::path(QUILL_BUILD_DIR) / program, root_ / "bin" / program);
  }
  // Starts the copy of a program, or a command, and waits for expect.
  void start(const std::string& program, const std::string& expect,
             const std::string& arguments = "") {
    launch(quote((root_ / "bin" / program).string()) + arguments, expect);
  }
  void launch(const std::string& command, const std::string& expect) {
    InTerminal::start(command, Launch().expecting(expect));
  }
  void firstRun(const std::string& password) {
    const std::string built = readFile(root_ / "bin" / "quillpw");
    start("quillpw", "Please enter your password:");
    typeLine(password);
    ASSERT_TRUE(session().waitFor("Initialization will terminate at next key press!"));
    EXPECT_EQ(session().capture().find(password), std::string::npos) << "shown in the clear";
    session().send("x");
    EXPECT_EQ(session().waitForExit(), 2);
    session_.reset();
    expectAreaWritten(built, password.substr(0, 7));
  }
  // The copy after a first run: the bytes as built except the ten after the
  // one tag, which now hold the owner password.
  void expectAreaWritten(const std::string& built, const std::string& password) {
    const std::string now = readFile(root_ / "bin" / "quillpw");
    ASSERT_EQ(now.size(), built.size());
    const size_t tag = now.find("<*!@");
    ASSERT_NE(tag, std::string::npos) << "the tag is gone";
    EXPECT_EQ(now.find("<*!@", tag + 1), std::string::npos) << "the tag stands twice";
    const size_t at = tag + 4;
    ASSERT_LE(at + kAreaLength, now.size());
    EXPECT_EQ(now.substr(0, at), built.substr(0, at)) << "changed before the area";
    EXPECT_EQ(now.substr(at + kAreaLength), built.substr(at + kAreaLength)) << "changed after it";
    const std::string asBuilt = store::unscrambleText(built.substr(at, kAreaLength));
    EXPECT_EQ(asBuilt.find('\0'), std::string::npos) << "as built " << shown(asBuilt);
    const std::string area = store::unscrambleText(now.substr(at, kAreaLength));
    EXPECT_EQ(area, areaFor(password)) << shown(area) << " for the password " << password;
  }
  void putMainPage(const std::vector<store::OptionRecord>& records) {
    putQuillFile("QUILL.DAT", test_support::pageOf(records));
  }
  // A wrong password refused: the prompt gone, the main menu back.
  void expectRefusedBackAtTheMenu() {
    ASSERT_TRUE(session().waitUntilGone("Enter Password Please"));
    ASSERT_TRUE(session().waitFor("Quit Menu"));
  }
};

TEST_F(SecuredEdition, FirstRunSetsTheOwnerPasswordThatGuardsTheCommands) {
  const auto before = fs::status(root_ / "bin" / "quillpw").permissions();
  firstRun("Owner7");
  EXPECT_EQ(fs::status(root_ / "bin" / "quillpw").permissions(), before);

  start("quillpw", "Quit Menu");
  session().send("q");
  ASSERT_TRUE(session().waitFor("Enter Password Please"));
  typeLine("owner7");  // case counts: refused, back to the menu
  expectRefusedBackAtTheMenu();
  EXPECT_FALSE(fs::exists(quill_ / "QUILL.BAT"));
  session().send("q");
  ASSERT_TRUE(session().waitFor("Enter Password Please"));
  typeLine("Owner7");
  EXPECT_EQ(session().waitForExit(), 0) << session().capture();
}

TEST_F(SecuredEdition, AnEntryWithItsOwnPasswordIsAskedForBeforeTheLaunch) {
  firstRun("Owner7");
  const store::OptionRecord guarded{"^Guarded", "C", "", "true", " ", " ",
                                    store::scrambleText("pw      ")};
  putMainPage({guarded});
  start("qlr", "Quit Menu", " --secured");
  session().send("Down");  // the secured edition's first item has no hot key
  session().send("Up");
  session().send("Enter");
  ASSERT_TRUE(session().waitFor("Guarded"));
  session().send("g");
  ASSERT_TRUE(session().waitFor("Enter Password Please"));
  typeLine("nope");
  expectRefusedBackAtTheMenu();
  EXPECT_FALSE(fs::exists(quill_ / "QUILL.BAT"));
  session().send("Enter");
  ASSERT_TRUE(session().waitFor("Guarded"));
  session().send("g");
  ASSERT_TRUE(session().waitFor("Enter Password Please"));
  typeLine("pw");
  // Launched: the batch ran "true" and the cycle brought the menu back.
  EXPECT_TRUE(pollUntil([&] { return fs::exists(quill_ / "QUILL.BAT"); }));
  const std::string text = quillFile("QUILL.BAT");
  EXPECT_NE(text.find("\r\ntrue \r\n"), std::string::npos) << text;
  EXPECT_TRUE(session().waitFor("Quit Menu"));
}

TEST_F(SecuredEdition, FirstRunShowsItsScreensWritesTheAreaAndTheSecondRunReachesTheMenu) {
  const std::string built = readFile(root_ / "bin" / "quillpw");
  start("quillpw", "Please enter your password:");
  auto rows = session().lines();
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[0], "This Menu Must Be Initialized With a Password.");
  EXPECT_EQ(rows[1], "");
  EXPECT_EQ(rows[2].rfind("Please enter your password:", 0), 0u) << rows[2];
  typeLine("   ");  // blanks only: asked again on the next line
  ASSERT_TRUE(session().waitUntil([](const std::string& screen) {
    const auto lines = rowsOf(screen);
    return lines.size() > 3 && lines[3].rfind("Please enter your password:", 0) == 0;
  }));
  typeLine("  Secret9xyz ");  // ten characters between blanks: seven are kept
  ASSERT_TRUE(session().waitFor("Initialization will terminate at next key press!"));
  rows = session().lines();
  const std::vector<std::string> closing = {"",
                                            "You Now Have Access Privilages.",
                                            "",
                                            "At the DOS Prompt type QLR in upper or lower case!",
                                            "",
                                            "Initialization will terminate at next key press!"};
  ASSERT_GE(rows.size(), 10u);
  EXPECT_EQ(std::vector<std::string>(rows.begin() + 4, rows.begin() + 10), closing)
      << session().capture();
  EXPECT_EQ(session().capture().find("Secret"), std::string::npos) << "shown in the clear";
  session().send("x");
  EXPECT_EQ(session().waitForExit(), 2);
  expectAreaWritten(built, "Secret9");

  start("quillpw", "Quit Menu");
  EXPECT_EQ(session().capture().find("Please enter your password"), std::string::npos);
  EXPECT_TRUE(session().waitFor("Menu system courtesy of"));
  session().send("q");
  ASSERT_TRUE(session().waitFor("Enter Password Please"));
  typeLine("Secret9");
  EXPECT_EQ(session().waitForExit(), 0) << session().capture();
}

TEST_F(SecuredEdition, PInTheMainMenuOnlySoundsTheListBeep) {
  firstRun("Owner7");
  putMainPage({launchable("^Zeta")});
  start("quillpw", "Quit Menu");
  const bool bellReadable = session().format("#{window_bell_flag}") == "0";
  const auto before = withClockMasked(session().lines());
  const auto unchanged = [&](const std::string& screen) {
    return withClockMasked(rowsOf(screen)) == before;
  };
  session().send("p");
  if (bellReadable) {
    // The bell shows the key was read: the screen must be as it was.
    EXPECT_TRUE(session().waitUntil([&] { return session().bellRang(); })) << "P sounded nothing";
    const std::string screen = session().capture();
    EXPECT_TRUE(unchanged(screen)) << screen;
  } else {
    EXPECT_TRUE(session().staysFor(unchanged)) << "no bell flag to watch";
  }
  // The item is still there for the bar, and opens without a password.
  press("Enter", "Zeta");
  EXPECT_EQ(session().capture().find("Enter Password Please"), std::string::npos);
}

TEST_F(SecuredEdition, HelpAndProgramsMenuNeverAskForTheOwnerPassword) {
  firstRun("Owner7");
  fs::copy_file(fs::path(QUILL_SOURCE_DIR) / "docs" / "QUILL.HLP", quill_ / "QUILL.HLP");
  putMainPage({launchable("^Zeta")});
  start("quillpw", "Quit Menu");
  press("h", "] HELP document [");
  EXPECT_EQ(session().capture().find("Enter Password Please"), std::string::npos);
  session().send("Escape");
  ASSERT_TRUE(session().waitUntilGone("] HELP document ["));
  ASSERT_TRUE(session().waitFor("Quit Menu"));
  press("Enter", "Zeta");  // the bar stands on Programs Menu
  EXPECT_EQ(session().capture().find("Enter Password Please"), std::string::npos);
  session().send("z");
  EXPECT_EQ(session().waitForExit(), 0) << session().capture();
  const std::string batch = quillFile("QUILL.BAT");
  EXPECT_NE(batch.find("\r\ntrue"), std::string::npos) << batch;
}

TEST_F(SecuredEdition, AWrongPasswordAtEditRedrawsTheMainMenuWithoutTheForm) {
  firstRun("Owner7");
  putMainPage({launchable("^Zeta")});
  const std::string page = quillFile("QUILL.DAT");
  start("quillpw", "Menu system courtesy of");
  press("e", "Enter Password Please");
  typeLine("Owner");
  expectRefusedBackAtTheMenu();
  const std::string screen = session().capture();
  // The backdrop was drawn afresh: the credits, shown once a run, are gone.
  EXPECT_EQ(screen.find("Menu system courtesy of"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("Zeta"), std::string::npos) << "the list of entries opened:\n" << screen;
  EXPECT_EQ(screen.find("] Menu Parameters ["), std::string::npos) << screen;

  press("e", "Enter Password Please");
  typeLine("Owner7");
  ASSERT_TRUE(session().waitFor("Zeta"));
  session().send("Escape");
  ASSERT_TRUE(session().waitUntilGone("Zeta"));
  EXPECT_EQ(quillFile("QUILL.DAT"), page);
}

TEST_F(SecuredEdition, APageLinksPasswordGuardsItsSubPage) {
  firstRun("Owner7");
  putMainPage({test_support::linkRecord("^Locked", store::scrambleText("key1    "))});
  putQuillFile("QUILL.001", launchable("^Inner").toBytes());
  start("quillpw", "Quit Menu");
  press("Enter", "Locked");
  press("l", "Enter Password Please");
  typeLine("key");
  expectRefusedBackAtTheMenu();
  EXPECT_EQ(session().capture().find("Inner"), std::string::npos) << session().capture();

  press("Enter", "Locked");
  press("l", "Enter Password Please");
  typeLine("key1");
  ASSERT_TRUE(session().waitFor("Inner"));
  session().send("i");  // the sub-page's entry has no password of its own
  EXPECT_EQ(session().waitForExit(), 0) << session().capture();
  const std::string batch = quillFile("QUILL.BAT");
  EXPECT_NE(batch.find("\r\ntrue"), std::string::npos) << batch;
}

// A copy its user may not write: a read-only file in a folder the user
// could write (the rename of a new copy would get past the file's mode),
// and a writable file in a folder where no new copy can be made.
TEST_F(SecuredEdition, ACopyItsUserMayNotWriteEndsTheFirstRunWithPermissionDenied) {
  const bool root = geteuid() == 0;
  if (root && asNobody("true").empty())
    GTEST_SKIP() << "running as root with no way to run a program as nobody";
  struct Case {
    const char* name;
    fs::perms folder;
    fs::perms file;
    bool fileOwnedByUser;
  };
  const Case cases[] = {
      {"read-only file, writable folder", fs::perms::all, fs::perms(0555), false},
      {"writable file, read-only folder", fs::perms(0555), fs::perms(0755), true},
  };
  fs::permissions(root_, fs::perms(0755));  // the user must reach the folders
  fs::permissions(drive_, fs::perms(0755));
  fs::permissions(quill_, fs::perms(0755));
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = root_ / ("locked" + std::to_string(++number));
    fs::create_directories(folder);
    const fs::path program = folder / "quillpw";
    fs::copy_file(fs::path(QUILL_BUILD_DIR) / "quillpw", program);
    if (root && c.fileOwnedByUser) {
      ASSERT_EQ(::chown(program.c_str(), 65534, 65534), 0);
    }
    fs::permissions(program, c.file);
    fs::permissions(folder, c.folder);
    const std::string built = readFile(program);

    const std::string command = quote(program.string());
    launch(root ? asNobody(command) : command, "Please enter your password:");
    typeLine("Owner7");
    EXPECT_EQ(session().waitForExit(), 1) << session().capture();
    EXPECT_TRUE(session().waitFor("Permission denied"));
    EXPECT_EQ(session().capture().find("You Now Have Access Privilages."), std::string::npos);
    session_.reset();

    fs::permissions(folder, fs::perms(0755));
    EXPECT_TRUE(readFile(program) == built) << "the copy changed";
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"quillpw"}) << "a new copy was left behind";
  }
}

}  // namespace
}  // namespace e2e
