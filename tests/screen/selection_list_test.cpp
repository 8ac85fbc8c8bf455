// The hot-key selection list: its drawing (frame, shadow, bar, hot
// letters), the keys it acts on, the bad arguments it refuses, the clock
// line and the idle timeout that hands over to the screen saver.
#include "screen/selection_list.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/scripted/scripted_host.h"
#include "screen/palette.h"
#include "screen/screen_saver.h"
#include "screen_planes.h"
#include "support/key_names.h"
#include "support/mouse_script.h"
#include "support/screen_watch.h"

namespace screen {
namespace {

using screen_test::attrPlane;
using screen_test::charPlane;
using screen_test::lines;
using screen_test::rep;

// The kind of list the drawing tests share; the letters of kLegend below name the attributes it
// produces.
constexpr ListColours kMainMenu = kMainMenuList;
// In each attribute the high digit is the background and the low digit the foreground: N (0x17) is
// frame and plain items, H (0x70) the bar and the clock fields, K (0x1E) a hot letter outside the
// bar, S (0x08) the shadow. The dot is 0x07, the attribute of cells nothing has coloured, so a
// stray write shows up in a plane as a letter where a dot belongs.
const screen_test::Legend kLegend{
    {0x07, '.'}, {0x17, 'N'}, {0x70, 'H'}, {0x1E, 'K'}, {0x08, 'S'}};

// Turns a braced list into a vector, which a span parameter can view. Passed straight into a call,
// the temporary lives until that call returns, so the list may read its items for the whole run.
std::vector<std::string> itemsOf(std::initializer_list<std::string> texts) { return texts; }

using platform::extendedKey;

// One refused key gives one entry in host.sounds, and that entry holds all four tones. The tests
// therefore count beeps by the size of host.sounds, not by tones.
const std::vector<platform::Tone> kListBeep = {{440, 35}, {0, 5}, {349, 35}, {0, 5}};

// Slots are numbered from 1 and outlive an assignment. Five texts go in first, then four: slots 1
// to 4 change, slot 5 still holds "kept", and slot 6, never filled, reads as empty.
TEST(ItemTexts, TitlesFillTheFirstItemsAndTheRestKeepTheirText) {
  ItemTexts items;
  items.assignFrom(itemsOf({"one", "two", "three", "four", "kept"}));
  items.assignFrom(itemsOf({"A", "B", "C", "D"}));
  EXPECT_EQ(items[1], "A");
  EXPECT_EQ(items[4], "D");
  EXPECT_EQ(items[5], "kept") << "slots past the last title keep their text";
  const std::span<const std::string> lines = items.lines(6);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()),
            itemsOf({"A", "B", "C", "D", "kept", ""}))
      << "a list's lines past the titles show what the slots held";
  // A count outside the slots gives an empty span instead of a shortened one, at both ends of the
  // range.
  EXPECT_TRUE(items.lines(0).empty());
  EXPECT_TRUE(items.lines(16).empty()) << "no list of sixteen lines";
  // One text more than there are slots: the last slot is still filled and the surplus text is left
  // out. As numbering starts at 1, kSlots itself is a valid index.
  items.assignFrom(std::vector<std::string>(16, "x"));
  EXPECT_EQ(items[ItemTexts::kSlots], "x") << "at most fifteen are taken";
}

// Esc is queued before the call because the list runs until a key ends it. The drawing stays on
// the page after the return, so both planes are read then. The item text starts at column 11, with
// a blank and the frame's side to its left, which puts the frame at column 9.
TEST(SelectionList, FrameShadowBarAndHotLetters) {
  platform::ScriptedHost host;
  host.keys("\x1b");
  const std::vector<std::string> items = itemsOf({"^Edit Menu", "^Add to Menu"});
  EXPECT_EQ(runSelectionList(host, items, 11, 6, '^', kMainMenu), 0);
  // W = 11: frame (5, 9) to (8, 23); shadow column 8 rows 6 to 9 and row 9
  // columns 9 to 22.
  EXPECT_EQ(charPlane(host.video(), 4, 7, 10, 24),
            lines({rep(" ", 18),
                   "  ╔" + rep("═", 13) + "╗ ",
                   "  ║ Edit Menu   ║ ",
                   "  ║ Add to Menu ║ ",
                   "  ╚" + rep("═", 13) + "╝ ",
                   rep(" ", 18),
                   rep(" ", 18)}));
  // The same rectangle as the character plane, so the two can be compared cell by cell. The bar
  // fills the 13 cells between the sides, blanks included, and covers the hot letter of item 1;
  // item 2 shows its K at column 11. The shadow lies to the left and below, so its corner is at
  // row 9, column 8.
  EXPECT_EQ(attrPlane(host.video(), 4, 7, 10, 24, kLegend),
            lines({rep(".", 18),
                   "..NNNNNNNNNNNNNNN.",
                   ".SN" + rep("H", 13) + "N.",
                   ".SNNK" + rep("N", 11) + "N.",
                   ".SNNNNNNNNNNNNNNN.",
                   ".SSSSSSSSSSSSSSS..",
                   rep(".", 18)}));
  EXPECT_FALSE(host.console().cursor().visible);
}

