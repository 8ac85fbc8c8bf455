// End to end on more than one kind of terminal: the menu under tmux with
// tmux's and screen's descriptions, the Linux console's key sequences sent
// through a pseudo-terminal of the test's own, and a locale without UTF-8,
// where the frames must come out as the line-drawing set or plain ASCII.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "e2e/pty_session.h"
#include "e2e/screen_model.h"
#include "e2e/tmux_session.h"
#include "store/option_record.h"
#include "support/records.h"
#include "support/shown_bytes.h"
#include "support/temp_dir.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using test_support::readFile;

const std::string kQuitBatch = "ECHO OFF\r\nCD\\\r\n";
// The main menu's items stand on rows 6 to 12; column 13 is inside each
// item's text and never its hot letter.
constexpr int kFirstItemRow = 6, kItems = 7, kItemColumn = 13;

bool haveDescription(const std::string& term) {
  return std::system(("infocmp " + quote(term) + " >/dev/null 2>&1").c_str()) == 0;
}

// The main menu item under the bar, from 0: the one item whose look differs
// from all the others'; -1 when there is no such item.
int barItem(const ScreenModel& screen) {
  for (int item = 0; item < kItems; ++item) {
    const auto& mine = screen.look(kFirstItemRow + item, kItemColumn);
    int same = 0;
    for (int other = 0; other < kItems; ++other)
      same += screen.look(kFirstItemRow + other, kItemColumn) == mine ? 1 : 0;
    if (same == 1) return item;
  }
  return -1;
}

// The pane as the model sees it.
ScreenModel paneScreen(TmuxSession& session) { return screenOfCapture(session.capture(true)); }

class Terminals : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(drive_ / "QUILL");
    fs::create_directories(drive_ / "TOOLS");
    const store::OptionRecord record{"^Record", "C", "TOOLS", "record.sh", " ", " ",
                                     std::string(8, ' ')};
    dir_.file("QUILL/QUILL.DAT", test_support::pageOf({record}));
  }
  std::string program() const { return std::string(QUILL_BUILD_DIR) + "/quill"; }
  std::string driveSetting() const { return "QUILL_DRIVE_C=" + drive_.string(); }
  std::unique_ptr<PtySession> startInPty(const std::string& term, const std::string& locale,
                                         const std::string& escDelay = "25") {
    auto session = std::make_unique<PtySession>(
        (drive_ / "QUILL").string(),
        std::vector<std::string>{"TERM=" + term, "LC_ALL=" + locale, "LANG=" + locale, driveSetting(),
                                 "ESCDELAY=" + escDelay},
        program());
    EXPECT_TRUE(session->started());
    EXPECT_TRUE(session->waitUntil([&] {
      return session->screen().row(12).find("Quit Menu") != std::string::npos;
    })) << test_support::shownSequence(session->output());
    return session;
  }
  std::unique_ptr<TmuxSession> startInTmux(const std::string& term, const std::string& locale) {
    auto session = std::make_unique<TmuxSession>(
        serverName("quill-terms"), (drive_ / "QUILL").string(),
        "TERM=" + term + " LC_ALL=" + locale + " LANG=" + locale + " " + quote(driveSetting()),
        quote(program()));
    EXPECT_TRUE(session->waitFor("Quit Menu"));
    return session;
  }

  test_support::TempDir dir_{"terms"};
  const fs::path drive_ = dir_.base();
};

struct KeyStep {
  const char* key;  // tmux's key name or the bytes a terminal sends
  int bar;          // the item under the bar afterwards; -1: none moves, the bell rings
};

// Writes each step's bytes into the menu's terminal and waits for the bar to
// come to the step's item, or for the bell with the bar left on the last
// item; onBell says what a bar moved by a bell step means.
void sendSteps(PtySession& session, const std::vector<KeyStep>& steps,
               const std::string& onBell = "") {
  for (const KeyStep& step : steps) {
    const int bells = session.screen().bells();
    session.send(step.key);
    EXPECT_TRUE(session.waitUntil([&] {
      return step.bar < 0 ? session.screen().bells() > bells
                          : barItem(session.screen()) == step.bar;
    })) << "after " << test_support::shownSequence(step.key) << " the bar is on item "
        << barItem(session.screen());
    if (step.bar < 0) {
      EXPECT_EQ(barItem(session.screen()), 6) << onBell;
    }
  }
}

// The start-up screen and the bar under tmux with a given description.
class TmuxDescription : public Terminals, public ::testing::WithParamInterface<const char*> {};

