// End to end: the secured edition on a copy of its executable (it writes
// its owner password into itself): the first run's screens and the area it
// writes, the owner check and the commands it leaves open, an entry's and a
// page link's own passwords, and a copy its user may not write.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "e2e/tmux_session.h"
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

// The captured rows with the digits of row 23 masked: the clock there ticks,
// whatever else the row shows (a password prompt) stays to compare.
std::vector<std::string> withClockMasked(std::vector<std::string> rows) {
  if (rows.size() > 22)
    for (char& c : rows[22])
      if (c >= '0' && c <= '9') c = '#';
  return rows;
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

class SecuredEdition : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!haveTmux()) GTEST_SKIP() << "tmux is not installed: no terminal to test in";
    fs::create_directories(root_ / "bin");
    fs::create_directories(quill_);
    for (const char* program : {"quillpw", "qlr"})
      fs::copy_file(fs::path(QUILL_BUILD_DIR) / program, root_ / "bin" / program);
  }
  void TearDown() override { session_.reset(); }
  void start(const std::string& program, const std::string& expect,
             const std::string& arguments = "") {
    launch(quote((root_ / "bin" / program).string()) + arguments, expect);
  }
  void launch(const std::string& command, const std::string& expect) {
    // A fresh server for each start: the last one may still be going away.
    session_ = std::make_unique<TmuxSession>(
        serverName("quill-sec") + "-" + std::to_string(++starts_), (root_ / "drive").string(),
        "QUILL_DRIVE_C=" + quote((root_ / "drive").string()), command);
    ASSERT_TRUE(session_->waitFor(expect)) << session_->capture();
  }
  void typeLine(const std::string& text) {
    session_->send("-l " + quote(text));
    session_->send("Enter");
  }
  // Sends a key and waits for what it should bring up.
  void press(const std::string& key, const std::string& expect) {
    session_->send(key);
    ASSERT_TRUE(session_->waitFor(expect)) << "after " << key << ":\n" << session_->capture();
  }
  void firstRun(const std::string& password) {
    const std::string built = readFile(root_ / "bin" / "quillpw");
    start("quillpw", "Please enter your password:");
    typeLine(password);
    ASSERT_TRUE(session_->waitFor("Initialization will terminate at next key press!"));
    EXPECT_EQ(session_->capture().find(password), std::string::npos) << "shown in the clear";
    session_->send("x");
    EXPECT_EQ(session_->waitForExit(), 2);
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
    std::ofstream(quill_ / "QUILL.DAT", std::ios::binary) << test_support::pageOf(records);
  }
  // Polls until the row (counted from 0) starts with text.
  bool waitForRowStartingWith(size_t row, const std::string& text) {
    for (int i = 0; i < 250; ++i) {
      const auto rows = session_->lines();
      if (rows.size() > row && rows[row].rfind(text, 0) == 0) return true;
      usleep(20000);
    }
    return false;
  }
  bool waitForBell(int timeoutMs = 3000) {
    for (int waited = 0; waited < timeoutMs; waited += 20) {
      if (session_->format("#{window_bell_flag}") == "1") return true;
      usleep(20000);
    }
    return false;
  }

  int starts_ = 0;
  test_support::TempDir dir_{"sec"};
  const fs::path root_ = dir_.base();
  const fs::path quill_ = root_ / "drive" / "QUILL";
  std::unique_ptr<TmuxSession> session_;
};

TEST_F(SecuredEdition, FirstRunSetsTheOwnerPasswordThatGuardsTheCommands) {
  const auto before = fs::status(root_ / "bin" / "quillpw").permissions();
  firstRun("Owner7");
  EXPECT_EQ(fs::status(root_ / "bin" / "quillpw").permissions(), before);

  start("quillpw", "Quit Menu");
  session_->send("q");
  ASSERT_TRUE(session_->waitFor("Enter Password Please"));
  typeLine("owner7");  // case counts: refused, back to the menu
  ASSERT_TRUE(session_->waitFor("Quit Menu"));
  EXPECT_FALSE(fs::exists(root_ / "drive" / "QUILL" / "QUILL.BAT"));
  session_->send("q");
  ASSERT_TRUE(session_->waitFor("Enter Password Please"));
  typeLine("Owner7");
  EXPECT_EQ(session_->waitForExit(), 0) << session_->capture();
}

