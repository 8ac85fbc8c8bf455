// End to end: the maintenance commands driven by their real key dialogue in
// a terminal, through the start cycle on a temporary drive: an entry added
// with the form and then launched, and a page link moved together with its
// sub-page file and opened afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/recorder.h"
#include "e2e/terminal_fixture.h"
#include "store/option_record.h"
#include "support/records.h"
#include "support/shown_bytes.h"
#include "support/temp_dir.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using test_support::blanks;
using test_support::shown;

// A program entry that starts the recording script in \TOOLS with the
// words of its run name after the script's name.
store::OptionRecord recorderEntry(const std::string& title, const std::string& word) {
  return {title, "C", "TOOLS", "record.sh " + word, " ", " ", blanks(8)};
}

class MaintenanceInTerminal : public InTerminal {
 protected:
  void start() { InTerminal::start(built("qlr"), Launch().withEnv(recorder_.env())); }
  // The menu of a new run of the menu program: the credits stand beside it
  // only in the first main menu of a run.
  void expectMenuBackInANewRun() {
    EXPECT_TRUE(session().waitFor("Menu system courtesy of"));
    EXPECT_TRUE(session().waitFor("Quit Menu"));
  }

  Recorder recorder_{drive_};
};

TEST_F(MaintenanceInTerminal, AnEntryAddedThroughTheFormIsOneRecordAndLaunchesThroughTheCycle) {
  const store::OptionRecord first = test_support::programRecord("^First");
  putQuillFile("QUILL.DAT", first.toBytes());
  start();

  press("a", "First");  // the list of the main page, with the new slot below
  session().send("Down");  // the blank slot has no hot key: the bar picks it
  press("Enter", "] Menu Parameters [");
  typeLine("^Record");
  typeLine("C");
  typeLine("TOOLS");
  typeLine("record.sh");
  typeLine("y");  // run options asked for, stored as typed
  typeLine("n");  // anything but Y becomes a blank
  ASSERT_TRUE(session().waitFor("Do you wish to continue?"));
  session().send("s");
  ASSERT_TRUE(session().waitUntilGone("] Menu Parameters ["));
  ASSERT_TRUE(session().waitFor("Quit Menu"));

  const std::string page = quillFile("QUILL.DAT");
  ASSERT_EQ(page.size(), 2 * store::kRecordLength) << shown(page);
  EXPECT_EQ(page.substr(0, store::kRecordLength), first.toBytes()) << "the first entry changed";
  const std::string added = page.substr(store::kRecordLength);
  const std::string expected = test_support::padded("^Record", 26) + "C" +
                               test_support::padded("TOOLS", 32) +
                               test_support::padded("record.sh", 32) + "y" + " ";
  EXPECT_EQ(added.substr(0, 93), expected) << shown(added);
  // The basic edition edits no password: the field holds no password,
  // whatever filler the fresh slot kept.
  const std::string password = added.substr(93);
  EXPECT_TRUE(password == blanks(8) || password == std::string(8, '\0')) << shown(password);

  press("p", "Record");
  press("r", "] Option [");
  typeLine("alpha beta");
  EXPECT_EQ(recorder_.takeRun(), recorder_.inTools({"alpha", "beta"}));
  expectMenuBackInANewRun();
  quit();
}

