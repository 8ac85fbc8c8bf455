// End to end: the start command in a real terminal on a temporary drive.
// First use, a launch by hot key with typed options, the pause, Quit, and
// a failing menu run that must not run an old batch file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "e2e/recorder.h"
#include "e2e/terminal_fixture.h"
#include "store/option_record.h"
#include "support/records.h"
#include "support/temp_dir.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using test_support::readFile;

class StartCycle : public InTerminal {
 protected:
  void writeMainPage(const std::vector<store::OptionRecord>& records) {
    putQuillFile("QUILL.DAT", test_support::pageOf(records));
  }
  void start() { InTerminal::start(built("qlr"), Launch().withEnv(recorder_.env())); }

  Recorder recorder_{drive_};
};

store::OptionRecord entry(const std::string& title, const std::string& path,
                          const std::string& run, bool options, bool pause) {
  return {title, "C", path, run, options ? "Y" : " ", pause ? "y" : " ", std::string(8, ' ')};
}

TEST_F(StartCycle, FirstUseCreatesTheMenuDirectoryWithTheHelpDocument) {
  start();
  EXPECT_EQ(quillFile("QUILL.HLP"),
            readFile(fs::path(QUILL_SOURCE_DIR) / "docs" / "QUILL.HLP"));
  quit();
  EXPECT_EQ(quillFile("QUILL.BAT"), "ECHO OFF\r\nCD\\\r\n");
}

TEST_F(StartCycle, LaunchRunsTheProgramInItsDirectoryWithPlainArgumentsAndComesBack) {
  writeMainPage({entry("^Record", "TOOLS", "record.sh", true, false)});
  start();
  press("p", "Record");
  press("r", "] Option [");
  typeLine(" -x ; touch X $(touch Y) a|b > Z");
  EXPECT_EQ(recorder_.takeRun(), recorder_.inTools({"-x", ";", "touch", "X", "$(touch", "Y)",
                                                    "a|b", ">", "Z"}));
  ASSERT_TRUE(session().waitFor("Quit Menu"));
  for (const char* stray : {"X", "Y", "Z"})
    for (const char* dir : {"TOOLS", "QUILL", "OUT", "."})
      EXPECT_FALSE(fs::exists(drive_ / dir / stray)) << dir << "/" << stray;
  quit();
}

// A stale quill.bat beside QUILL.BAT is never run: the menu writes the
// name that matches exactly and qlr reads that one.
TEST_F(StartCycle, AStaleBatchOfAnotherCaseIsNeverRun) {
  writeMainPage({entry("^Record", "TOOLS", "record.sh", false, false)});
  putQuillFile("QUILL.BAT", "ECHO OFF\r\nCD\\\r\n");
  const std::string stale = "ECHO OFF\r\nECHO stale batch ran\r\nPAUSE\r\n";
  putQuillFile("quill.bat", stale);
  start();
  press("p", "Record");
  session().send("r");
  EXPECT_EQ(recorder_.takeRun(), recorder_.inTools({}));
  ASSERT_TRUE(session().waitFor("Quit Menu"));
  EXPECT_EQ(session().capture().find("stale batch ran"), std::string::npos);
  quit();
  EXPECT_EQ(quillFile("quill.bat"), stale);
}

TEST_F(StartCycle, PauseWaitsForAKeyAfterTheProgram) {
  writeMainPage({entry("^Wait", "", "true", false, true)});
  start();
  press("p", "Wait");
  press("w", "Press any key to continue . . .");
  // Nothing shows that the pause is still waiting rather than slow to end:
  // the menu must stay away for the settle time.
  EXPECT_TRUE(session().staysFor(
      [](const std::string& screen) { return screen.find("Quit Menu") == std::string::npos; }));
  press("x", "Quit Menu");
  quit();
}

// Bytes in a title never become batch lines or terminal controls: a line
// feed in a title would have put a line of its own into the launch batch
// (here one that runs the recorder), and an escape sequence would have set
// the terminal's title through ECHO. Both arrive as blanks.
TEST_F(StartCycle, ControlBytesInATitleNeitherRunNorReachTheTerminal) {
  writeMainPage({entry("^A\nCD\\TOOLS\nrecord.sh inj", "TOOLS", "record.sh ok", false, false),
                 entry("^E\x1b]2;owned\x07\x1b[8m", "TOOLS", "record.sh esc", false, false)});
  start();
  const std::string titleBefore = session().format("#{pane_title}");
  press("p", "CD");
  session().send("a");
  EXPECT_EQ(recorder_.takeRun(), recorder_.inTools({"ok"})) << "the title's line ran first";
  ASSERT_TRUE(session().waitFor("Quit Menu"));
  EXPECT_FALSE(recorder_.ran()) << "a second run came from the title";

  press("p", "CD");
  session().send("e");
  EXPECT_EQ(recorder_.takeRun(), recorder_.inTools({"esc"}));
  ASSERT_TRUE(session().waitFor("Quit Menu"));
  EXPECT_EQ(session().format("#{pane_title}"), titleBefore) << "the title set the window's title";
  quit();
}

TEST_F(StartCycle, AFailingMenuRunEndsTheCycleWithoutRunningTheOldBatch) {
  fs::create_directories(quill_ / "QUILL.DAT");  // a page file that is a directory
  std::ofstream(quill_ / "QUILL.BAT") << "ECHO OFF\r\nCD\\TOOLS\r\nrecord.sh stale\r\n";
  start();
  session().send("p");
  EXPECT_EQ(session().waitForExit(), 1) << session().capture();
  EXPECT_TRUE(session().waitFor("File not found")) << "a folder is no page file";
  // The start command has ended: anything it ran has reported by now.
  EXPECT_FALSE(recorder_.ran());
}

}  // namespace
}  // namespace e2e