TEST_P(TmuxDescription, BarFollowsTheKeysAndAHotKeyQuits) {
  if (!haveTmux()) GTEST_SKIP() << "tmux is not installed: no terminal to test in";
  if (!haveDescription(GetParam())) GTEST_SKIP() << "no terminal description " << GetParam();
  auto session = startInTmux(GetParam(), "C.UTF-8");
  EXPECT_EQ(paneScreen(*session).row(1).rfind("╔══] ORB [═", 0), 0u) << session->capture();
  EXPECT_EQ(columnOf(paneScreen(*session).row(6), "║ Programs Menu ║"), 9) << session->capture();
  EXPECT_EQ(barItem(paneScreen(*session)), 0) << session->capture(true);
  EXPECT_FALSE(session->bellRang());
  // Esc takes the bar back to the first item.
  const std::vector<KeyStep> steps = {{"Down", 1},  {"End", 6}, {"Home", 0},   {"Up", 6},
                                      {"PPage", 0}, {"NPage", 6}, {"F1", -1}, {"Escape", 0},
                                      {"Up", 6},    {"Up", 5}};
  for (const KeyStep& step : steps) {
    session->send(step.key);
    if (step.bar < 0) {
      EXPECT_TRUE(session->waitUntil([&] { return session->bellRang(); }))
          << step.key << " rings the bell";
      EXPECT_EQ(barItem(paneScreen(*session)), 6) << "after " << step.key;
      continue;
    }
    EXPECT_TRUE(session->waitUntil([&] { return barItem(paneScreen(*session)) == step.bar; }))
        << "after " << step.key << " the bar is on item " << barItem(paneScreen(*session));
  }
  session->send("q");
  EXPECT_EQ(session->waitForExit(), 0) << session->capture();
  EXPECT_EQ(readFile(drive_ / "QUILL" / "QUILL.BAT"), kQuitBatch);
}

INSTANTIATE_TEST_SUITE_P(TmuxAndScreen, TmuxDescription,
                         ::testing::Values("tmux-256color", "screen-256color"));

// The Linux console's sequences, written into the menu's terminal as the
// console sends them; the bar is read back from what the menu drew.
TEST_F(Terminals, LinuxConsoleKeysMoveTheBarThroughAPseudoTerminal) {
  if (!haveDescription("linux")) GTEST_SKIP() << "no terminal description linux";
  auto session = startInPty("linux", "C.UTF-8");
  EXPECT_EQ(session->screen().row(1).rfind("╔══] ORB [═", 0), 0u) << session->screen().row(1);
  const std::vector<KeyStep> steps = {
      {"\x1b[B", 1},  {"\x1b[4~", 6}, {"\x1b[1~", 0}, {"\x1b[A", 6},
      {"\x1b[5~", 0}, {"\x1b[6~", 6}, {"\x1b[[A", -1}, {"\x1b", 0},
      {"\x1b[A", 6},  {"\x1b[A", 5},
  };
  sendSteps(*session, steps);
  session->send("\x1b[4~\r");
  EXPECT_EQ(session->waitForExit(), 0);
  EXPECT_EQ(readFile(drive_ / "QUILL" / "QUILL.BAT"), kQuitBatch);
}

// ESCDELAY=0: the bytes of a key that arrive together are that key (F1 is
// no Esc followed by the letters O and P); a lone Esc is given at once.
TEST_F(Terminals, NoEscDelaySplitsNoKeyWhoseBytesArrivedTogether) {
  auto session = startInPty("xterm-256color", "C.UTF-8", "0");
  const std::vector<KeyStep> steps = {
      {"\x1b[F", 6}, {"\x1bOP", -1}, {"\x1b[A", 5}, {"\x1bOB", 6}, {"\x1b", 0},
  };
  sendSteps(*session, steps, "F1 was read as Esc");
}

// A megabyte pasted as one unfinished escape sequence costs the menu well
// under a second, and the key after it is read as ever.
TEST_F(Terminals, AMegabytePasteCostsTheMenuUnderASecond) {
  auto session = startInPty("xterm-256color", "C.UTF-8");
  const double before = session->cpuSeconds();
  session->sendAll("\x1b[" + std::string(1 << 20, '7') + "~\x1b[B");
  ASSERT_TRUE(session->waitUntil([&] { return barItem(session->screen()) == 1; }));
  EXPECT_LT(session->cpuSeconds() - before, 1.0);
  session->send("\x1b[A");
  EXPECT_TRUE(session->waitUntil([&] { return barItem(session->screen()) == 0; }));
}

// The same in the secured edition's first-run prompt, on a copy of its
// executable: the paste is no character of the password, and a character
// outside the code page rings and is not taken either.
TEST_F(Terminals, TheFirstRunPromptTakesAMegabytePasteAndRefusesEmoji) {
  const fs::path copy = drive_ / "quillpw";
  fs::copy_file(fs::path(QUILL_BUILD_DIR) / "quillpw", copy);
  PtySession session((drive_ / "QUILL").string(),
                     {"TERM=xterm-256color", "LC_ALL=C.UTF-8", "LANG=C.UTF-8", driveSetting()},
                     copy.string());
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.waitUntil([&] { return session.screen().shows("Please enter your password:"); }));
  const double before = session.cpuSeconds();
  session.sendAll("\x1b[" + std::string(1 << 20, ';') + "~ab");
  ASSERT_TRUE(session.waitUntil([&] { return session.screen().shows("Please enter your password: **"); }));
  EXPECT_LT(session.cpuSeconds() - before, 1.0);
  const int bells = session.screen().bells();
  session.send("\xf0\x9f\x98\x80\xe4\xb8\x80");
  EXPECT_TRUE(session.waitUntil([&] { return session.screen().bells() > bells; }));
  session.send("\r");
  ASSERT_TRUE(session.waitUntil([&] { return session.screen().shows("Please enter it again to confirm:"); }));
  EXPECT_FALSE(session.screen().shows("Please enter your password: ***")) << session.screen().text();
}