TEST_F(MaintenanceInTerminal, AMovedPageLinkTakesItsSubPageAlongAndStillOpensIt) {
  const store::OptionRecord alpha = test_support::linkRecord("^Alpha", blanks(8));
  const store::OptionRecord beta = test_support::programRecord("^Beta");
  const store::OptionRecord gamma = test_support::linkRecord("^Gamma", blanks(8));
  putQuillFile("QUILL.DAT", test_support::pageOf({alpha, beta, gamma}));
  const std::string alphaPage = recorderEntry("^Orange", "orange").toBytes();
  const std::string gammaPage = test_support::pageOf(
      {recorderEntry("^Tomato", "tomato"), recorderEntry("^Pepper", "pepper")});
  putQuillFile("QUILL.001", alphaPage);
  putQuillFile("QUILL.003", gammaPage);
  start();

  press("m", "Gamma");
  press("g", "Move Option and Page");
  session().send("m");
  ASSERT_TRUE(session().waitUntilGone("Move Option and Page"));
  ASSERT_TRUE(session().waitFor("Alpha"));  // the list for the second pick
  session().send("a");
  ASSERT_TRUE(session().waitUntilGone("Gamma"));
  ASSERT_TRUE(session().waitFor("Quit Menu"));

  EXPECT_EQ(quillFile("QUILL.DAT"), test_support::pageOf({gamma, beta, alpha}));
  EXPECT_EQ(quillFile("QUILL.001"), gammaPage) << "Gamma's entries did not follow it to 1";
  EXPECT_EQ(quillFile("QUILL.003"), alphaPage) << "Alpha's entries did not follow it to 3";
  EXPECT_FALSE(fs::exists(quill_ / "QUILL.TMP"));

  // Gamma, now first, opens its own sub-page and launches from it.
  press("p", "Gamma");
  press("g", "Tomato");
  EXPECT_EQ(session().capture().find("Orange"), std::string::npos) << session().capture();
  session().send("t");
  EXPECT_EQ(recorder_.takeRun(), recorder_.inTools({"tomato"}));
  expectMenuBackInANewRun();

  // Alpha, now third, still opens its one entry.
  press("p", "Alpha");
  press("a", "Orange");
  EXPECT_EQ(session().capture().find("Tomato"), std::string::npos) << session().capture();
  session().send("Escape");
  ASSERT_TRUE(session().waitUntilGone("Orange"));
  quit();
}

// Two real menus on one drive: while menu A is in the middle of a Move
// (its first pick's sub-page parked), menu B's Move and Add are refused
// with the notice and the error tones and B stays at its main menu; A's
// Move completes, and then B may change the pages.
TEST_F(MaintenanceInTerminal, TwoMenusOnOneDriveChangeThePagesOneAtATime) {
  const store::OptionRecord games = test_support::linkRecord("^Games", blanks(8));
  const store::OptionRecord tools = test_support::programRecord("^Tools");
  putQuillFile("QUILL.DAT", test_support::pageOf({games, tools}));
  const std::string gamesPage = recorderEntry("^Chess", "chess").toBytes();
  putQuillFile("QUILL.001", gamesPage);
  InTerminal::start(built("quill"));
  press("m", "Games");
  press("g", "Move Option and Page");
  session().send("m");
  ASSERT_TRUE(session().waitUntilGone("Move Option and Page"));
  ASSERT_TRUE(fs::exists(quill_ / "QUILL.TMP")) << "A's first pick parked its sub-page";

  TmuxSession other(serverName("quill-b"), drive_.string(),
                    "QUILL_DRIVE_C=" + quote(drive_.string()), built("quill"));
  ASSERT_TRUE(other.waitFor("Quit Menu"));
  const std::string notice = "The menu is being changed in another window.";
  for (const char* command : {"m", "a"}) {
    SCOPED_TRACE(std::string("menu B's command ") + command);
    other.send(command);
    ASSERT_TRUE(other.waitFor(notice));
    EXPECT_TRUE(other.waitUntil([&] { return other.bellRang(); }));
    EXPECT_TRUE(other.waitFor("Quit Menu"));
    EXPECT_EQ(other.capture().find("Tools"), std::string::npos) << "no list came up";
    other.send("Escape");  // a key the main menu takes, so the next command starts afresh
  }
  EXPECT_TRUE(fs::exists(quill_ / "QUILL.TMP")) << "B left A's parked sub-page alone";

  session().send("t");  // A's second pick
  ASSERT_TRUE(session().waitUntilGone("Tools"));
  ASSERT_TRUE(session().waitFor("Quit Menu"));
  EXPECT_EQ(quillFile("QUILL.DAT"), test_support::pageOf({tools, games}));
  EXPECT_EQ(quillFile("QUILL.002"), gamesPage);
  for (const char* name : {"QUILL.TMP", "QUILL.T01", "QUILL.001", "QUILL.JNL", "QUILL.LCK"})
    EXPECT_FALSE(fs::exists(quill_ / name)) << name;

  other.send("m");  // now B's Move comes up
  EXPECT_TRUE(other.waitFor("Games"));
  other.send("Escape");
  EXPECT_TRUE(other.waitUntilGone("Games"));
  other.send("q");
  EXPECT_EQ(other.waitForExit(), 0);
  quit();
}

}  // namespace
}  // namespace e2e
