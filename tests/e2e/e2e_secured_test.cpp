// End to end: the secured edition on a copy of its executable (it writes
// its owner password into itself): the first run's screens and the area it
// writes, the owner check and the commands it leaves open, an entry's and a
// page link's own passwords, and a copy its user may not write.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "e2e/as_nobody.h"
#include "e2e/terminal_fixture.h"
#include "platform/files/lock_files.h"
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

constexpr const char* kFirstPrompt = "Please enter your password:";
constexpr const char* kConfirmPrompt = "Please enter it again to confirm:";

// A program entry without a password that runs "true".
store::OptionRecord launchable(const std::string& title) {
  return {title, "C", "", "true", " ", " ", store::scrambleText(blanks(8))};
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
  // The answer to the first run's prompt, then the same again to confirm.
  void typeTwice(const std::string& password) {
    typeLine(password);
    ASSERT_TRUE(session().waitFor(kConfirmPrompt));
    typeLine(password);
  }
  void firstRun(const std::string& password) {
    const std::string built = readFile(program());
    start("quillpw", kFirstPrompt);
    typeTwice(password);
    ASSERT_TRUE(session().waitFor("Initialization will terminate at next key press!"));
    EXPECT_EQ(session().capture().find(password), std::string::npos) << "shown in the clear";
    session().send("x");
    EXPECT_EQ(session().waitForExit(), 2);
    session_.reset();
    expectAreaWritten(built, password);
  }
  fs::path program() const { return root_ / "bin" / "quillpw"; }
  // Two first runs of the same copy: the fixture's session and the one
  // returned, both at the first prompt.
  std::unique_ptr<TmuxSession> startTwoFirstRuns() {
    start("quillpw", kFirstPrompt);
    auto other = std::make_unique<TmuxSession>(serverName("quill-other"), drive_.string(),
                                               "QUILL_DRIVE_C=" + quote(drive_.string()),
                                               quote(program().string()));
    EXPECT_TRUE(other->waitFor(kFirstPrompt));
    return other;
  }
  // The next start reaches the main menu, and Quit takes the password.
  void expectQuitTakes(const std::string& password) {
    start("quillpw", "Quit Menu");
    session().send("q");
    ASSERT_TRUE(session().waitFor("Enter Password Please"));
    typeLine(password);
    EXPECT_EQ(session().waitForExit(), 0) << session().capture();
  }
  // The copy after a first run (or a change): the bytes as built (as they
  // were before) except the ten after the one tag, which now hold the owner
  // password.
  void expectAreaWritten(const std::string& built, const std::string& password,
                         bool asBuiltBefore = true) {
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
    if (asBuiltBefore) {
      EXPECT_EQ(asBuilt.find('\0'), std::string::npos) << "as built " << shown(asBuilt);
    }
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
  const std::string built = readFile(program());
  start("quillpw", kFirstPrompt);
  auto rows = session().lines();
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[0], "This Menu Must Be Initialized With a Password.");
  EXPECT_EQ(rows[1], "");
  EXPECT_EQ(rows[2].rfind(kFirstPrompt, 0), 0u) << rows[2];
  typeLine("   ");  // blanks only: asked again on the next line
  ASSERT_TRUE(session().waitUntil([](const std::string& screen) {
    const auto lines = rowsOf(screen);
    return lines.size() > 3 && lines[3].rfind(kFirstPrompt, 0) == 0;
  }));
  typeTwice("Secret9");
  ASSERT_TRUE(session().waitFor("Initialization will terminate at next key press!"));
  rows = session().lines();
  const std::vector<std::string> shown = {"Please enter your password: *******",
                                          "Please enter it again to confirm: *******",
                                          "",
                                          "You Now Have Access Privilages.",
                                          "",
                                          "At the DOS Prompt type QLR in upper or lower case!",
                                          "",
                                          "Initialization will terminate at next key press!"};
  ASSERT_GE(rows.size(), 11u);
  EXPECT_EQ(std::vector<std::string>(rows.begin() + 3, rows.begin() + 11), shown)
      << session().capture();
  EXPECT_EQ(session().capture().find("Secret"), std::string::npos) << "shown in the clear";
  session().send("x");
  EXPECT_EQ(session().waitForExit(), 2);
  // The line left on the terminal is longer than the window's 80 columns.
  EXPECT_TRUE(session().waitUntil([](std::string screen) {
    screen.erase(std::remove(screen.begin(), screen.end(), '\n'), screen.end());
    return screen.find(
               "At the DOS Prompt type QLR in upper or lower case! (here: qlrpw, or qlr "
               "--secured)") != std::string::npos;
  })) << session().capture();
  expectAreaWritten(built, "Secret9");

  start("quillpw", "Quit Menu");
  EXPECT_EQ(session().capture().find(kFirstPrompt), std::string::npos);
  EXPECT_TRUE(session().waitFor("Menu system courtesy of"));
  session().send("q");
  ASSERT_TRUE(session().waitFor("Enter Password Please"));
  typeLine("Secret9");
  EXPECT_EQ(session().waitForExit(), 0) << session().capture();
}

