// The main loop on the scripted console: the start-up screen, Esc showing
// the menu again in place, commands coming back to a fresh pass, and Quit
// with its exit batch, its wait for the next second and its failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "edition/edition.h"
#include "platform/program_end.h"
#include "platform/scripted/scripted_host.h"
#include "shell/main_loop.h"
#include "support/records.h"
#include "support/temp_drive.h"

namespace shell {
namespace {

namespace fs = std::filesystem;
using platform::LocalTime;
using platform::ProgramEnd;
using platform::ScriptExhausted;

class MainLoop : public ::testing::Test {
 protected:
  MainLoop() { host_->setIdleAllowance(0); }

  // Keys typed after the menu is up: the start of each pass flushes the
  // keyboard, so a script's keys wait for the first list.
  void typeLater(std::string_view keys) {
    host_->idle(1);
    host_->keys(keys);
  }
  // Runs the menu until the script is used up; false if it ended instead.
  bool runUntilIdle() {
    try {
      runMenu(*host_, state_);
    } catch (const ScriptExhausted&) {
      return true;
    }
    return false;
  }
  platform::Ending runUntilEnd() {
    try {
      runMenu(*host_, state_);
    } catch (const ProgramEnd& end) {
      return end.ending();
    }
    ADD_FAILURE() << "the menu did not end";
    return {};
  }