// Each case plays its keys to a list of five and then checks three things apart: the number
// returned, the item left under the bar and the count of beeps.
TEST(SelectionList, KeysMoveTheBarPickAndBeep) {
  const int up = platform::kUp, down = platform::kDown, home = platform::kHome,
            end = platform::kEnd, pgUp = platform::kPgUp, pgDn = platform::kPgDn;
  // The last key of each script ends the list, or the run would go on without input. Codes 103 to
  // 113 check the aliases: 104 is Up's 72 plus 32, the distance between a capital and its small
  // letter. F9 is the opposite check: its code 67 equals 'C', yet it must beep and not pick
  // Charlie.
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    // The result is the item's number from 1, or 0 for Esc. It can differ from the bar: Down then
    // Esc returns 0 with the bar still on item 2, while a hot key moves the bar to its item before
    // returning.
    int result, bar, beeps;
  } cases[] = {
      {"Enter on the first display", {"\r"}, 1, 1, 0},
      {"Esc", {"\x1b"}, 0, 1, 0},
      {"hot key", {"c"}, 3, 3, 0},
      {"hot key with Shift", {"C"}, 3, 3, 0},
      {"Down, Enter", {extendedKey(down), "\r"}, 2, 2, 0},
      {"Up on item 1 wraps", {extendedKey(up), "\r"}, 5, 5, 0},
      {"Down on the last wraps", {extendedKey(end), extendedKey(down), "\r"}, 1, 1, 0},
      {"Home", {extendedKey(end), extendedKey(home), "\r"}, 1, 1, 0},
      {"End", {extendedKey(end), "\r"}, 5, 5, 0},
      {"PgUp is Home", {extendedKey(down), extendedKey(down), extendedKey(pgUp), "\r"}, 1, 1, 0},
      {"PgDn is End", {extendedKey(pgDn), "\r"}, 5, 5, 0},
      {"Esc after moving", {extendedKey(down), "\x1b"}, 0, 2, 0},
      {"Alt+F1 (104) is Up", {extendedKey(104), "\r"}, 5, 5, 0},
      {"Alt+F2 (105) is PgUp", {extendedKey(down), extendedKey(105), "\r"}, 1, 1, 0},
      {"Alt+F8 (111) is End", {extendedKey(111), "\r"}, 5, 5, 0},
      {"Alt+F9 (112) is Down", {extendedKey(112), "\r"}, 2, 2, 0},
      {"Alt+F10 (113) is PgDn", {extendedKey(113), "\r"}, 5, 5, 0},
      {"Ctrl+F10 (103) is Home", {extendedKey(end), extendedKey(103), "\r"}, 1, 1, 0},
      {"letter that is no hot key", {"z", "\r"}, 1, 1, 1},
      {"digit", {"5", extendedKey(down), "\r"}, 2, 2, 1},
      {"Left and Right", {extendedKey(75), extendedKey(77), "\r"}, 1, 1, 2},
      {"Tab, Backspace, F1, Del", {"\t", "\b", extendedKey(59), extendedKey(83), "\r"}, 1, 1, 4},
      {"F9 (67, a capital C) is no hot key", {extendedKey(67), "\r"}, 1, 1, 1},
      {"Space when no item ends with the marker", {" ", "\r"}, 1, 1, 1},
      {"character above 127", {"\x82", "\r"}, 1, 1, 1},
  };
  const std::vector<std::string> items =
      itemsOf({"^Alpha", "^Bravo", "^Charlie", "^Delta", "^Echo"});
  // A new host for each case, since keys, sounds and the page would otherwise carry over to the
  // next one.
  for (const auto& c : cases) {
    platform::ScriptedHost host;
    for (const auto& k : c.keys) host.key(k);
    EXPECT_EQ(runSelectionList(host, items, 20, 4, '^', kMainMenu), c.result) << c.name;
    // An empty script shows that no key was left unread, so the list did not return before the key
    // meant to end it.
    EXPECT_TRUE(host.scriptDone()) << c.name;
    // Item i stands on row 3 + i. Column 19 is the blank before the text, which is H under the bar
    // and N elsewhere; column 20 would not do, because a hot letter there is K outside the bar.
    // The inner braces make a one-character string of the char.
    for (int i = 1; i <= 5; ++i) {
      const char expected = i == c.bar ? 'H' : 'N';
      EXPECT_EQ(attrPlane(host.video(), 3 + i, 19, 3 + i, 19, kLegend), lines({{expected}}))
          << c.name << ", item " << i;
    }
    ASSERT_EQ(host.sounds.size(), static_cast<size_t>(c.beeps)) << c.name;
    for (const auto& s : host.sounds) EXPECT_EQ(s, kListBeep) << c.name;
  }
}