TEST_F(Terminals, LinuxConsoleHomeAndEnterOpenTheProgramsAndLaunch) {
  if (!haveDescription("linux")) GTEST_SKIP() << "no terminal description linux";
  auto session = startInPty("linux", "C.UTF-8");
  session->send("\x1b[4~");
  ASSERT_TRUE(session->waitUntil([&] { return barItem(session->screen()) == 6; }));
  session->send("\x1b[1~\r");
  ASSERT_TRUE(session->waitUntil([&] { return session->screen().shows("Record"); }))
      << test_support::shownSequence(session->output());
  session->send("\r");
  EXPECT_EQ(session->waitForExit(), 0);
  EXPECT_NE(readFile(drive_ / "QUILL" / "QUILL.BAT").find("record.sh"), std::string::npos)
      << readFile(drive_ / "QUILL" / "QUILL.BAT");
}

TEST_F(Terminals, WithoutUtf8TmuxShowsTheFramesInTheLineDrawingSet) {
  if (!haveTmux()) GTEST_SKIP() << "tmux is not installed: no terminal to test in";
  if (!haveDescription("tmux-256color")) GTEST_SKIP() << "no terminal description tmux-256color";
  auto session = startInTmux("tmux-256color", "C");
  const ScreenModel screen = paneScreen(*session);
  EXPECT_EQ(screen.row(1).rfind("┌──] ORB [─", 0), 0u) << session->capture();
  EXPECT_EQ(screen.row(2).rfind("│▒▒▒", 0), 0u) << session->capture();
  EXPECT_EQ(columnOf(screen.row(6), "│ Programs Menu │"), 9) << session->capture();
  session->send("Down");
  EXPECT_TRUE(session->waitUntil([&] { return barItem(paneScreen(*session)) == 1; }))
      << "the bar is on item " << barItem(paneScreen(*session));
  session->send("q");
  EXPECT_EQ(session->waitForExit(), 0) << session->capture();
  EXPECT_EQ(readFile(drive_ / "QUILL" / "QUILL.BAT"), kQuitBatch);
}

struct NarrowTerminal {
  const char* term;
  std::vector<std::string> sequences;  // what the output must hold
  const char* top;                     // how row 1 starts
  const char* second;                  // how row 2 starts
};

// In the C locale every byte the menu writes is ASCII: the frames go
// through the terminal's line-drawing set, or are drawn in ASCII where it
// has none (the Sun console's description), and the terminal is left in
// its ordinary set.
TEST_F(Terminals, WithoutUtf8EveryByteIsAsciiAndFramesAreLineDrawnOrAscii) {
  const std::vector<NarrowTerminal> terminals = {
      {"xterm-256color", {"\x1b(0", "\x1b(B"}, "┌──] ORB [─", "│▒▒▒"},
      {"linux", {"\x1b)0", "\x0e", "\x0f"}, "┌──] ORB [─", "│▒▒▒"},
      {"sun", {"+--] ORB [---"}, "+--] ORB [-", "|###"},
  };
  std::string missing;
  for (const NarrowTerminal& t : terminals) {
    SCOPED_TRACE(std::string("TERM=") + t.term);
    if (!haveDescription(t.term)) {
      missing += std::string(" ") + t.term;
      continue;
    }
    auto session = startInPty(t.term, "C");
    EXPECT_EQ(session->screen().row(1).rfind(t.top, 0), 0u) << session->screen().row(1);
    EXPECT_EQ(session->screen().row(2).rfind(t.second, 0), 0u) << session->screen().row(2);
    session->send("\x1b[B");
    EXPECT_TRUE(session->waitUntil([&] { return barItem(session->screen()) == 1; }));
    // A byte past ASCII is no character in this locale: it is dropped.
    session->send("\xE9q");
    EXPECT_EQ(session->waitForExit(), 0);
    EXPECT_EQ(readFile(drive_ / "QUILL" / "QUILL.BAT"), kQuitBatch);
    const std::string& out = session->output();
    const auto high = std::find_if(out.begin(), out.end(), [](char c) { return (c & 0x80) != 0; });
    EXPECT_EQ(high, out.end()) << "a byte past ASCII at " << (high - out.begin()) << " of "
                               << out.size();
    for (const std::string& sequence : t.sequences)
      EXPECT_NE(out.find(sequence), std::string::npos) << test_support::shownSequence(sequence);
    EXPECT_FALSE(session->screen().inLineDrawing());
    fs::remove(drive_ / "QUILL" / "QUILL.BAT");
  }
  if (!missing.empty()) GTEST_SKIP() << "no terminal description for" << missing;
}

}  // namespace
}  // namespace e2e
