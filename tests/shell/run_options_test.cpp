// The run-time option window and its line editor: the window, shadow and
// field geometry for short and full-width run names, and the editor's keys
// step by step (result, screen field, cursor column and refusals).
#include "shell/run_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edition/edition.h"
#include "platform/keys.h"
#include "platform/scripted/scripted_host.h"
#include "screen/screen_planes.h"
#include "store/option_record.h"
#include "support/key_names.h"
#include "support/mouse_script.h"
#include "support/screen_watch.h"

namespace shell {
namespace {

using screen_test::attrPlane;
using screen_test::charPlane;
using screen_test::lines;
using screen_test::rep;
using test_support::WatchedHost;

using platform::extendedKey;
// These strings begin with a NUL byte, by which script below knows them and sends them whole. The
// names repeat those in platform, so the right-hand sides need the qualifier.
const std::string kLeft = extendedKey(platform::kLeft), kRight = extendedKey(platform::kRight),
    kHome = extendedKey(platform::kHome), kEnd = extendedKey(platform::kEnd),
    kIns = extendedKey(platform::kIns), kDel = extendedKey(platform::kDel),
    kCtrlLeft = extendedKey(platform::kCtrlLeft), kCtrlRight = extendedKey(platform::kCtrlRight),
    kUp = extendedKey(platform::kUp), kF1 = extendedKey(platform::kF1);
const std::string kCtrlD(1, platform::kCtrlD), kCtrlT(1, platform::kCtrlT),
    kBackspace(1, platform::kBackspaceKey), kEsc(1, platform::kEscKey), kTab(1, platform::kTabKey),
    kEnter(1, platform::kEnterKey);

// Key tokens: one character or an extended key is one key; a longer text
// is typed one character at a time.
void script(platform::ScriptedHost& host, const std::vector<std::string>& tokens) {
  for (const auto& token : tokens) {
    // The size is tested first, so a single character is sent as it is. A longer token counts as
    // one key only when it starts with NUL; "abc" is typed as three keys.
    if (token.size() == 1 || token[0] == '\0') {
      host.key(token);
    } else {
      host.keys(token);
    }
  }
}

// The error sound the option line is given: the basic edition's.
const screen::ErrorSound& kRefusal = edition::basic().errorSound;
// The tests that pass this pair look at text, cursor and sounds, not at attributes, so the choice
// of colours does not affect them.
constexpr screen::Colours kWhiteOnRed{screen::Colour::LightGrey, screen::Colour::Red};

// How many of the sounds played were the error tones (and nothing else).
int refusals(const platform::ScriptedHost& host) {
  // One refusal is one entry in host.sounds, a list with one timer tick for each frequency of the
  // error sound. Whole lists are compared, so a missing or extra tone fails too.
  std::vector<platform::Tone> errorTones;
  for (int frequency : kRefusal.frequencies)
    errorTones.push_back({frequency, platform::kTimerTickMs});
  int count = 0;
  for (const auto& sound : host.sounds) {
    // A wrong sound fails the test but is still counted, so the number returned is that of all
    // sounds played.
    EXPECT_EQ(sound, errorTones) << "a sound other than the error tones";
    ++count;
  }
  return count;
}

// Dots in an attribute the window does not use make untouched cells stand out. On a blank screen a
// stray blank written outside the window would go unnoticed.
void fillScreen(platform::VideoMemory& video) {
  for (int row = 1; row <= platform::kRows; ++row)
    for (int column = 1; column <= platform::kColumns; ++column)
      video.setCell(row, column, '.', 0x17);
}

store::OptionRecord withRunName(const std::string& runName) {
  store::OptionRecord record;
  record.runName = store::fitToWidth(runName, store::kRunNameWidth);
  return record;
}

TEST(AskRunOptions, WindowTitleShadowAndRunName) {
  WatchedHost host;
  fillScreen(host.video());
  host.key(kEnter);
  EXPECT_EQ(askRunOptions(host, withRunName("WP"), kRefusal), "");

  // The area is one row and two columns larger than the window at the top left, and leaves room
  // for the shadow below. The window itself covers rows 10 to 12 and columns 14 to 67. The shadow
  // cells still read as dots here because only their attribute changes.
  EXPECT_EQ(charPlane(host.video(), 9, 12, 13, 68),
            lines({rep(".", 57),
                   "..╔══] Option [" + rep("═", 40) + "╗.",
                   "..║WP" + rep(" ", 50) + "║.",
                   "..╚" + rep("═", 52) + "╝.",
                   rep(".", 57)}));
  // The shadow: column 13 from row 11 to 13, row 13 from column 14 to 66,
  // dark grey on black (sampled from the window's white foreground).
  const screen_test::Legend legend{{0x17, '.'}, {0x47, 'R'}, {0x08, 'S'}};
  // The same cells by attribute: the shadow starts one row below the top of the window and one
  // column to its left, and stops one column short of its right edge.
  EXPECT_EQ(attrPlane(host.video(), 9, 12, 13, 68, legend),
            lines({rep(".", 57),
                   ".." + rep("R", 54) + ".",
                   ".S" + rep("R", 54) + ".",
                   ".S" + rep("R", 54) + ".",
                   "." + rep("S", 54) + ".."}));
}

// The field begins after the run name and one blank and ends at column 65;
// filling it shows both ends, and the margin columns stay blank.
TEST(AskRunOptions, FieldFollowsTheRunName) {
  // The name starts in column 15, so the field starts at 16 plus its length: "WP" gives 18, and
  // the longest name, 32 characters, gives 48.
  const struct Case {
    std::string runName;
    int fieldStart;
  } cases[] = {{"WP", 18}, {"A", 17}, {"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", 48}};
  for (const auto& c : cases) {
    SCOPED_TRACE("run name " + c.runName);
    WatchedHost host;
    int firstColumn = 0;
    host.onWait = [&] {
      // Only the first wait counts, since later ones would find the cursor further right. Zero can
      // mark "not seen yet" because columns start at 1.
      if (firstColumn == 0) firstColumn = host.console().cursor().column;
    };
    // Column 65 is the last of the field, so "WP" leaves 66 - 18 = 48 columns and the longest name
    // 18.
    const int width = 66 - c.fieldStart;
    host.idle(1);
    // Sixty keys are more than the widest field, 49 columns, can take. Each key beyond the width
    // must be refused separately: 12 of them for "WP".
    host.keys(rep("x", 60));
    host.key(kEnter);
    EXPECT_EQ(askRunOptions(host, withRunName(c.runName), kRefusal), rep("x", width));
    EXPECT_EQ(firstColumn, c.fieldStart);
    EXPECT_EQ(refusals(host), 60 - width);
    const std::string frame = "\xba";  // the double vertical line as stored
    // The padded name is cut back to its own length, 18 - 16 = 2 for "WP". The row then adds up to
    // 54 cells: two frame cells, the name, two blanks and the field.
    const std::string shownName = store::fitToWidth(c.runName, store::kRunNameWidth)
                                      .substr(0, static_cast<size_t>(c.fieldStart - 16));
    EXPECT_EQ(host.rowText(11, 14, 67), frame + shownName + " " + rep("x", width) + " " + frame);
  }
}

TEST(EditOptionLine, DrawsTheFieldWithOneBlankMarginEachSide) {
  WatchedHost host;
  fillScreen(host.video());
  host.key(kEnter);
  editOptionLine(host, 5, 10, 6, {screen::Colour::Black, screen::Colour::LightGrey}, kRefusal);
  // Columns 9 and 16 are the margins of the field in columns 10 to 15. The dots outside them show
  // that nothing further out is written.
  EXPECT_EQ(host.rowText(5, 7, 18), ".. " + rep(" ", 6) + " ..");
  const screen_test::Legend legend{{0x17, '.'}, {0x70, 'F'}};
  // Eight cells, not six, carry the field's colour, as the margins are painted with it.
  EXPECT_EQ(attrPlane(host.video(), 5, 7, 5, 18, legend), lines({".." + rep("F", 8) + ".."}));
}

// The cursor is given as a screen column, so 10 is the start of the field and 16 is just behind a
// full one of the default width. Refusals and width come last with defaults, so a case can leave
// them out.
struct EditCase {
  std::string name;
  std::vector<std::string> keys;
  std::string result;
  int cursorBeforeEnter;
  int refusals = 0;
  int width = 6;  // field from column 10 of row 5
};

// Runs the editor on the keys, then waits once (to see the cursor) and
// takes Enter.
void checkEdit(const EditCase& c) {
  SCOPED_TRACE(c.name);
  WatchedHost host;
  int cursorColumn = 0;
  // Each wait overwrites the column, so the last one before Enter is kept. The idle step after the
  // keys makes sure that there is such a wait once they have all been handled.
  host.onWait = [&] { cursorColumn = host.console().cursor().column; };
  script(host, c.keys);
  host.idle(1);
  host.key(kEnter);
  const std::string result = editOptionLine(host, 5, 10, c.width, kWhiteOnRed, kRefusal);
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(cursorColumn, c.cursorBeforeEnter);
  EXPECT_EQ(refusals(host), c.refusals);
  // The row is read with both margins, so text running out of the field on either side would show.
  // Padding the result also proves that deleted characters were wiped from the screen.
  EXPECT_EQ(host.rowText(5, 9, 10 + c.width),
            " " + store::fitToWidth(c.result, static_cast<size_t>(c.width)) + " ")
      << "the field on the screen";
}

TEST(EditOptionLine, TypingInsertAndOverwrite) {
  // Inserting needs a free end column, so "abcdef" refuses an "x" even at the start, while
  // overwriting there is allowed. At column 16, behind a full field, both are refused. Esc empties
  // the text but does not leave the editor.
  const EditCase cases[] = {
      {"enter on the empty field", {}, "", 10},
      {"typed text", {"abc"}, "abc", 13},
      {"blanks before, between and after stay", {" a  b "}, " a  b ", 16},
      {"code page characters are typed too", {"\x82\xe1"}, "\x82\xe1", 12},
      {"insert pushes the rest right", {"abcd", kHome, "x"}, "xabcd", 11},
      {"insert refused once the end column is used", {"abcdef", kHome, "x"}, "abcdef", 10, 1},
      {"insert fills the end column", {"abcde", "f"}, "abcdef", 16},
      {"overwrite replaces in the end column", {"abcdef", kLeft, kIns, "x"}, "abcdex", 16},
      {"overwrite in the middle", {"abcd", kHome, kIns, "xy"}, "xycd", 12},
      {"after the end insert is refused", {"abcdef", "g"}, "abcdef", 16, 1},
      {"after the end overwrite is refused", {"abcdef", kIns, "g"}, "abcdef", 16, 1},
      {"Esc clears and the editor goes on", {"abc", kEsc, "xy"}, "xy", 12},
      {"Esc from the middle puts the cursor at the start", {"abc", kLeft, kEsc}, "", 10},
      {"keys without a meaning", {kTab, kUp, kF1, "\x01"}, "", 10, 4},
  };
  for (const auto& c : cases) checkEdit(c);
}

TEST(EditOptionLine, DeletingKeys) {
  // Ctrl+T takes the word and one blank after it: "-A -B" becomes "-B", and "a  b" keeps its
  // second blank. Behind the text Ctrl+T is refused, but Ctrl+D, with nothing to cut, stays
  // silent. The result "-A " shows that trailing blanks are not trimmed.
  const EditCase cases[] = {
      {"Backspace in the first column", {kBackspace}, "", 10, 1},
      {"Backspace at the start of a text", {"ab", kHome, kBackspace}, "ab", 10, 1},
      {"Backspace deletes left of the cursor", {"abc", kLeft, kBackspace}, "ac", 11},
      {"Backspace behind the text", {"abc", kBackspace, kBackspace}, "a", 11},
      {"Del under the cursor", {"abc", kHome, kDel}, "bc", 10},
      {"Del behind the text", {"abc", kDel}, "abc", 13, 1},
      {"Ctrl+D at the first column empties", {"abc", kHome, kCtrlD}, "", 10},
      {"Ctrl+D from the middle", {"abcd", kHome, kRight, kRight, kCtrlD}, "ab", 12},
      {"Ctrl+D behind the text keeps it", {"ab", kCtrlD}, "ab", 12},
      {"Ctrl+T on the first word", {"-A -B", kHome, kCtrlT}, "-B", 10},
      {"Ctrl+T on the last word", {"-A -B", kHome, kRight, kRight, kRight, kCtrlT}, "-A ", 13},
      {"Ctrl+T: a blank in the last position does not count", {"ab ", kHome, kCtrlT}, "", 10},
      {"Ctrl+T deletes one blank of two", {"a  b", kHome, kCtrlT}, " b", 10},
      {"Ctrl+T behind the text", {"ab", kCtrlT}, "ab", 12, 1},
      {"Ctrl+T on the empty field", {kCtrlT}, "", 10, 1},
  };
  for (const auto& c : cases) checkEdit(c);
}

TEST(EditOptionLine, CursorMoves) {
  // A move that cannot change anything is refused, once for each key, so Home and End on the empty
  // text sound twice. The cursor may stand one column behind the text, as in column 13 after
  // "abc", but no further.
  const EditCase cases[] = {
      {"Left in the first column", {kLeft}, "", 10, 1},
      {"Left and Right", {"abc", kLeft, kLeft, kRight}, "abc", 12},
      {"Right behind the text", {"ab", kRight}, "ab", 12, 1},
      {"Home and End on the empty text", {kHome, kEnd}, "", 10, 2},
      {"End goes behind the text", {"abc", kHome, kEnd}, "abc", 13},
      {"Ctrl+Left on the empty text", {kCtrlLeft}, "", 10, 1},
      {"Ctrl+Right on the empty text", {kCtrlRight}, "", 10, 1},
  };
  for (const auto& c : cases) checkEdit(c);
}

// The field is columns 10 to 15 of row 5: a left click there takes the
// cursor to that column, or just behind the text where it ends sooner;
// nothing else of the mouse counts, and nothing is refused.
TEST(EditOptionLine, ALeftClickInTheFieldMovesTheCursorAsFarAsTheTextGoes) {
  using platform::MouseButton::Right, platform::MouseButton::WheelDown;
  using test_support::click, test_support::wheel;
  // Typing "abcd" leaves the cursor in column 14, so 14 is also what an ignored event must show.
  // The margins, columns 9 and 16, do not belong to the field.
  struct MouseCase {
    std::string typed;
    platform::UserInput input;
    int cursor;
  } cases[] = {
      {"abcd", click(5, 11), 11}, {"abcd", click(5, 10), 10}, {"abcd", click(5, 15), 14},
      {"abcdef", click(5, 15), 15}, {"", click(5, 12), 10},   {"abcd", click(5, 9), 14},
      {"abcd", click(5, 16), 14},  {"abcd", click(4, 11), 14}, {"abcd", click(5, 11, Right), 14},
      {"abcd", wheel(WheelDown, 5, 11), 14},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("\"" + c.typed + "\" then " + test_support::inputName(c.input));
    WatchedHost host;
    int cursorColumn = 0;
    host.onWait = [&] { cursorColumn = host.console().cursor().column; };
    // The text is typed before the mouse event is played, so the event meets a cursor behind the
    // text. The text must come back unchanged.
    host.keys(c.typed);
    test_support::play(host, {c.input});
    host.idle(1);
    host.key(kEnter);
    EXPECT_EQ(editOptionLine(host, 5, 10, 6, kWhiteOnRed, kRefusal), c.typed);
    EXPECT_EQ(cursorColumn, c.cursor);
    EXPECT_EQ(refusals(host), 0);
  }
}

// "one two  three" in columns 10 to 23: blanks in 13, 17 and 18.
TEST(EditOptionLine, WordMovesLandingPlaces) {
  const std::string text = "one two  three";
  // The moves are taken by value, so the text can be put in front of them as the first token. Each
  // case thus starts behind the text, in column 24.
  const auto with = [&](std::vector<std::string> moves) {
    moves.insert(moves.begin(), text);
    return moves;
  };
  // A move lands on a character that follows a blank, even if it is a blank itself. Leftwards that
  // gives 19, 18, 14 and 10, rightwards from the start 14, 18, 19 and 24. From column 11 Ctrl+Left
  // is refused and the cursor stays. The zero refusals are written out because the width follows
  // them.
  const EditCase cases[] = {
      {"Ctrl+Left from behind the text", with({kCtrlLeft}), text, 19, 0, 20},
      {"Ctrl+Left onto the second of two blanks", with({kCtrlLeft, kCtrlLeft}), text, 18, 0, 20},
      {"Ctrl+Left three times", with({kCtrlLeft, kCtrlLeft, kCtrlLeft}), text, 14, 0, 20},
      {"Ctrl+Left to the start", with({kCtrlLeft, kCtrlLeft, kCtrlLeft, kCtrlLeft}), text, 10, 0,
       20},
      {"Ctrl+Left at the start", with({kHome, kCtrlLeft}), text, 10, 1, 20},
      {"Ctrl+Left one column from the start", with({kHome, kRight, kCtrlLeft}), text, 11, 1, 20},
      {"Ctrl+Right from the start", with({kHome, kCtrlRight}), text, 14, 0, 20},
      {"Ctrl+Right twice", with({kHome, kCtrlRight, kCtrlRight}), text, 18, 0, 20},
      {"Ctrl+Right from a blank", with({kHome, kCtrlRight, kCtrlRight, kCtrlRight}), text, 19, 0,
       20},
      {"Ctrl+Right in the last word", with({kHome, kCtrlRight, kCtrlRight, kCtrlRight, kCtrlRight}),
       text, 24, 0, 20},
      {"Ctrl+Right behind the text", with({kCtrlRight}), text, 24, 1, 20},
  };
  for (const auto& c : cases) checkEdit(c);
}

TEST(EditOptionLine, CursorShapeFollowsTheModeAndHidesAtTheEnd) {
  WatchedHost host;
  std::vector<std::string> seen;  // "start-stop visible" at each wait
  host.onWait = [&] {
    const auto& cursor = host.console().cursor();
    seen.push_back(std::to_string(cursor.shapeStart) + "-" + std::to_string(cursor.shapeStop) +
                   (cursor.visible ? " shown" : " hidden"));
  };
  // An idle step before each key and before Enter gives one wait per state: insert, overwrite,
  // insert again. The exact comparison below also requires that no wait happens while a key is
  // ready.
  host.idle(1);
  host.key(kIns);
  host.idle(1);
  host.key(kIns);
  host.idle(1);
  host.key(kEnter);
  editOptionLine(host, 5, 10, 6, kWhiteOnRed, kRefusal);
  EXPECT_EQ(seen, (std::vector<std::string>{"6-7 shown", "1-7 shown", "6-7 shown"}));
  // The cursor was shown at each wait, so it is the end of the editor that hides it.
  EXPECT_FALSE(host.console().cursor().visible);
}

// Without keys the editor sleeps in waitForKey; the script's end stops it.
TEST(EditOptionLine, WaitsForKeysInsteadOfSpinning) {
  WatchedHost host;
  int waits = 0;
  host.onWait = [&] { ++waits; };
  // Five minutes must pass in at most six waits, so each has to be long, about a minute. Waking at
  // every timer tick of some 55 ms would take over five thousand.
  host.setIdleAllowance(5 * 60 * 1000);
  EXPECT_THROW(editOptionLine(host, 5, 10, 6, kWhiteOnRed, kRefusal), platform::ScriptExhausted);
  EXPECT_LE(waits, 6);
}

}  // namespace
}  // namespace shell