// Items on rows 4 to 8, between the frame's sides in columns 18 and 28: a
// left click there is the bar and Enter, the wheel moves the bar as far as
// it goes, a right click is Esc; anything else is nothing, not even a beep.
TEST(SelectionList, ClicksAndTheWheelAreTheKeysOfTheList) {
  using platform::MouseButton::Middle, platform::MouseButton::Right,
      platform::MouseButton::WheelDown, platform::MouseButton::WheelUp;
  using test_support::click, test_support::key, test_support::wheel;
  // Keys mixed into the mouse scripts: Down sets a starting bar, and Enter or Esc ends a run whose
  // clicks must do nothing.
  const platform::UserInput enter = key("\r"), esc = key("\x1b");
  const platform::UserInput down = key(extendedKey(platform::kDown));
  // Clicks are given as row, then column. Columns 19 and 27 are the outermost cells that count; 18
  // and 28 are the frame, so those scripts need an Esc to finish. Five wheel steps down from item
  // 1 stop at 5, where a Down key would wrap to 1. A wheel step at (20, 60) still moves the bar:
  // its place does not matter, unlike a click's.
  struct Case {
    std::vector<platform::UserInput> script;
    int result, bar;
  } cases[] = {
      {{click(6, 19)}, 3, 3},
      {{click(8, 27)}, 5, 5},
      {{click(4, 22)}, 1, 1},
      {{down, down, down, click(5, 20)}, 2, 2},
      {{click(6, 18), esc}, 0, 1},
      {{click(6, 28), esc}, 0, 1},
      {{click(9, 22), esc}, 0, 1},
      {{click(20, 60), enter}, 1, 1},
      {{wheel(WheelDown, 20, 60), wheel(WheelDown, 6, 22), enter}, 3, 3},
      {{wheel(WheelUp), enter}, 1, 1},
      {{wheel(WheelDown), wheel(WheelDown), wheel(WheelDown), wheel(WheelDown), wheel(WheelDown),
        enter}, 5, 5},
      {{wheel(WheelDown), wheel(WheelDown), wheel(WheelUp), enter}, 2, 2},
      {{down, click(6, 22, Right)}, 0, 2},
      {{click(6, 22, Middle), enter}, 1, 1},
  };
  const std::vector<std::string> items =
      itemsOf({"^Alpha", "^Bravo", "^Charlie", "^Delta", "^Echo"});
  for (const auto& c : cases) {
    // The cases carry no name of their own, so failures are labelled with the script itself.
    const std::string name = test_support::scriptNames(c.script);
    platform::ScriptedHost host;
    test_support::play(host, c.script);
    EXPECT_EQ(runSelectionList(host, items, 20, 4, '^', kMainMenu), c.result) << name;
    EXPECT_TRUE(host.scriptDone()) << name;
    for (int i = 1; i <= 5; ++i)
      EXPECT_EQ(attrPlane(host.video(), 3 + i, 19, 3 + i, 19, kLegend),
                lines({{i == c.bar ? 'H' : 'N'}}))
          << name << ", item " << i;
    // A click that does nothing must stay silent, whereas a key that does nothing beeps.
    EXPECT_TRUE(host.sounds.empty()) << name;
  }
}

