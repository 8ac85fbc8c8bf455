// End to end: the maintenance commands driven by their real key dialogue in
// a terminal, through the start cycle on a temporary drive: an entry added
// with the form and then launched, and a page link moved together with its
// sub-page file and opened afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "e2e/tmux_session.h"
#include "store/option_record.h"
#include "support/records.h"
#include "support/shown_bytes.h"
#include "support/temp_dir.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using test_support::blanks;
using test_support::shown;

std::vector<std::string> linesOf(const fs::path& p) {
  std::vector<std::string> lines;
  std::ifstream in(p);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A program entry that starts the recording script in \TOOLS with the
// words of its run name after the script's name.
store::OptionRecord recorderEntry(const std::string& title, const std::string& word) {
  return {title, "C", "TOOLS", "record.sh " + word, " ", " ", blanks(8)};
}

class MaintenanceInTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!haveTmux()) GTEST_SKIP() << "tmux is not installed: no terminal to test in";
    fs::create_directories(drive_ / "TOOLS");
    fs::create_directories(drive_ / "QUILL");
    fs::create_directories(drive_ / "OUT");
    // A program that records where it ran and what it was given.
    const fs::path recorder = drive_ / "TOOLS" / "record.sh";
    std::ofstream(recorder) << "#!/bin/sh\npwd > \"$OUT/cwd\"\n"
                               "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$OUT/args\"\n";
    fs::permissions(recorder, fs::perms::owner_all);
  }
  void TearDown() override { session_.reset(); }

  void put(const std::string& name, const std::string& bytes) {
    dir_.file("QUILL/" + name, bytes);
  }
  std::string quillFile(const std::string& name) { return dir_.read("QUILL/" + name); }
  void start() {
    session_ = std::make_unique<TmuxSession>(
        serverName("quill-mnt"), drive_.string(),
        "QUILL_DRIVE_C=" + quote(drive_.string()) + " OUT=" + quote(out_.string()),
        quote(std::string(QUILL_BUILD_DIR) + "/qlr"));
    ASSERT_TRUE(session_->waitFor("Quit Menu")) << session_->capture();
  }
  // Sends a key and waits for what it should bring up.
  void press(const std::string& key, const std::string& expect) {
    session_->send(key);
    ASSERT_TRUE(session_->waitFor(expect)) << "after " << key << ":\n" << session_->capture();
  }
  // One field of the form: its text, then Enter to end it.
  void typeField(const std::string& text) {
    if (!text.empty()) session_->send("-l " + quote(text));
    session_->send("Enter");
  }
  // Waits for the recording script's report of one run; its words.
  std::vector<std::string> recordedRun() {
    for (int i = 0; i < 250 && !fs::exists(out_ / "args"); ++i) usleep(20000);
    EXPECT_EQ(linesOf(out_ / "cwd"), std::vector<std::string>{(drive_ / "TOOLS").string()});
    const std::vector<std::string> words = linesOf(out_ / "args");
    fs::remove(out_ / "args");
    fs::remove(out_ / "cwd");
    return words;
  }
  // The menu of a new run of the menu program: the credits stand beside it
  // only in the first main menu of a run.
  void expectMenuBackInANewRun() {
    EXPECT_TRUE(session_->waitFor("Menu system courtesy of")) << session_->capture();
    EXPECT_TRUE(session_->waitFor("Quit Menu")) << session_->capture();
  }
  void quit() {
    session_->send("q");
    EXPECT_EQ(session_->waitForExit(), 0) << session_->capture();
  }

  test_support::TempDir dir_{"mnt"};
  const fs::path drive_ = dir_.base();
  const fs::path out_ = drive_ / "OUT";
  std::unique_ptr<TmuxSession> session_;
};

TEST_F(MaintenanceInTerminal, AnEntryAddedThroughTheFormIsOneRecordAndLaunchesThroughTheCycle) {
  const store::OptionRecord first = test_support::programRecord("^First");
  put("QUILL.DAT", first.toBytes());
  start();

  press("a", "First");  // the list of the main page, with the new slot below
  session_->send("Down");  // the blank slot has no hot key: the bar picks it
  press("Enter", "] Menu Parameters [");
  typeField("^Record");
  typeField("C");
  typeField("TOOLS");
  typeField("record.sh");
  typeField("y");  // run options asked for, stored as typed
  typeField("n");  // anything but Y becomes a blank
  ASSERT_TRUE(session_->waitFor("Do you wish to continue?")) << session_->capture();
  session_->send("s");
  ASSERT_TRUE(session_->waitUntilGone("] Menu Parameters [")) << session_->capture();
  ASSERT_TRUE(session_->waitFor("Quit Menu"));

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
  session_->send("-l " + quote("alpha beta"));
  session_->send("Enter");
  EXPECT_EQ(recordedRun(), (std::vector<std::string>{"alpha", "beta"}));
  expectMenuBackInANewRun();
  quit();
}

TEST_F(MaintenanceInTerminal, AMovedPageLinkTakesItsSubPageAlongAndStillOpensIt) {
  const store::OptionRecord alpha = test_support::linkRecord("^Alpha", blanks(8));
  const store::OptionRecord beta = test_support::programRecord("^Beta");
  const store::OptionRecord gamma = test_support::linkRecord("^Gamma", blanks(8));
  put("QUILL.DAT", test_support::pageOf({alpha, beta, gamma}));
  const std::string alphaPage = recorderEntry("^Orange", "orange").toBytes();
  const std::string gammaPage = test_support::pageOf(
      {recorderEntry("^Tomato", "tomato"), recorderEntry("^Pepper", "pepper")});
  put("QUILL.001", alphaPage);
  put("QUILL.003", gammaPage);
  start();

  press("m", "Gamma");
  press("g", "Move Option and Page");
  session_->send("m");
  ASSERT_TRUE(session_->waitUntilGone("Move Option and Page")) << session_->capture();
  ASSERT_TRUE(session_->waitFor("Alpha")) << session_->capture();  // the list for the second pick
  session_->send("a");
  ASSERT_TRUE(session_->waitUntilGone("Gamma")) << session_->capture();
  ASSERT_TRUE(session_->waitFor("Quit Menu"));

  EXPECT_EQ(quillFile("QUILL.DAT"), test_support::pageOf({gamma, beta, alpha}));
  EXPECT_EQ(quillFile("QUILL.001"), gammaPage) << "Gamma's entries did not follow it to 1";
  EXPECT_EQ(quillFile("QUILL.003"), alphaPage) << "Alpha's entries did not follow it to 3";
  EXPECT_FALSE(fs::exists(drive_ / "QUILL" / "QUILL.TMP"));

  // Gamma, now first, opens its own sub-page and launches from it.
  press("p", "Gamma");
  press("g", "Tomato");
  EXPECT_EQ(session_->capture().find("Orange"), std::string::npos) << session_->capture();
  session_->send("t");
  EXPECT_EQ(recordedRun(), std::vector<std::string>{"tomato"});
  expectMenuBackInANewRun();

  // Alpha, now third, still opens its one entry.
  press("p", "Alpha");
  press("a", "Orange");
  EXPECT_EQ(session_->capture().find("Tomato"), std::string::npos) << session_->capture();
  session_->send("Escape");
  ASSERT_TRUE(session_->waitUntilGone("Orange")) << session_->capture();
  quit();
}

}  // namespace
}  // namespace e2e
