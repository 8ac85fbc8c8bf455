// What each screen names of the user's attention while it waits for a key:
// the window the cursor's cell (shown, or resting) is in, and a notice on
// row 24 while it stands, until the next key. A terminal window smaller
// than the screen places its view by these.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "edition/edition.h"
#include "maintenance/change_lock.h"
#include "platform/keys.h"
#include "platform/scripted/scripted_host.h"
#include "shell/main_loop.h"
#include "support/records.h"
#include "support/screen_watch.h"
#include "support/temp_drive.h"

namespace platform {
void PrintTo(const CellArea& area, std::ostream* out) {
  *out << "{" << area.top << "," << area.left << "," << area.bottom << "," << area.right << "}";
}
}  // namespace platform

namespace shell {
namespace {

using platform::CellArea;
using platform::kDown;
using test_support::blanks;
using test_support::linkRecord;
using test_support::pageOf;
using test_support::programRecord;

// The attention at one wait: its window, the cell, whether a notice stands.
struct Seen {
  CellArea window;
  int row = 0, column = 0;
  CellArea notice;
  bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& seen, std::ostream* out) {
  *out << "window ";
  platform::PrintTo(seen.window, out);
  *out << " at " << seen.row << "," << seen.column << " notice ";
  platform::PrintTo(seen.notice, out);
}

class Attention : public ::testing::Test {
 protected:
  Attention() {
    host_->setIdleAllowance(0);
    host_->onWait = [this] {
      const platform::CursorState& c = host_->console().cursor();
      const Seen seen{c.attention, c.visible ? c.row : c.restRow,
                      c.visible ? c.column : c.restColumn, c.notice};
      if (seen_.empty() || !(seen_.back() == seen)) seen_.push_back(seen);
    };
    std::string help;
    for (int line = 1; line <= 30; ++line) help += "Help line " + std::to_string(line) + "\r\n";
    drive_.put("QUILL.DAT", pageOf({programRecord("^Alpha"), programRecord("^Beta"),
                                    linkRecord("^Games", blanks(8))}));
    drive_.put("QUILL.HLP", help);
  }
  // Runs the menu through the keys, each read after the screen before it
  // waited; the attention at each wait, once for each change.
  std::vector<Seen> attentionThrough(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
      host_->idle(1);
      host_->key(key);
    }
    host_->idle(1);
    try {
      runMenu(*host_, state_);
    } catch (const platform::ScriptExhausted&) {}
    return seen_;
  }

  test_support::TempDrive drive_{"attention"};
  std::unique_ptr<test_support::WatchedHost> host_ =
      std::make_unique<test_support::WatchedHost>(&drive_.files());
  MenuState state_{edition::basic()};
  std::vector<Seen> seen_;
};

constexpr CellArea kMainMenu{5, 9, 13, 25};
constexpr CellArea kProgramsList{3, 18, 7, 46};
constexpr CellArea kForm{3, 10, 16, 70};

TEST_F(Attention, EachScreenNamesTheWindowItsCursorIsIn) {
  const std::vector<Seen> seen = attentionThrough({
      "p",                                 // the programs list
      platform::extendedKey(kDown),        // its bar on Beta
      "\x1b",                              // the main menu again
      "h",                                 // the help window
      "\x1b", "e", "a",                    // the form, its first field's cursor
      "Z",                                 // typed: the cursor one on
      "\r", "\r", "\r", "\r", "\r", "\r",  // every field, then the question
  });
  const std::vector<Seen> expected = {
      {kMainMenu, 6, 11, {}},       // the bar on its first item
      {kProgramsList, 4, 20, {}},   // the programs list
      {kProgramsList, 5, 20, {}},   // its bar moved
      {kMainMenu, 6, 11, {}},       // the main menu again
      {{3, 4, 19, 77}, 4, 5, {}},   // the help window's first text cell
      {kMainMenu, 6, 11, {}},       // a new pass
      {{3, 18, 7, 46}, 4, 20, {}},  // the list of the entries to edit
      {kForm, 5, 32, {}},           // the title field
      {kForm, 5, 33, {}},           // after a character typed
      {kForm, 6, 32, {}},           // the drive
      {kForm, 7, 32, {}},           // the path
      {kForm, 8, 32, {}},           // the run name
      {kForm, 9, 32, {}},           // the option flag
      {kForm, 10, 32, {}},          // the pause flag
      {kForm, 11, 50, {}},          // the question's answer cell
  };
  EXPECT_EQ(seen, expected);
}

// Deleting a page link asks in a window of its own.
TEST_F(Attention, TheDeleteQuestionNamesItsWindow) {
  const std::vector<Seen> seen = attentionThrough({"d", "g", "d"});
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), (Seen{{10, 12, 12, 69}, 11, 64, {}}));
}

// Refused by a change lock held elsewhere, Edit leaves a notice on row 24:
// it holds the attention until the next key, which ends it.
TEST_F(Attention, ANoticeHoldsItUntilTheNextKey) {
  platform::HostFiles elsewhere(drive_.table(), drive_.quill());
  const maintenance::ChangeLock lock(elsewhere);
  ASSERT_TRUE(lock.held());
  const std::vector<Seen> seen = attentionThrough({"e", platform::extendedKey(kDown)});
  const int length = static_cast<int>(std::string(maintenance::kChangedElsewhere).size());
  const CellArea notice{24, 40 - length / 2, 24, 40 - length / 2 + length - 1};
  const std::vector<Seen> expected = {
      {kMainMenu, 6, 11, {}},
      {kMainMenu, 6, 11, notice},
      {kMainMenu, 7, 11, {}},
  };
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(host_->rowText(24, notice.left, notice.right), maintenance::kChangedElsewhere);
}

}  // namespace
}  // namespace shell