// The owner prompt ends at its eighth key, so a longer first-run password
// could never be typed there again: the first run takes seven characters
// and rings at the eighth, and what it stores is what was typed.
TEST_F(SecuredEdition, FirstRunPromptTakesSevenCharactersAndRingsAtTheEighth) {
  const std::string built = readFile(program());
  start("quillpw", kFirstPrompt);
  const bool bellReadable = session().format("#{window_bell_flag}") == "0";
  session().sendText("abcdefgh");
  ASSERT_TRUE(session().waitFor("Please enter your password: *******"));
  if (bellReadable) {
    EXPECT_TRUE(session().waitUntil([&] { return session().bellRang(); })) << "the eighth was silent";
  }
  EXPECT_TRUE(session().staysFor([](const std::string& screen) {
    return screen.find("********") == std::string::npos;
  })) << "an eighth character was taken";
  session().send("Enter");
  ASSERT_TRUE(session().waitFor(kConfirmPrompt));
  typeLine("abcdefg");
  ASSERT_TRUE(session().waitFor("Initialization will terminate at next key press!"));
  session().send("x");
  EXPECT_EQ(session().waitForExit(), 2);
  expectAreaWritten(built, "abcdefg");
  expectQuitTakes("abcdefg");
}

TEST_F(SecuredEdition, FirstRunConfirmationThatDiffersSaysSoAndStartsThePromptAgain) {
  const std::string built = readFile(program());
  start("quillpw", kFirstPrompt);
  typeLine("Owner7");
  ASSERT_TRUE(session().waitFor(kConfirmPrompt));
  typeLine("Owner8");
  ASSERT_TRUE(session().waitFor("The two passwords differ."));
  ASSERT_TRUE(session().waitUntil([](const std::string& screen) {
    const auto lines = rowsOf(screen);
    return lines.size() > 6 && lines[4] == "The two passwords differ." &&
           lines[6].rfind(kFirstPrompt, 0) == 0;
  }));
  EXPECT_TRUE(readFile(program()) == built) << "written before the two agreed";
  typeTwice("Owner8");
  ASSERT_TRUE(session().waitFor("Initialization will terminate at next key press!"));
  session().send("x");
  EXPECT_EQ(session().waitForExit(), 2);
  expectAreaWritten(built, "Owner8");
}