  test_support::TempDrive drive_{"shell"};
  std::unique_ptr<platform::ScriptedHost> host_ =
      std::make_unique<platform::ScriptedHost>(&drive_.files());
  MenuState state_{edition::basic()};
};

TEST_F(MainLoop, StartUpShowsBackdropCreditsMainMenuAndClock) {
  ASSERT_TRUE(runUntilIdle());
  EXPECT_EQ(host_->rowText(1, 1, 12), "\xC9\xCD\xCD] ORB [\xCD\xCD");
  EXPECT_EQ(host_->rowText(21, 1, 2), "\xCC\xCD");
  EXPECT_EQ(host_->rowText(5, 41, 63), "Menu system courtesy of");
  const char* const items[] = {"Programs Menu", "Edit Menu",   "Add to Menu", "Delete Option",
                               "Move Option",   "Help",        "Quit Menu"};
  for (int i = 0; i < 7; ++i) {
    const std::string text = items[i];
    EXPECT_EQ(host_->rowText(6 + i, 11, 10 + static_cast<int>(text.size())), text) << text;
  }
  // Item 1 under the bar, the others white on blue with yellow hot letters.
  const auto& video = host_->video();
  EXPECT_EQ(video.attrAt(6, 11), 0x70);
  EXPECT_EQ(video.attrAt(7, 11), 0x1E);
  EXPECT_EQ(video.attrAt(7, 12), 0x17);
  EXPECT_EQ(host_->rowText(23, 10, 19), " 14:05:09 ");
  EXPECT_EQ(host_->rowText(23, 61, 72), " 12-20-2026 ");
  EXPECT_EQ(video.attrAt(23, 10), 0x70);
  EXPECT_TRUE(state_.splashShown);
}

TEST_F(MainLoop, EscShowsTheMenuAgainInPlaceButACommandRedrawsTheBackdrop) {
  typeLater("\x1b");
  ASSERT_TRUE(runUntilIdle());
  EXPECT_EQ(host_->rowText(5, 41, 63), "Menu system courtesy of");

  SetUp();
  state_ = MenuState{edition::basic()};
  typeLater("h");  // help comes back for the next pass
  host_->idle(1);
  host_->key("\x1b");
  ASSERT_TRUE(runUntilIdle());
  EXPECT_EQ(host_->rowText(5, 41, 43), "\xB2\xB2\xB2");
}

// Esc and the next key as terminals send them: GNU screen holds a lone
// Esc until the next key and sends the two at once, tmux does within its
// escape time. Whatever the Esc closes, it acts, then the key does: the
// flush at the start of the next pass keeps a key that came with the Esc
// or within the Esc delay after it (a later one comes after the flush).
TEST_F(MainLoop, EscThenAKeyActsThenTheKeyHoweverTheyArrive) {
  const std::function<bool()> helpShown = [this] {
    return host_->rowText(3, 7, 23) == "] HELP document [";
  };
  // The Edit command's list of the main page, black on green.
  const std::function<bool()> editListShown = [this] {
    return host_->rowText(4, 20, 24) == "Alpha" && host_->video().attrAt(5, 21) == 0x20;
  };
  // In the form Esc gives the drive field back its C, and X goes on to
  // type over the path's first letter.
  const std::function<bool()> pathTypedOver = [this] {
    return host_->rowText(6, 32, 32) == "C" && host_->rowText(7, 32, 35) == "XPPS";
  };
  const struct {
    const char* name;
    std::vector<std::string> opening;  // the keys before the Esc
    std::string key;                   // the key after it
    const std::function<bool()>& shows;
  } places[] = {
      {"help window", {"h"}, "e", editListShown},
      {"programs list", {"p"}, "h", helpShown},
      {"sub-page list", {"p", "g"}, "h", helpShown},
      {"the form's drive field", {"e", "a", "\r"}, "X", pathTypedOver},
  };
  const struct {
    const char* name;
    int gapMs;  // -1: in the Esc's own read
  } arrivals[] = {{"in one read", -1}, {"within the Esc delay", 10}, {"past the delay", 1000}};
  for (const auto& place : places) {
    for (const auto& arrival : arrivals) {
      SCOPED_TRACE(std::string(place.name) + ", " + arrival.name);
      SetUp();
      state_ = MenuState{edition::basic()};
      drive_.put("QUILL.DAT", test_support::pageOf({test_support::programRecord("^Alpha"),
                                                    test_support::linkRecord("^Games", "")}));
      drive_.put("QUILL.002", test_support::pageOf({test_support::programRecord("^Chess")}));
      drive_.put("QUILL.HLP", "Help line\r\n");
      for (const std::string& key : place.opening) typeLater(key);
      typeLater("\x1b");
      if (arrival.gapMs >= 0) host_->idle(arrival.gapMs);
      host_->keys(place.key);
      ASSERT_TRUE(runUntilIdle());
      EXPECT_TRUE(host_->scriptDone());
      EXPECT_TRUE(place.shows());
    }
  }
}

// Every other flush stays: keys typed before the menu is up go, an Esc
// among them, and so does a key typed with one that closes a screen
// other than by Esc (here the notice of a missing help document).
TEST_F(MainLoop, AFlushStillDropsKeysNotSentWithAnEsc) {
  host_->keys("\x1b" "h");
  ASSERT_TRUE(runUntilIdle());
  EXPECT_NE(host_->rowText(11, 28, 53), "QUILL.HLP is not available");

  SetUp();
  state_ = MenuState{edition::basic()};
  typeLater("h");
  typeLater("xh");  // x ends the notice; the next pass drops h
  ASSERT_TRUE(runUntilIdle());
  EXPECT_TRUE(host_->scriptDone());
  EXPECT_NE(host_->rowText(11, 28, 53), "QUILL.HLP is not available");
  EXPECT_EQ(host_->rowText(7, 11, 19), "Edit Menu");
}

// A list of a page shows as many lines as the page's length counts; where
// the records read end before that (a short last record in Add, whose new
// slot comes after it), the lines after them show what the item table held
// there from an earlier list of the run: the main menu's, or another page's.
TEST_F(MainLoop, LinesPastTheRecordsReadShowWhatAnEarlierListLeft) {
  using test_support::programRecord;
  const std::string shortRecord(51, 'x');  // 152 bytes: two records, three with the new slot
  drive_.put("QUILL.DAT", programRecord("^Alpha").toBytes() + shortRecord);
  typeLater("a");
  ASSERT_TRUE(runUntilIdle());
  EXPECT_EQ(host_->rowText(4, 20, 24), "Alpha");
  EXPECT_EQ(host_->rowText(5, 20, 45), std::string(26, 'x'));
  EXPECT_EQ(host_->rowText(6, 20, 30), "Add to Menu") << "left over from the main menu";
  EXPECT_EQ(host_->video().attrAt(6, 20), 0x2E) << "with its hot letter";

  SetUp();
  state_ = MenuState{edition::basic()};
  std::vector<store::OptionRecord> main;
  for (const char* title :
       {"^Alpha", "^Games", "^Cobol", "^Delta", "^Echo", "^Fortran", "^Hotel", "^India", "^Juliet"})
    main.push_back(programRecord(title));
  main[1] = test_support::linkRecord("^Games", "");
  std::vector<store::OptionRecord> sub;
  for (const char* title : {"^One", "^Two", "^Three", "^Four", "^Five", "^Six"})
    sub.push_back(programRecord(title));
  drive_.put("QUILL.DAT", test_support::pageOf(main));
  // Six records and 60 bytes: eight lines with the new slot, seven read.
  drive_.put("QUILL.002", test_support::pageOf(sub) + std::string(60, 'y'));
  typeLater("a");
  typeLater("g");
  ASSERT_TRUE(runUntilIdle());
  EXPECT_EQ(host_->rowText(10, 32, 34), "Six");
  EXPECT_EQ(host_->rowText(11, 32, 57), std::string(26, 'y'));
  EXPECT_EQ(host_->rowText(12, 32, 36), "India") << "left over from the list of the main page";
}

TEST_F(MainLoop, QuitWritesTheExitBatchAndEndsAtTheNextSecond) {
  struct Case {
    int second;
    int64_t minMs, maxMs;
  } cases[] = {{10, 1, 1000}, {57, 1, 1000}, {58, 2001, 3000}, {59, 1001, 2000}};
  for (const auto& c : cases) {
    SetUp();
    host_->setTime(LocalTime{2026, 12, 20, 9, 30, c.second, 0});
    typeLater("q");
    const int64_t before = host_->nowMs();
    const platform::Ending end = runUntilEnd();
    const int64_t waited = host_->nowMs() - before;
    EXPECT_EQ(end.status, 0);
    EXPECT_GE(waited, c.minMs) << "quit at second " << c.second;
    EXPECT_LE(waited, c.maxMs) << "quit at second " << c.second;
    EXPECT_EQ(drive_.contents("QUILL.BAT"), "ECHO OFF\r\nCD\\\r\n");
  }
}

TEST_F(MainLoop, QuitReplacesAnEarlierBatchFile) {
  drive_.put("QUILL.BAT", "C:\r\nCD\\GAMES\r\nPLAY\r\nCD\\QUILL\r\nQLR\r\n");
  typeLater("Q");
  EXPECT_EQ(runUntilEnd().status, 0);
  EXPECT_EQ(drive_.contents("QUILL.BAT"), "ECHO OFF\r\nCD\\\r\n");
}

TEST_F(MainLoop, QuitWithoutTheMenuDirectoryEndsWithPathNotFound) {
  fs::remove_all(drive_.quill());
  typeLater("q");
  const platform::Ending end = runUntilEnd();
  EXPECT_EQ(end.status, 1);
  EXPECT_EQ(end.message, "Path not found");
}

}  // namespace
}  // namespace shell