// Down moves the bar from item 1 to item 2, so both redraws are checked: the row the bar leaves
// gets its K back at column 11, and the row it reaches is H throughout.
TEST(SelectionList, HotLetterIsHotOutsideTheBarAndPlainUnderIt) {
  platform::ScriptedHost host;
  host.extended(80);
  host.keys("\x1b");
  const std::vector<std::string> items = itemsOf({"^Edit Menu", "^Add to Menu"});
  runSelectionList(host, items, 11, 6, '^', kMainMenu);
  EXPECT_EQ(attrPlane(host.video(), 6, 10, 7, 22, kLegend),
            lines({"NKNNNNNNNNNNN", rep("H", 13)}));
}

// Items 1 and 3 both answer to D. The search must not stop at the first match: the result is 3,
// and the bar has moved there too.
TEST(SelectionList, SharedHotKeyPicksTheLastItem) {
  platform::ScriptedHost host;
  host.keys("d");
  const std::vector<std::string> items = itemsOf({"^Delete", "^Edit", "^Dump"});
  EXPECT_EQ(runSelectionList(host, items, 20, 4, '^', kMainMenu), 3);
  EXPECT_EQ(attrPlane(host.video(), 4, 19, 6, 26, kLegend),
            lines({"NKNNNNNN", "NKNNNNNN", "HHHHHHHH"}));
}

// The p would match the first letter of "Plain item" if an unmarked item had a hot key; it beeps
// instead. Down and Enter then reach the item, so the result is 2 with exactly one sound.
TEST(SelectionList, ItemWithoutMarkerIsShownWholeAndOnlyReachedByTheBar) {
  platform::ScriptedHost host;
  host.keys("p");
  host.extended(80);
  host.keys("\r");
  const std::vector<std::string> items = itemsOf({"^First", "Plain item"});
  EXPECT_EQ(runSelectionList(host, items, 20, 4, '^', kMainMenu), 2);
  EXPECT_EQ(host.sounds.size(), 1u);
  EXPECT_EQ(host.rowText(4, 19, 29), " First     ");
  EXPECT_EQ(host.rowText(5, 19, 29), " Plain item");
}

// With the marker last there is no letter after it, and Space answers instead. The marker itself
// is not drawn: the row reads "Last" followed by blanks.
TEST(SelectionList, ItemEndingWithTheMarkerHasSpaceAsHotKey) {
  platform::ScriptedHost host;
  host.keys(" ");
  const std::vector<std::string> items = itemsOf({"^First", "Last^"});
  EXPECT_EQ(runSelectionList(host, items, 20, 4, '^', kMainMenu), 2);
  EXPECT_EQ(host.rowText(5, 19, 25), " Last  ");
}

// Each case breaks one limit and keeps the other two arguments valid, so a missing check shows
// under its own name. The result 0 equals that of Esc; a caller cannot tell a refusal from it by
// the number alone.
TEST(SelectionList, ArgumentsOutOfRangeReturnZeroAndDrawNothing) {
  struct Case {
    int count, column, row;
  } cases[] = {{16, 20, 4}, {0, 20, 4}, {3, 0, 4}, {3, 81, 4}, {3, 20, 0}, {3, 20, 25}};
  // Sixteen real items back every span, so even the count of 16 views existing strings.
  const std::vector<std::string> items(16, "^A");
  for (const auto& c : cases) {
    platform::ScriptedHost host;
    host.keys("\r");
    // A copy of the page, taken before the call, to show that not one cell was drawn before the
    // refusal.
    const platform::VideoMemory before = host.video();
    const std::string name = "count " + std::to_string(c.count) + ", column " +
                             std::to_string(c.column) + ", row " + std::to_string(c.row);
    const std::span<const std::string> shown(items.data(), static_cast<size_t>(c.count));
    EXPECT_EQ(runSelectionList(host, shown, c.column, c.row, '^', kMainMenu), 0) << name;
    EXPECT_TRUE(test_support::sameScreen(before, host.video())) << name;
    // The Enter is still waiting: the arguments are refused before any key is read.
    EXPECT_FALSE(host.scriptDone()) << name;
    EXPECT_TRUE(host.sounds.empty()) << name;
  }
}