TEST_F(SecuredEdition, AnEntryWithItsOwnPasswordIsAskedForBeforeTheLaunch) {
  firstRun("Owner7");
  const store::OptionRecord guarded{"^Guarded", "C", "", "true", " ", " ",
                                    store::scrambleText("pw      ")};
  std::ofstream(root_ / "drive" / "QUILL" / "QUILL.DAT", std::ios::binary) << guarded.toBytes();
  start("qlr", "Quit Menu", " --secured");
  session_->send("Down");  // the secured edition's first item has no hot key
  session_->send("Up");
  session_->send("Enter");
  ASSERT_TRUE(session_->waitFor("Guarded"));
  session_->send("g");
  ASSERT_TRUE(session_->waitFor("Enter Password Please"));
  typeLine("nope");
  ASSERT_TRUE(session_->waitFor("Quit Menu"));
  EXPECT_FALSE(fs::exists(root_ / "drive" / "QUILL" / "QUILL.BAT"));
  session_->send("Enter");
  ASSERT_TRUE(session_->waitFor("Guarded"));
  session_->send("g");
  ASSERT_TRUE(session_->waitFor("Enter Password Please"));
  typeLine("pw");
  // Launched: the batch ran "true" and the cycle brought the menu back.
  for (int i = 0; i < 200 && !fs::exists(root_ / "drive" / "QUILL" / "QUILL.BAT"); ++i)
    usleep(20000);
  const std::string text = test_support::readFile(root_ / "drive" / "QUILL" / "QUILL.BAT");
  EXPECT_NE(text.find("\r\ntrue \r\n"), std::string::npos) << text;
  EXPECT_TRUE(session_->waitFor("Quit Menu")) << session_->capture();
}

TEST_F(SecuredEdition, FirstRunShowsItsScreensWritesTheAreaAndTheSecondRunReachesTheMenu) {
  const std::string built = readFile(root_ / "bin" / "quillpw");
  start("quillpw", "Please enter your password:");
  auto rows = session_->lines();
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[0], "This Menu Must Be Initialized With a Password.");
  EXPECT_EQ(rows[1], "");
  EXPECT_EQ(rows[2].rfind("Please enter your password:", 0), 0u) << rows[2];
  typeLine("   ");  // blanks only: asked again on the next line
  ASSERT_TRUE(waitForRowStartingWith(3, "Please enter your password:")) << session_->capture();
  typeLine("  Secret9xyz ");  // ten characters between blanks: seven are kept
  ASSERT_TRUE(session_->waitFor("Initialization will terminate at next key press!"));
  rows = session_->lines();
  const std::vector<std::string> closing = {"",
                                            "You Now Have Access Privilages.",
                                            "",
                                            "At the DOS Prompt type QLR in upper or lower case!",
                                            "",
                                            "Initialization will terminate at next key press!"};
  ASSERT_GE(rows.size(), 10u);
  EXPECT_EQ(std::vector<std::string>(rows.begin() + 4, rows.begin() + 10), closing)
      << session_->capture();
  EXPECT_EQ(session_->capture().find("Secret"), std::string::npos) << "shown in the clear";
  session_->send("x");
  EXPECT_EQ(session_->waitForExit(), 2);
  expectAreaWritten(built, "Secret9");

  start("quillpw", "Quit Menu");
  EXPECT_EQ(session_->capture().find("Please enter your password"), std::string::npos);
  EXPECT_TRUE(session_->waitFor("Menu system courtesy of"));
  session_->send("q");
  ASSERT_TRUE(session_->waitFor("Enter Password Please"));
  typeLine("Secret9");
  EXPECT_EQ(session_->waitForExit(), 0) << session_->capture();
}

TEST_F(SecuredEdition, PInTheMainMenuOnlySoundsTheListBeep) {
  firstRun("Owner7");
  putMainPage({launchable("^Zeta")});
  start("quillpw", "Quit Menu");
  const bool bellReadable = session_->format("#{window_bell_flag}") == "0";
  const auto before = withClockMasked(session_->lines());
  session_->send("p");
  if (bellReadable) {
    EXPECT_TRUE(waitForBell()) << "P sounded nothing";
  } else {
    usleep(300000);  // no bell flag to watch: give the key time to act
  }
  EXPECT_EQ(withClockMasked(session_->lines()), before) << session_->capture();
  // The item is still there for the bar, and opens without a password.
  press("Enter", "Zeta");
  EXPECT_EQ(session_->capture().find("Enter Password Please"), std::string::npos);
}