// Two first runs of the same copy at the same moment, each with its own
// password, confirmed with Enter in both at once: the lock lets one write
// and the other finds the area set; the stored password is the one that
// was reported as set.
TEST_F(SecuredEdition, TwoFirstRunsAtTheSameMomentStoreOnePasswordAndTellTheOther) {
  const std::string built = readFile(program());
  const auto second = startTwoFirstRuns();
  TmuxSession& other = *second;
  typeLine("first1");
  other.sendText("second2");
  other.send("Enter");
  ASSERT_TRUE(session().waitFor(kConfirmPrompt));
  ASSERT_TRUE(other.waitFor(kConfirmPrompt));
  session().sendText("first1");
  other.sendText("second2");
  ASSERT_TRUE(session().waitFor("Please enter it again to confirm: ******"));
  ASSERT_TRUE(other.waitFor("Please enter it again to confirm: *******"));
  session().send("Enter");
  other.send("Enter");

  const std::string done = "Initialization will terminate at next key press!";
  const std::string told = "set meanwhile by another run";
  const auto ended = [&](const std::string& screen) {
    return screen.find(done) != std::string::npos || screen.find(told) != std::string::npos;
  };
  ASSERT_TRUE(session().waitUntil(ended));
  ASSERT_TRUE(other.waitUntil(ended));
  const bool firstWon = session().capture().find(done) != std::string::npos;
  TmuxSession& winner = firstWon ? session() : other;
  TmuxSession& loser = firstWon ? other : session();
  EXPECT_EQ(loser.waitForExit(), 1) << loser.capture();
  EXPECT_NE(loser.capture().find(told), std::string::npos) << loser.capture();
  EXPECT_EQ(winner.capture().find(told), std::string::npos) << winner.capture();
  winner.send("x");
  EXPECT_EQ(winner.waitForExit(), 2);
  expectAreaWritten(built, firstWon ? "first1" : "second2");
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

// A wrong owner password holds the menu for a second: a guess typed right
// after it is dropped with it, and an answer once the menu is back is taken.
TEST_F(SecuredEdition, AGuessTypedAfterAWrongPasswordIsDropped) {
  firstRun("Owner7");
  putMainPage({launchable("^Zeta")});
  start("quillpw", "Quit Menu");
  press("e", "Enter Password Please");
  const auto sent = std::chrono::steady_clock::now();
  session().sendText("Owner\reOwner7\r");
  expectRefusedBackAtTheMenu();
  EXPECT_GE(std::chrono::steady_clock::now() - sent, std::chrono::seconds(1))
      << "the refusal held the prompt";
  EXPECT_TRUE(session().staysFor([&] { return session().capture().find("Zeta") == std::string::npos; }))
      << "the guess typed ahead opened the list:\n" << session().capture();

  press("e", "Enter Password Please");
  typeLine("Owner7");
  ASSERT_TRUE(session().waitFor("Zeta"));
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

// The other order: one first run ends while the second is still asking;
// the second, confirmed afterwards, finds its own executable replaced by
// the first run's copy and the password set there.
TEST_F(SecuredEdition, AFirstRunConfirmedAfterAnotherHasEndedIsToldAndStoresNothing) {
  const std::string built = readFile(program());
  const auto second = startTwoFirstRuns();
  TmuxSession& other = *second;
  typeTwice("first1");
  ASSERT_TRUE(session().waitFor("Initialization will terminate at next key press!"));
  session().send("x");
  EXPECT_EQ(session().waitForExit(), 2);
  other.sendText("second2");
  other.send("Enter");
  ASSERT_TRUE(other.waitFor(kConfirmPrompt));
  other.sendText("second2");
  other.send("Enter");
  EXPECT_EQ(other.waitForExit(), 1) << other.capture();
  EXPECT_TRUE(other.waitFor("set meanwhile by another run"));
  expectAreaWritten(built, "first1");
}

// Refused before anything is asked: the program ends by itself, no key
// sent, with the path of the file to mend; nothing changes beside it. A
// file without a write bit is refused even for root, who could write it.
TEST_F(SecuredEdition, ACopyWithoutAWriteBitIsRefusedBeforeAnythingIsAsked) {
  fs::permissions(program(), fs::perms(0555));
  const std::string built = readFile(program());
  const std::string message = "Permission denied: " + program().string();
  launch(quote(program().string()), message);
  EXPECT_EQ(session().waitForExit(), 1) << session().capture();
  EXPECT_EQ(session().capture().find(kFirstPrompt), std::string::npos) << session().capture();
  expectTerminalRestored();
  EXPECT_TRUE(readFile(program()) == built) << "the copy changed";
  EXPECT_EQ(test_support::namesIn(program().parent_path()),
            (std::set<std::string>{"qlr", "quillpw"}))
      << "a new copy was left behind";
}

// A writable copy in a folder where no new copy can be made, run by a user
// who is not root (root may write any folder).
TEST_F(SecuredEdition, ACopyInAFolderItsUserMayNotWriteIsRefusedBeforeAnythingIsAsked) {
  const bool root = geteuid() == 0;
  if (root && asNobody("true").empty())
    GTEST_SKIP() << "running as root with no way to run a program as nobody";
  fs::permissions(root_, fs::perms(0755));  // the user must reach the folders
  fs::permissions(drive_, fs::perms(0755));
  fs::permissions(quill_, fs::perms(0755));
  const fs::path folder = root_ / "locked";
  fs::create_directories(folder);
  const fs::path copy = folder / "quillpw";
  fs::copy_file(fs::path(QUILL_BUILD_DIR) / "quillpw", copy);
  if (root) {
    ASSERT_EQ(::chown(copy.c_str(), 65534, 65534), 0);
  }
  fs::permissions(copy, fs::perms(0755));
  fs::permissions(folder, fs::perms(0555));
  const std::string built = readFile(copy);

  const std::string command = quote(copy.string());
  launch(root ? asNobody(command) : command, "Permission denied: " + copy.string());
  EXPECT_EQ(session().waitForExit(), 1) << session().capture();
  EXPECT_EQ(session().capture().find(kFirstPrompt), std::string::npos) << session().capture();
  session_.reset();

  fs::permissions(folder, fs::perms(0755));
  EXPECT_TRUE(readFile(copy) == built) << "the copy changed";
  EXPECT_EQ(test_support::namesIn(folder), std::set<std::string>{"quillpw"})
      << "a new copy was left behind";
}

// quillpw --change-password on the terminal: the current password, then
// the new one twice, all shown as stars; the terminal given back whatever
// the answer; only the right current password and two equal new ones
// change the file.
TEST_F(SecuredEdition, ChangePasswordAsksForTheCurrentOneAndTheNewOneTwice) {
  firstRun("Owner7");
  const struct Case {
    const char* name;
    const char* current;
    const char* confirmation;  // of the new password "New1"
    int status;
    const char* message;
  } cases[] = {
      {"wrong current password", "owner7", nullptr, 1,
       "Wrong password: the owner password is unchanged."},
      {"confirmation differs", "Owner7", "New2", 1,
       "The two passwords differ. The owner password is unchanged."},
      {"right current password", "Owner7", "New1", 0, "The owner password has been changed."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = readFile(program());
    start("quillpw", "Please enter the current password:", " --change-password");
    typeLine(c.current);
    if (c.confirmation != nullptr) {
      ASSERT_TRUE(session().waitFor("Please enter the new password:"));
      typeLine("New1");
      ASSERT_TRUE(session().waitFor(kConfirmPrompt));
      typeLine(c.confirmation);
    }
    EXPECT_EQ(session().waitForExit(), c.status) << session().capture();
    EXPECT_TRUE(session().waitFor(c.message));
    expectTerminalRestored();
    session_.reset();
    if (c.status != 0) {
      EXPECT_TRUE(readFile(program()) == before) << "the copy changed";
    } else {
      expectAreaWritten(before, "New1", false);
    }
  }
  expectQuitTakes("New1");
}

// A secured menu already running (an idle kiosk) when the owner password
// is changed takes the new one at once, for Edit and for Quit, and no
// longer the old one.
TEST_F(SecuredEdition, ARunningMenuTakesAChangedPasswordAtOnce) {
  firstRun("Owner7");
  putMainPage({launchable("^Zeta")});
  start("quillpw", "Quit Menu");
  TmuxSession change(serverName("quill-change"), drive_.string(),
                     "QUILL_DRIVE_C=" + quote(drive_.string()),
                     quote(program().string()) + " --change-password");
  ASSERT_TRUE(change.waitFor("Please enter the current password:"));
  for (const char* line : {"Owner7", "New1", "New1"}) {
    change.sendText(line);
    change.send("Enter");
  }
  ASSERT_EQ(change.waitForExit(), 0) << change.capture();

  press("e", "Enter Password Please");
  typeLine("Owner7");
  expectRefusedBackAtTheMenu();
  EXPECT_TRUE(session().staysFor([&] { return session().capture().find("Zeta") == std::string::npos; }))
      << "the old password opened Edit:\n" << session().capture();
  press("e", "Enter Password Please");
  typeLine("New1");
  ASSERT_TRUE(session().waitFor("Zeta")) << "the new password did not open Edit";
  session().send("Escape");
  ASSERT_TRUE(session().waitUntilGone("Zeta"));
  press("q", "Enter Password Please");
  typeLine("Owner7");
  expectRefusedBackAtTheMenu();
  EXPECT_FALSE(fs::exists(quill_ / "QUILL.BAT")) << "the old password quit";
  press("q", "Enter Password Please");
  typeLine("New1");
  EXPECT_EQ(session().waitForExit(), 0) << session().capture();
}

// While another program holds a lock on the executable, the change goes on
// or ends within five seconds: a reader's flock (shared or exclusive) on
// the executable keeps nobody out; a writer that keeps the rewrite's lock
// makes the command end with status 1 after five seconds, the file as it
// was and no lock file left beside it.
TEST_F(SecuredEdition, ChangePasswordWaitsForAnotherProgramsLockFiveSecondsAtMost) {
  firstRun("Owner7");
  const std::string lockFile = (root_ / "bin" / ".quillpw.quill-lock").string();
  const struct Case {
    const char* name;
    int flock;  // on the executable; 0: the rewrite's own lock instead
    int status;
    const char* message;
  } cases[] = {
      {"a reader's shared flock", LOCK_SH, 0, "The owner password has been changed."},
      {"a reader's exclusive flock", LOCK_EX, 0, "The owner password has been changed."},
      {"another writer's lock", 0, 1, "the executable is locked by another program: try again"},
  };
  std::string password = "Owner7";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = readFile(program());
    int holder = -1;
    if (c.flock != 0) {
      holder = ::open(program().c_str(), O_RDONLY | O_CLOEXEC);
      ASSERT_EQ(::flock(holder, c.flock | LOCK_NB), 0);
    } else {
      holder = platform::takeLockFile(lockFile, 0600, std::chrono::milliseconds(0));
    }
    ASSERT_GE(holder, 0);
    start("quillpw", "Please enter the current password:", " --change-password");
    typeLine(password);
    ASSERT_TRUE(session().waitFor("Please enter the new password:"));
    typeLine("New1");
    ASSERT_TRUE(session().waitFor(kConfirmPrompt));
    const auto typed = std::chrono::steady_clock::now();
    typeLine("New1");
    EXPECT_TRUE(session().waitFor(c.message)) << session().capture();
    EXPECT_EQ(session().waitForExit(), c.status) << session().capture();
    const auto waited = std::chrono::steady_clock::now() - typed;
    session_.reset();
    if (c.flock != 0) {
      ::close(holder);
      expectAreaWritten(before, "New1", false);
      password = "New1";
      // The next case changes it to the same again, which is a change too.
    } else {
      platform::giveUpLockFile(holder, lockFile);
      EXPECT_GE(waited, std::chrono::milliseconds(4900));
      EXPECT_TRUE(readFile(program()) == before) << "the copy changed";
    }
    EXPECT_EQ(test_support::namesIn(root_ / "bin"), (std::set<std::string>{"quillpw", "qlr"}));
  }
}

// A rewrite killed before its rename leaves its copy and its lock file
// beside the executable: the next start removes them, and nothing else.
TEST_F(SecuredEdition, TheStartRemovesWhatAKilledRewriteLeftBesideTheExecutable) {
  firstRun("Owner7");
  const fs::path bin = root_ / "bin";
  for (const char* name : {".quillpw.quill-tmp-Ab12Cd", ".quillpw.quill-lock",
                           ".qlr.quill-tmp-Ab12Cd", ".quillpw.quill-tmp-Ab12Cd.old"})
    std::ofstream(bin / name) << "left";
  start("quillpw", "Quit Menu");
  EXPECT_EQ(test_support::namesIn(bin),
            (std::set<std::string>{"quillpw", "qlr", ".qlr.quill-tmp-Ab12Cd",
                                   ".quillpw.quill-tmp-Ab12Cd.old"}));
  session().send("q");
  ASSERT_TRUE(session().waitFor("Enter Password Please"));
  typeLine("Owner7");
  EXPECT_EQ(session().waitForExit(), 0) << session().capture();
}

// A change whose new copy of the executable cannot be written (here past
// the file size limit) ends with status 1 and a message that names the
// program, the executable's path and the failure; the file stays as it
// was and no copy is left beside it.
TEST_F(SecuredEdition, AChangeThatCannotWriteItsCopyNamesTheExecutable) {
  firstRun("Owner7");
  const std::string before = readFile(program());
  launch("sh -c " + quote("ulimit -f 64; exec " + quote(program().string()) +
                          " --change-password"),
         "Please enter the current password:");
  typeLine("Owner7");
  ASSERT_TRUE(session().waitFor("Please enter the new password:"));
  typeLine("New1");
  ASSERT_TRUE(session().waitFor(kConfirmPrompt));
  typeLine("New1");
  EXPECT_EQ(session().waitForExit(), 1) << session().capture();
  EXPECT_TRUE(session().waitFor("quillpw: " + program().string() + ": Disk full"));
  session_.reset();
  EXPECT_TRUE(readFile(program()) == before) << "the copy changed";
  EXPECT_EQ(test_support::namesIn(program().parent_path()),
            (std::set<std::string>{"qlr", "quillpw"}))
      << "a new copy was left behind";
}

// The option is the secured edition's alone and its help says so; the
// basic edition refuses it as any other argument, without a terminal.
TEST(ChangePasswordOption, OnlyTheSecuredEditionTakesItAndItsHelpNamesIt) {
  const std::string build = QUILL_BUILD_DIR;
  int status = -1;
  const std::string help = runCommand(quote(build + "/quillpw") + " --help", &status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(help.find("--change-password"), std::string::npos) << help;
  const std::string basicHelp = runCommand(quote(build + "/quill") + " --help", &status);
  EXPECT_EQ(basicHelp.find("--change-password"), std::string::npos) << basicHelp;
  const std::string refused =
      runCommand(quote(build + "/quill") + " --change-password </dev/null", &status);
  EXPECT_EQ(status, 1) << refused;
  EXPECT_NE(refused.find("--change-password"), std::string::npos) << refused;
}

}  // namespace
}  // namespace e2e
