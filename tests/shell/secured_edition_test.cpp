// The secured edition's main loop on the scripted console, with the owner
// password given as start-up would have read it: item 1 without a hot key,
// the owner check before the commands that change or leave the menu, the
// entry passwords (page links and sub-page entries too), the credits box
// and the error sound of this edition.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "edition/edition.h"
#include "platform/keys.h"
#include "platform/program_end.h"
#include "platform/scripted/scripted_host.h"
#include "screen/screen_planes.h"
#include "screen/text_output.h"
#include "shell/main_loop.h"
#include "shell/password_area.h"
#include "shell/password_lines.h"
#include "store/option_record.h"
#include "store/scramble.h"
#include "support/owner_area.h"
#include "support/records.h"
#include "support/screen_watch.h"
#include "support/temp_drive.h"

namespace shell {
namespace {

namespace fs = std::filesystem;
using platform::VideoMemory;
using test_support::pageOf;
using test_support::sameScreen;
using test_support::textAt;

const std::string kOwner = "owner";
const std::string kPrompt = " Enter Password Please [        ] ";
const std::string kEarlierBatch = "C:\r\nCD\\GAMES\r\nPLAY\r\nCD\\QUILL\r\nQLR\r\n";

// A program entry on drive C: with its password stored as the form stores
// it (all eight characters scrambled).
store::OptionRecord entry(const std::string& title, const std::string& runName,
                          const std::string& password, const std::string& drive = "C") {
  store::OptionRecord r;
  r.programTitle = store::fitToWidth(title, store::kTitleWidth);
  r.driveSpec = drive;
  r.pathSpec = store::fitToWidth("APPS", store::kPathWidth);
  r.runName = store::fitToWidth(runName, store::kRunNameWidth);
  r.optionFlag = " ";
  r.pauseFlag = " ";
  r.password = store::scrambleText(store::fitToWidth(password, store::kPasswordWidth));
  return r;
}

// Main page: hot keys a, b, d, l (a page link to QUILL.004), u, o.
const std::string kMain = pageOf({
    entry("^Alpha", "ALPHA.EXE", "pass"),   // lower-case start: asked
    entry("^Blank", "BLANK.EXE", " pass"),  // blank start: not asked
    entry("^Dot", "DOT.EXE", ".pass"),      // punctuation start: not asked
    entry("^Link", "", "Sub", "P"),         // guards its sub-page
    entry("^Upper", "UPPER.EXE", "Pass"),
    entry("^Open", "OPEN.EXE", ""),
});
const std::string kSub = pageOf({entry("^Inner", "INNER.EXE", "in"),
                                 entry("^Free", "FREE.EXE", "")});

bool shows(const VideoMemory& video, const std::string& text) {
  for (int row = 1; row <= 25; ++row)
    if (textAt(video, row, 1, 80).find(text) != std::string::npos) return true;
  return false;
}

class SecuredEdition : public ::testing::Test {
 protected:
  SecuredEdition() { fresh(); }

  // Files as at the start of every case, a new console and a new run.
  void fresh() {
    drive_.put("QUILL.DAT", kMain);
    drive_.put("QUILL.004", kSub);
    fs::remove(drive_.path("QUILL.BAT"));
    host_ = std::make_unique<platform::ScriptedHost>(&drive_.files());
    host_->setIdleAllowance(0);
    host_->setTime(platform::LocalTime{2026, 12, 20, 10, 0, 0, 0});
    drive_.put("QUILLPW.EXE", ownExecutable(kOwner));
    state_ = MenuState{edition::secured()};
    state_.ownerPassword = kOwner;
  }
  // The stand-in for the program's own file, with this owner password.
  static std::string ownExecutable(const std::string& owner) {
    return test_support::standInExecutable(passwordAreaConstant(edition::secured()), owner);
  }
  // Keys for the next list: each pass (and each page list) flushes the
  // keyboard first, so the keys come after a moment of idleness.
  void typeLater(const std::string& keys) {
    host_->idle(1);
    host_->keys(keys);
  }
  // Runs the main loop; true when the program ended (a launch or Quit),
  // false when it waited for keys after the script.
  bool run() {
    try {
      runMainLoop(*host_, state_);
    } catch (const platform::ScriptExhausted&) {
      return false;
    } catch (const platform::ProgramEnd& end) {
      end_ = end.ending();
      return true;
    }
    return false;
  }
  // The screen of a fresh main-loop pass after the first: the backdrop and
  // the main menu, without the credits box; its clock laterMs on.
  VideoMemory freshPass(int laterMs = 0) {
    platform::ScriptedHost reference(&drive_.files());
    reference.setIdleAllowance(0);
    reference.setTime(platform::LocalTime{2026, 12, 20, 10, 0, 0, 0});
    reference.advance(laterMs);
    MenuState state(edition::secured());
    state.ownerPassword = kOwner;
    state.splashShown = true;
    try {
      runMainLoop(reference, state);
    } catch (const platform::ScriptExhausted&) {
    }
    return reference.video();
  }