TEST(SelectionList, ClockLineAt140509) {
  platform::ScriptedHost host;  // starts at 12-20-2026 14:05:09
  host.keys("\x1b");
  runSelectionList(host, itemsOf({"^A"}), 20, 4, '^', kMainMenu);
  EXPECT_EQ(host.rowText(23, 9, 20), "  14:05:09  ");
  EXPECT_EQ(host.rowText(23, 60, 73), "  12-20-2026  ");
  // The coloured fields are columns 10 to 19 and 61 to 72, one blank wider on each side than the
  // digits. The cells just outside them keep 0x07.
  EXPECT_EQ(attrPlane(host.video(), 23, 9, 23, 20, kLegend), lines({"." + rep("H", 10) + "."}));
  EXPECT_EQ(attrPlane(host.video(), 23, 60, 23, 73, kLegend), lines({"." + rep("H", 12) + "."}));
}

// QUILL_CLOCK's faces in columns 10 to 19: the time to the second, to the
// minute (the three cells it leaves are the backdrop's fill), or only the
// fill; the date beside it as ever.
TEST(SelectionList, ClockFacesInColumnsTenToNineteen) {
  // rowText gives the page's raw bytes, not glyphs, so the fill is compared as byte 178; charPlane
  // would show it as a shade character.
  const std::string fill(1, static_cast<char>(178));
  // Each text and each attribute row is ten cells wide. For minutes that is seven coloured cells,
  // " 14:05 ", and three of fill in 0x07, so nothing of the seconds may remain.
  const struct {
    platform::ClockFace face;
    const char* name;
    std::string text;
    std::string attrs;
  } cases[] = {
      {platform::ClockFace::Seconds, "seconds", " 14:05:09 ", rep("H", 10)},
      {platform::ClockFace::Minutes, "minutes", " 14:05 " + rep(fill, 3), rep("H", 7) + "..."},
      {platform::ClockFace::Off, "off", rep(fill, 10), rep(".", 10)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ScriptedHost host;  // starts at 12-20-2026 14:05:09
    host.setClockFace(c.face);
    host.keys("\x1b");
    runSelectionList(host, itemsOf({"^A"}), 20, 4, '^', kMainMenu);
    EXPECT_EQ(host.rowText(23, 10, 19), c.text);
    EXPECT_EQ(attrPlane(host.video(), 23, 10, 23, 19, kLegend), lines({c.attrs}));
    EXPECT_EQ(host.rowText(23, 61, 72), " 12-20-2026 ");
    EXPECT_EQ(attrPlane(host.video(), 23, 61, 23, 72, kLegend), lines({rep("H", 12)}));
  }
}

// The clock's row changes as often as its face shows a change, whatever the
// list's readings (one a second): over a minute of waiting, at every
// reading after the first, once at the turn of the minute, or (off) only
// with the date at midnight.
TEST(SelectionList, TheClockRowChangesOnlyWhenItsFaceDoes) {
  // Sixty readings have 59 steps between them, hence 59 changes for seconds. From 14:05:30 the
  // minute turns once. With the clock off only the date can change, which it does in the run from
  // 23:59:30 into the new year.
  const struct {
    platform::ClockFace face;
    const char* name;
    platform::LocalTime start;
    int changes;  // of row 23 between the sixty waits of the minute
  } cases[] = {
      {platform::ClockFace::Seconds, "seconds", {2026, 12, 20, 14, 5, 30, 0}, 59},
      {platform::ClockFace::Minutes, "minutes", {2026, 12, 20, 14, 5, 30, 0}, 1},
      {platform::ClockFace::Off, "off", {2026, 12, 20, 14, 5, 30, 0}, 0},
      {platform::ClockFace::Off, "off at midnight", {2026, 12, 31, 23, 59, 30, 0}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::WatchedHost host;
    host.setTime(c.start);
    host.setClockFace(c.face);
    std::vector<std::string> rows;
    // The row is noted as each wait begins, that is after the drawing that belongs to the reading
    // before it.
    host.onWait = [&] { rows.push_back(host.rowText(23)); };
    // One minute stays below the idle timeout; a screen saver would clear row 23 and spoil the
    // count.
    host.idle(60'000);
    host.keys("\x1b");
    runSelectionList(host, itemsOf({"^A"}), 20, 4, '^', kMainMenu);
    ASSERT_EQ(rows.size(), 60u) << "a reading each second";
    int changes = 0;
    for (size_t i = 1; i < rows.size(); ++i) changes += rows[i] != rows[i - 1] ? 1 : 0;
    EXPECT_EQ(changes, c.changes);
  }
}

// The clock starts at 14:05:09 and Esc comes two seconds later. The row must read 14:05:11, so the
// time is drawn at that reading too, before the key ends the list.
TEST(SelectionList, ClockLineIsRedrawnAtTheReadingThatBringsTheKey) {
  test_support::WatchedHost host;
  int waits = 0;
  host.onWait = [&] { ++waits; };
  host.idle(2000);
  host.keys("\x1b");
  runSelectionList(host, itemsOf({"^A"}), 20, 4, '^', kMainMenu);
  EXPECT_EQ(host.rowText(23, 11, 18), "14:05:11");
  EXPECT_EQ(waits, 2);  // one sleep per second of the clock, no spinning
}

// Runs a list that gets no key for ten minutes; notes when the saver's
// message first shows.
struct IdleRun {
  // Neither 0 nor an item's number, so a result that was never set cannot pass for one.
  int result = -1;
  bool saverSeen = false;
  // Means something only when saverSeen is true.
  platform::LocalTime saverStart;
};

// Watches for the message at row 4, columns 7 to 32, where the saver shows it first. The time is
// taken once, at the first wait that finds it there, so later moves of the message do not change
// it.
IdleRun runIdle(test_support::WatchedHost& host) {
  IdleRun run;
  host.onWait = [&] {
    if (!run.saverSeen && host.rowText(4, 7, 32) == kSaverMessage) {
      run.saverSeen = true;
      run.saverStart = host.localTime();
    }
  };
  run.result = runSelectionList(host, itemsOf({"^Alpha", "^Bravo"}), 20, 4, '^', kMainMenu);
  return run;
}

// The saver starts when the minute reaches the starting minute plus 3, whatever the seconds were:
// from 14:10:59.999 that is 14:13:00, barely two minutes. Where the sum passes 59 it starts at
// minute 3 of the next hour: from 14:57:00 that is 15:03, six minutes on.
TEST(SelectionList, IdleTimeoutComparesMinutesOnly) {
  struct Case {
    int minute, second, millisecond;
    int fireHour, fireMinute;
  } cases[] = {
      {10, 0, 0, 14, 13},   {10, 59, 999, 14, 13}, {0, 0, 0, 14, 3},
      {56, 30, 0, 14, 59},  {57, 0, 0, 15, 3},     {58, 10, 0, 15, 3},
      {59, 59, 500, 15, 3},
  };
  for (const auto& c : cases) {
    test_support::WatchedHost host;
    host.setTime({2026, 12, 20, 14, c.minute, c.second, c.millisecond});
    // Ten minutes is more than the longest wait in the table, six, so the x always finds the saver
    // running.
    host.idle(10 * 60 * 1000);
    host.keys("x");
    const IdleRun run = runIdle(host);
    const std::string name = "wait begun at 14:" + std::to_string(c.minute) + ":" +
                             std::to_string(c.second) + "." + std::to_string(c.millisecond);
    // After the saver the list ends with 0, as for Esc, instead of waiting for another key.
    EXPECT_EQ(run.result, 0) << name;
    ASSERT_TRUE(run.saverSeen) << name;
    EXPECT_EQ(run.saverStart.hour, c.fireHour) << name;
    EXPECT_EQ(run.saverStart.minute, c.fireMinute) << name;
    EXPECT_EQ(run.saverStart.second, 0) << name;
    EXPECT_TRUE(host.scriptDone()) << name << ": the key that ends the saver is consumed";
    // The saver leaves a cleared screen. These pieces of rows 1 and 21 show that the backdrop has
    // been drawn again by the time the list returns.
    EXPECT_EQ(charPlane(host.video(), 1, 1, 1, 10), lines({"╔══] ORB ["})) << name;
    EXPECT_EQ(charPlane(host.video(), 21, 1, 21, 2), lines({"╠═"})) << name;
  }
}

// The idle wait is the same whatever the clock shows.
TEST(SelectionList, TheIdleTimeoutIsTheSameUnderEveryClockFace) {
  // The faces redraw at different rates, but the wait begun at 14:10:30 must end at 14:13:00 under
  // each of them.
  for (const platform::ClockFace face :
       {platform::ClockFace::Seconds, platform::ClockFace::Minutes, platform::ClockFace::Off}) {
    SCOPED_TRACE(static_cast<int>(face));
    test_support::WatchedHost host;
    host.setClockFace(face);
    host.setTime({2026, 12, 20, 14, 10, 30, 0});
    host.idle(10 * 60 * 1000);
    host.keys("x");
    const IdleRun run = runIdle(host);
    EXPECT_EQ(run.result, 0);
    ASSERT_TRUE(run.saverSeen);
    EXPECT_EQ(run.saverStart.minute, 13);
    EXPECT_EQ(run.saverStart.second, 0);
  }
}

// 179,999 ms after 14:10:00 it is 14:12:59.999: the minute is still 12, so Enter picks item 1 and
// the saver never shows. The next test is one millisecond later.
TEST(SelectionList, KeyJustBeforeTheTimeoutIsTaken) {
  test_support::WatchedHost host;
  host.setTime({2026, 12, 20, 14, 10, 0, 0});
  host.idle(179'999);
  host.keys("\r");
  const IdleRun run = runIdle(host);
  EXPECT_EQ(run.result, 1);
  EXPECT_FALSE(run.saverSeen);
}

// At the reading where the minute becomes 13 the timeout goes before the key. If the Enter were
// taken the result would be 1; if it were kept it would end the saver and leave the x in the
// script.
TEST(SelectionList, KeyAtTheReadingThatReachesTheTimeoutIsDropped) {
  test_support::WatchedHost host;
  host.setTime({2026, 12, 20, 14, 10, 0, 0});
  host.idle(180'000);
  host.keys("\r");  // read at 14:13:00.000 and dropped
  host.idle(1000);
  host.keys("x");   // ends the saver
  const IdleRun run = runIdle(host);
  EXPECT_EQ(run.result, 0);
  EXPECT_TRUE(run.saverSeen);
  EXPECT_TRUE(host.scriptDone());
}

// A key that only beeps counts as activity too. Counted from minute 12, the saver would not start
// until 14:15:00, so the Enter at 14:14:10 still picks item 1.
TEST(SelectionList, EveryKeyStartsANewIdleWait) {
  test_support::WatchedHost host;
  host.setTime({2026, 12, 20, 14, 10, 0, 0});
  host.idle(150'000);
  host.keys("z");  // at 14:12:30, beeps, the wait starts again at minute 12
  host.idle(100'000);
  host.keys("\r");  // at 14:14:10, after the first wait's minute 13
  const IdleRun run = runIdle(host);
  EXPECT_EQ(run.result, 1);
  EXPECT_FALSE(run.saverSeen);
  EXPECT_EQ(host.sounds.size(), 1u);
}

// One click or wheel step and the keys it stands for, written as names with spaces between; an
// empty text means it is ignored.
struct ListClickCase {
  const char* what;
  int current;  // the item under the bar
  platform::MouseEvent event;
  const char* keys;  // their names
};

// What a click or a wheel step is to a list of five items on rows 6 to 10,
// columns 9 to 26 inside its frame.
TEST(ListKeysForMouse, AClickIsTheBarKeysThatReachItsItemAndEnter) {
  using B = platform::MouseButton;
  // The order is top, left, bottom, right.
  const Rect items{6, 9, 10, 26};
  // A click's row gives the item, counted from the top row: row 9 is item 4, two Downs from item
  // 2, and row 7 is item 2, three Ups from item 5. The wheel yields no key at either end, which is
  // what keeps it from wrapping as the arrow keys do.
  const std::vector<ListClickCase> cases = {
      {"the bar's own item", 1, {B::Left, 6, 9}, "Enter"},
      {"an item below", 2, {B::Left, 9, 26}, "Down Down Enter"},
      {"an item above", 5, {B::Left, 7, 15}, "Up Up Up Enter"},
      {"on the frame", 1, {B::Left, 6, 8}, ""},
      {"below the items", 1, {B::Left, 11, 12}, ""},
      {"beside the screen", 1, {B::Left, 6, 0}, ""},
      {"wheel up", 3, {B::WheelUp, 1, 1}, "Up"},
      {"wheel down", 3, {B::WheelDown, 1, 1}, "Down"},
      {"wheel up at the top", 1, {B::WheelUp, 7, 10}, ""},
      {"wheel down at the bottom", 5, {B::WheelDown, 7, 10}, ""},
      {"right click", 3, {B::Right, 20, 70}, "Esc"},
      {"middle click", 3, {B::Middle, 7, 10}, ""},
  };
  for (const ListClickCase& c : cases)
    EXPECT_EQ(test_support::keyNames(listKeysForMouse(items, c.current, c.event)), c.keys)
        << c.what << ": " << test_support::mouseEventName(c.event);
}

}  // namespace
}  // namespace screen