TEST_F(SecuredEdition, HelpAndProgramsMenuNeverAskForTheOwnerPassword) {
  firstRun("Owner7");
  fs::copy_file(fs::path(QUILL_SOURCE_DIR) / "docs" / "QUILL.HLP", quill_ / "QUILL.HLP");
  putMainPage({launchable("^Zeta")});
  start("quillpw", "Quit Menu");
  press("h", "] HELP document [");
  EXPECT_EQ(session_->capture().find("Enter Password Please"), std::string::npos);
  session_->send("Escape");
  ASSERT_TRUE(session_->waitUntilGone("] HELP document [")) << session_->capture();
  ASSERT_TRUE(session_->waitFor("Quit Menu"));
  press("Enter", "Zeta");  // the bar stands on Programs Menu
  EXPECT_EQ(session_->capture().find("Enter Password Please"), std::string::npos);
  session_->send("z");
  EXPECT_EQ(session_->waitForExit(), 0) << session_->capture();
  const std::string batch = readFile(quill_ / "QUILL.BAT");
  EXPECT_NE(batch.find("\r\ntrue"), std::string::npos) << batch;
}

TEST_F(SecuredEdition, AWrongPasswordAtEditRedrawsTheMainMenuWithoutTheForm) {
  firstRun("Owner7");
  putMainPage({launchable("^Zeta")});
  const std::string page = readFile(quill_ / "QUILL.DAT");
  start("quillpw", "Menu system courtesy of");
  press("e", "Enter Password Please");
  typeLine("Owner");
  ASSERT_TRUE(session_->waitUntilGone("Enter Password Please")) << session_->capture();
  ASSERT_TRUE(session_->waitFor("Quit Menu"));
  const std::string screen = session_->capture();
  // The backdrop was drawn afresh: the credits, shown once a run, are gone.
  EXPECT_EQ(screen.find("Menu system courtesy of"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("Zeta"), std::string::npos) << "the list of entries opened:\n" << screen;
  EXPECT_EQ(screen.find("] Menu Parameters ["), std::string::npos) << screen;

  press("e", "Enter Password Please");
  typeLine("Owner7");
  ASSERT_TRUE(session_->waitFor("Zeta")) << session_->capture();
  session_->send("Escape");
  ASSERT_TRUE(session_->waitUntilGone("Zeta")) << session_->capture();
  EXPECT_EQ(readFile(quill_ / "QUILL.DAT"), page);
}

TEST_F(SecuredEdition, APageLinksPasswordGuardsItsSubPage) {
  firstRun("Owner7");
  putMainPage({test_support::linkRecord("^Locked", store::scrambleText("key1    "))});
  std::ofstream(quill_ / "QUILL.001", std::ios::binary) << launchable("^Inner").toBytes();
  start("quillpw", "Quit Menu");
  press("Enter", "Locked");
  press("l", "Enter Password Please");
  typeLine("key");
  ASSERT_TRUE(session_->waitUntilGone("Enter Password Please")) << session_->capture();
  ASSERT_TRUE(session_->waitFor("Quit Menu"));
  EXPECT_EQ(session_->capture().find("Inner"), std::string::npos) << session_->capture();

  press("Enter", "Locked");
  press("l", "Enter Password Please");
  typeLine("key1");
  ASSERT_TRUE(session_->waitFor("Inner")) << session_->capture();
  session_->send("i");  // the sub-page's entry has no password of its own
  EXPECT_EQ(session_->waitForExit(), 0) << session_->capture();
  const std::string batch = readFile(quill_ / "QUILL.BAT");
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
  fs::permissions(root_ / "drive", fs::perms(0755));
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
    EXPECT_EQ(session_->waitForExit(), 1) << session_->capture();
    EXPECT_TRUE(session_->waitFor("Permission denied")) << session_->capture();
    EXPECT_EQ(session_->capture().find("You Now Have Access Privilages."), std::string::npos);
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