  platform::ScriptedHost& host() { return *host_; }

  test_support::TempDrive drive_{"secured"};
  std::unique_ptr<platform::ScriptedHost> host_;
  MenuState state_{edition::secured()};
  platform::Ending end_;
};

TEST_F(SecuredEdition, PInTheMainMenuOnlySoundsTheListBeep) {
  // A letter that no item carries gives the list beep; P must do no more.
  typeLater("x");
  ASSERT_FALSE(run());
  const auto beepSounds = host().sounds;
  const VideoMemory afterX = host().video();
  ASSERT_EQ(beepSounds.size(), 1u);
  for (const std::string key : {"p", "P"}) {
    fresh();
    typeLater(key);
    EXPECT_FALSE(run()) << key;
    EXPECT_EQ(host().sounds, beepSounds) << key;
    EXPECT_TRUE(sameScreen(host().video(), afterX)) << key << ": the main menu stays as it was";
    EXPECT_FALSE(shows(host().video(), "Alpha")) << key << ": no programs list";
  }
}

TEST_F(SecuredEdition, ItemOneIsReachedWithTheCursorKeysAndEnter) {
  host().idle(1);
  host().extended(platform::kDown);
  host().extended(platform::kUp);
  host().key("\r");
  ASSERT_FALSE(run());
  EXPECT_TRUE(host().sounds.empty());
  EXPECT_TRUE(shows(host().video(), "Alpha")) << "the programs list";
  EXPECT_TRUE(shows(host().video(), "Upper"));
}

TEST_F(SecuredEdition, ItemOneHasNoHotLetter) {
  host().idle(1);
  host().extended(platform::kDown);
  ASSERT_FALSE(run());
  EXPECT_EQ(host().rowText(6, 11, 23), "Programs Menu");
  for (int column = 11; column <= 23; ++column)
    EXPECT_EQ(host().video().attrAt(6, column), 0x17) << "column " << column;
  EXPECT_EQ(host().video().attrAt(8, 11), 0x1E) << "Add to Menu keeps its hot A";
}

// Help and the programs list are never guarded by the owner password: the
// keys after them reach the help window and the list, and no prompt shows.
TEST_F(SecuredEdition, HelpAndProgramsMenuNeverAskForTheOwnerPassword) {
  const struct Case {
    std::string name;
    std::vector<std::string> groups;  // each group typed after a pause
    std::string shownOnTheWay;
  } cases[] = {
      {"help, then Esc", {"h", "\x1b"}, "QUILL.HLP is not available"},
      {"programs, then Esc", {"\r", "\x1b"}, "Alpha"},
      {"programs, then an entry without a password", {"\r", "o"}, "Open"},
  };
  for (const Case& c : cases) {
    fresh();
    // First without the last group, to see the command's own screen.
    for (size_t i = 0; i + 1 < c.groups.size(); ++i) typeLater(c.groups[i]);
    const bool endedEarly = run();
    EXPECT_FALSE(endedEarly) << c.name;
    EXPECT_TRUE(shows(host().video(), c.shownOnTheWay)) << c.name;
    EXPECT_NE(host().rowText(23, 23, 56), kPrompt) << c.name;

    fresh();
    for (const std::string& group : c.groups) typeLater(group);
    const bool ended = run();
    EXPECT_TRUE(host().scriptDone()) << c.name;
    EXPECT_NE(host().rowText(23, 23, 56), kPrompt) << c.name;
    if (c.groups.back() == "o") {
      EXPECT_TRUE(ended) << c.name;
      EXPECT_NE(drive_.contents("QUILL.BAT").find("OPEN.EXE"), std::string::npos) << c.name;
    } else {
      EXPECT_FALSE(ended) << c.name;
      EXPECT_TRUE(sameScreen(host().video(), freshPass())) << c.name;
    }
  }
}

// Each guarded command behind each kind of answer. A refused answer gives
// a freshly drawn backdrop and main menu and nothing else; the right one
// starts the command.
TEST_F(SecuredEdition, OwnerPasswordGuardsEditAddDeleteMoveAndQuit) {
  const struct Answer {
    std::string name;
    std::string keys;
    bool accepted;
  } answers[] = {
      {"wrong", "wrong\r", false},
      {"in capitals", "OWNER\r", false},
      {"Esc first: empty", "\x1b", false},
      {"Enter first: empty", "\r", false},
      {"a blank before it", " owner\r", false},
      {"eight characters", "ownerxyz", false},
      {"right", "owner\r", true},
      {"right with trailing blanks", "owner  \r", true},
      {"right, ended by Backspace", "owner\b", true},
  };
  const std::vector<std::string> items = {"e", "a", "d", "m", "q", "E", "Q"};
  for (const std::string& item : items) {
    for (const Answer& a : answers) {
      SCOPED_TRACE("item " + item + ", answer " + a.name);
      fresh();
      drive_.put("QUILL.BAT", kEarlierBatch);
      typeLater(item + a.keys);
      const bool ended = run();
      EXPECT_TRUE(host().scriptDone());
      EXPECT_EQ(drive_.contents("QUILL.DAT"), kMain);
      EXPECT_EQ(drive_.contents("QUILL.004"), kSub);
      const bool quits = item == "q" || item == "Q";
      if (!a.accepted) {
        EXPECT_FALSE(ended);
        // A wrong answer holds the menu for a second: the clock shows it.
        EXPECT_TRUE(sameScreen(host().video(), freshPass(kWrongPasswordPauseMs)))
            << "not the backdrop and main menu of a fresh pass:\n"
            << screen_test::charPlane(host().video(), 1, 1, 25, 80);
        EXPECT_EQ(drive_.contents("QUILL.BAT"), kEarlierBatch);
      } else if (quits) {
        EXPECT_TRUE(ended);
        EXPECT_EQ(end_.status, 0);
        EXPECT_EQ(drive_.contents("QUILL.BAT"), "ECHO OFF\r\nCD\\\r\n");
      } else {
        EXPECT_FALSE(ended);
        EXPECT_TRUE(shows(host().video(), "Alpha")) << "the command's list of the main page";
        EXPECT_FALSE(sameScreen(host().video(), freshPass()));
        EXPECT_EQ(drive_.contents("QUILL.BAT"), kEarlierBatch);
      }
    }
  }
}

// A wrong owner password holds the menu for a second, dropping every key
// typed meanwhile: guesses pasted after it are never tried, and an answer
// typed once the second is over is taken.
TEST_F(SecuredEdition, AWrongOwnerPasswordDropsKeysForASecond) {
  const struct Case {
    std::string name;
    int laterMs;         // when the second attempt is typed, after the first
    bool secondAccepted;
  } cases[] = {
      {"guess typed ahead", 0, false},
      {"guess within the second", kWrongPasswordPauseMs - 1, false},
      {"answer after the second", kWrongPasswordPauseMs + 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    typeLater("ewrong\r");
    if (c.laterMs > 0) host().idle(c.laterMs);
    host().keys("eowner\r");
    const int64_t startMs = host().nowMs();
    EXPECT_FALSE(run());
    EXPECT_TRUE(host().scriptDone());
    EXPECT_GE(host().nowMs() - startMs, kWrongPasswordPauseMs);
    EXPECT_EQ(shows(host().video(), "Alpha"), c.secondAccepted) << "the Edit command's list";
  }
}

// A menu that started with one owner password (the fixture's start-up
// reading, at its area's position) takes the one the executable holds
// when the answer has been typed: a change made meanwhile holds at once,
// also where a rebuilt executable keeps its area elsewhere. An executable
// that cannot be read then lets nothing through, with the error tones, and
// the menu goes on at its next pass.
TEST_F(SecuredEdition, TheOwnerCheckReadsTheExecutableAgainAfterTheAnswer) {
  std::string altered = ownExecutable("fresh");
  altered[300 + 4 + 8] ^= 1;  // the check value's low byte
  const struct Case {
    std::string name;
    std::optional<std::string> executable;  // nothing: removed
    std::string answer;
    bool accepted;
    bool tones;
  } cases[] = {
      {"changed: the old password", ownExecutable("fresh"), "owner\r", false, false},
      {"changed: the new password", ownExecutable("fresh"), "fresh\r", true, false},
      {"rebuilt, the area moved", "zz" + ownExecutable("fresh"), "fresh\r", true, false},
      {"rebuilt, the old password", "zz" + ownExecutable("fresh"), "owner\r", false, false},
      {"unchanged", ownExecutable(kOwner), "owner\r", true, false},
      {"removed", std::nullopt, "owner\r", false, true},
      {"no tag any more", std::string(400, 'x'), "owner\r", false, true},
      {"altered", altered, "fresh\r", false, true},
  };
  const std::vector<platform::Tone> errorTones = screen::errorToneList(edition::secured().errorSound);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    state_.ownerAreaPosition = 300 + 4 + 1;  // where the start found it
    drive_.put("QUILL.BAT", kEarlierBatch);
    if (c.executable) drive_.put("QUILLPW.EXE", *c.executable);
    else fs::remove(drive_.path("QUILLPW.EXE"));
    typeLater("q" + c.answer);
    EXPECT_EQ(run(), c.accepted);
    EXPECT_TRUE(host().scriptDone());
    EXPECT_EQ(drive_.contents("QUILL.BAT"), c.accepted ? "ECHO OFF\r\nCD\\\r\n" : kEarlierBatch);
    const bool toned = std::find(host().sounds.begin(), host().sounds.end(), errorTones) !=
                       host().sounds.end();
    EXPECT_EQ(toned, c.tones);
  }
}

// Entry passwords, through the programs list: which are asked, how they
// are compared, and a page link's password before its sub-page.
TEST_F(SecuredEdition, EntryPasswordsBeforeALaunch) {
  const struct Case {
    std::string name;
    std::vector<std::string> groups;  // after Enter on item 1, each after a pause
    std::string launched;             // run name in the batch file; empty: none
  } cases[] = {
      {"lower-case start asked, right", {"apass\r"}, "ALPHA.EXE"},
      {"trailing blanks ignored", {"apass   \r"}, "ALPHA.EXE"},
      {"case counts", {"aPASS\r"}, ""},
      {"wrong", {"apas\r"}, ""},
      {"Esc first never matches", {"a\x1b"}, ""},
      {"upper-case start", {"uPass\r"}, "UPPER.EXE"},
      {"upper-case start, typed in lower case", {"upass\r"}, ""},
      {"blank start not asked", {"b"}, "BLANK.EXE"},
      {"punctuation start not asked", {"d"}, "DOT.EXE"},
      {"no password not asked", {"o"}, "OPEN.EXE"},
      {"page link, wrong", {"lsub\r"}, ""},
      {"page link, right; inner right", {"lSub\r", "iin\r"}, "INNER.EXE"},
      {"page link, right; inner wrong", {"lSub\r", "iIN\r"}, ""},
      {"page link, right; inner without a password", {"lSub\r", "f"}, "FREE.EXE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    typeLater("\r");
    for (const std::string& group : c.groups) typeLater(group);
    const bool ended = run();
    EXPECT_TRUE(host().scriptDone()) << "a prompt too many or too few";
    EXPECT_EQ(drive_.contents("QUILL.DAT"), kMain);
    EXPECT_EQ(drive_.contents("QUILL.004"), kSub);
    if (c.launched.empty()) {
      EXPECT_FALSE(ended);
      EXPECT_FALSE(drive_.exists("QUILL.BAT")) << "nothing is written";
      EXPECT_TRUE(sameScreen(host().video(), freshPass())) << "back to the main menu";
    } else {
      ASSERT_TRUE(ended);
      EXPECT_EQ(end_.status, 0);
      EXPECT_NE(drive_.contents("QUILL.BAT").find(c.launched), std::string::npos)
          << drive_.contents("QUILL.BAT");
    }
  }
}

TEST_F(SecuredEdition, PageLinkPasswordIsAskedBeforeItsSubPageOpens) {
  typeLater("\r");
  typeLater("l");
  ASSERT_FALSE(run());  // waiting at the prompt
  EXPECT_EQ(host().rowText(23, 23, 56), kPrompt);
  EXPECT_TRUE(shows(host().video(), "Link")) << "the main page's list is still up";
  EXPECT_FALSE(shows(host().video(), "Inner")) << "the sub-page is not open yet";
}

TEST_F(SecuredEdition, SubPageEntryPasswordIsAskedInsideTheSubPage) {
  typeLater("\r");
  typeLater("lSub\r");
  typeLater("i");
  ASSERT_FALSE(run());  // waiting at the second prompt
  EXPECT_EQ(host().rowText(23, 23, 56), kPrompt);
  EXPECT_EQ(host().rowText(23, 47, 54), std::string(8, ' ')) << "a new prompt, no stars yet";
  EXPECT_TRUE(shows(host().video(), "Inner"));
}

// Help asks for no password; its window has the frame style with the black
// shadow built in, drawn over the dark shadow, and a refused key sounds
// this edition's error tones.
TEST_F(SecuredEdition, HelpWindowHasTheBlackShadowAndTheSecuredErrorSound) {
  std::string document;
  for (int line = 1; line <= 120; ++line) document += "Line " + std::to_string(line) + "\r\n";
  drive_.put("QUILL.HLP", document);
  typeLater("h");
  host().idle(1);
  host().extended(platform::kUp);  // Up at the top
  ASSERT_FALSE(run());              // waiting in the help window
  const VideoMemory& video = host().video();
  EXPECT_EQ(host().rowText(4, 5, 10), "Line 1");
  EXPECT_EQ(video.charAt(3, 4), 0xC9);
  for (int row = 4; row <= 19; ++row) EXPECT_EQ(video.attrAt(row, 3), 0x00) << "row " << row;
  for (int column = 3; column <= 75; ++column)
    EXPECT_EQ(video.attrAt(20, column), 0x00) << "column " << column;
  EXPECT_EQ(video.attrAt(20, 76), 0x08);
  ASSERT_FALSE(host().sounds.empty());
  EXPECT_EQ(host().sounds.back(),
            (std::vector<platform::Tone>{{1000, 55}, {1500, 55}, {600, 55}}));
}

TEST_F(SecuredEdition, FirstPassShowsTheSecuredCreditsHeading) {
  ASSERT_FALSE(run());
  EXPECT_EQ(host().rowText(5, 41, 65), " Menu system courtesy of ");
  EXPECT_EQ(host().video().attrAt(19, 70), 0x08);
  EXPECT_EQ(host().video().attrAt(19, 71), 0x07) << "the backdrop's fill, unshaded";
}

TEST(SecuredErrorTones, ThreeTonesOfOneTickEach) {
  platform::ScriptedHost host;
  screen::errorTones(host, edition::secured().errorSound);
  ASSERT_EQ(host.sounds.size(), 1u);
  EXPECT_EQ(host.sounds[0],
            (std::vector<platform::Tone>{{1000, 55}, {1500, 55}, {600, 55}}));
}

}  // namespace
}  // namespace shell
