// Tests of the field line editor on a scripted console: key steps with the
// text and cursor place they leave, the word keys, the two editing control
// keys, the beep for unknown keys, the cursor shapes of both displays and
// the masked display of the password.
#include "editor/field_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/scripted/scripted_host.h"
#include "screen/text_output.h"
#include "support/mouse_script.h"
#include "support/key_names.h"
#include "support/records.h"
#include "support/screen_watch.h"

namespace editor {
namespace {

// Scripts keystrokes and mouse events into a fake host, lets editField consume them, then compares
// the edited text, the cursor's place, the sounds and the drawn row with worked examples. Most key
// tests are tables of Case rows passed through check, which calls run for a new host per row, so
// no mode or sound carries over from one row to the next. Tests that need the screen, the beep's
// tones or the cursor between keys set up their own host. Places count from 1 at the field's first
// column, and the string's length is the field's width, so expected texts are padded to full
// width. The last test leaves the editor out and checks fieldKeysForMouse alone.
constexpr int kColumn = 32;
constexpr int kRow = 5;
constexpr screen::Colours kBlackOnWhite{screen::Colour::Black, screen::Colour::LightGrey};

using test_support::blanks;
using test_support::padded;

using platform::extendedKey;
const std::string kIns = extendedKey(platform::kIns), kDel = extendedKey(platform::kDel);
const std::string kLeft = extendedKey(platform::kLeft), kRight = extendedKey(platform::kRight);
const std::string kHome = extendedKey(platform::kHome), kEnd = extendedKey(platform::kEnd);
const std::string kUp = extendedKey(platform::kUp), kF1 = extendedKey(platform::kF1);
const std::string kWordLeft = extendedKey(platform::kCtrlLeft),
                  kWordRight = extendedKey(platform::kCtrlRight);
const std::string kBack(1, platform::kBackspaceKey), kCtrlT(1, platform::kCtrlT),
    kCtrlY(1, platform::kCtrlY), kEsc(1, platform::kEscKey);

// A readable name of a key for failure output.
std::string keyName(const std::string& key) {
  // The named keys are compared before the generic rules below, which would otherwise claim some
  // of them: Tab is byte 9 and would come out as "Ctrl+I".
  if (key == kIns) return "Ins";
  if (key == kDel) return "Del";
  if (key == kLeft) return "Left";
  if (key == kRight) return "Right";
  if (key == kHome) return "Home";
  if (key == kEnd) return "End";
  if (key == kUp) return "Up";
  if (key == kF1) return "F1";
  if (key == kWordLeft) return "Ctrl+Left";
  if (key == kWordRight) return "Ctrl+Right";
  if (key == kBack) return "Backspace";
  if (key == kEsc) return "Esc";
  if (key == "\t") return "Tab";
  // An extended key carries its code in the second byte, so it has to be recognised before key[0]
  // is read as a character.
  if (platform::isExtended(key))
    return "scan " + std::to_string(static_cast<unsigned char>(key[1]));
  // The unsigned cast keeps bytes above 127 positive: "\x82" is reported as "byte 130", where a
  // signed char would give -126.
  const auto byte = static_cast<unsigned char>(key[0]);
  // Bytes 1 to 26 map onto A to Z, so "\x01" reads "Ctrl+A" and "\n", byte 10, reads "Ctrl+J".
  if (key.size() == 1 && byte >= 1 && byte <= 26)
    return "Ctrl+" + std::string(1, static_cast<char>('A' + byte - 1));
  if (key.size() == 1 && byte >= 32 && byte < 127) return key;
  return "byte " + std::to_string(byte);
}

// Joins the names with single blanks; an empty script gives an empty string.
std::string keyNames(const std::vector<std::string>& keys) {
  std::string names;
  for (const auto& key : keys) names += (names.empty() ? "" : " ") + keyName(key);
  return names;
}

// Letters typed one key each.
std::vector<std::string> typed(const std::string& characters) {
  std::vector<std::string> keys;
  for (char c : characters) keys.emplace_back(1, c);
  return keys;
}

// Lets a table row chain scripts, such as typed("b") + std::vector{kBack}. The left side is taken
// by value, so the shared script it came from stays unchanged.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// What is left once the editor has returned. For a field of L characters p can reach L + 1, the
// place just past the last character.
struct Outcome {
  std::string text;
  int p = 0;  // the cursor's place in the field, from 1
  size_t sounds = 0;
};

// Runs the editor on text with the keys followed by Enter.
Outcome run(const std::string& text, const std::vector<std::string>& keys,
            const std::string& last = "\r") {
  // The whole script, closing key included, is queued before the editor starts, since editField
  // reads its keys from this host until it returns. Passing another closing key as last is how Esc
  // is tested in place of Enter.
  platform::ScriptedHost host;
  for (const auto& key : keys) host.key(key);
  host.key(last);
  host.setIdleAllowance(0);
  // editField changes its string in place, so it gets a copy and the caller's text stays as the
  // starting value.
  std::string edited = text;
  editField(host, edited, kColumn, kRow, kBlackOnWhite);
  // The cursor is read after the editor has returned, so this relies on it being left where
  // editing stopped: column 34 gives 34 - 32 + 1 = 3.
  return {edited, host.console().cursor().column - kColumn + 1, host.sounds.size()};
}

// One row of a key table. The expected text must have the same length as text, trailing blanks
// included, because the comparison is exact.
struct Case {
  std::string what;
  std::string text;
  std::vector<std::string> keys;
  std::string expected;
  int expectedP;
};

// Rows for check must use keys the field accepts or quietly ignores, as a single sound fails the
// row. Backspace at place 1 and a letter typed into a full field belong here; keys that beep have
// their own test.
void check(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    const Outcome out = run(c.text, c.keys);
    SCOPED_TRACE(c.what + ": \"" + c.text + "\" with " + keyNames(c.keys));
    EXPECT_EQ(out.text, c.expected);
    EXPECT_EQ(out.p, c.expectedP);
    EXPECT_EQ(out.sounds, 0u) << "no key here should sound";
  }
}

const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// A left click in the field (columns 32 to 41 for ten characters, row 5)
// takes the cursor there with Left and Right; nothing else of the mouse
// counts, and nothing sounds.
TEST(FieldEditor, ALeftClickInTheFieldMovesTheCursorThere) {
  using platform::MouseButton::Right, platform::MouseButton::WheelUp;
  using test_support::click, test_support::key, test_support::wheel;
  // A click on column c should give place c - 31: column 36 gives 5 and column 41 gives 10.
  // Columns 31 and 42 lie just outside the ten characters and leave the cursor at 1. In the row
  // that types x after the click, the letter replaces E at place 5 and the cursor moves on to 6.
  struct MouseCase {
    std::vector<platform::UserInput> script;
    std::string expected;
    int expectedP;
  } cases[] = {
      {{click(kRow, 36)}, "ABCDEFGHIJ", 5},
      {{click(kRow, 41)}, "ABCDEFGHIJ", 10},
      {{click(kRow, 39), click(kRow, 33)}, "ABCDEFGHIJ", 2},
      {{click(kRow, 36), key("x")}, "ABCDxFGHIJ", 6},
      {{key(kEnd), click(kRow, 35)}, "ABCDEFGHIJ", 4},
      {{click(kRow, 42)}, "ABCDEFGHIJ", 1},
      {{click(kRow, 31)}, "ABCDEFGHIJ", 1},
      {{click(kRow + 1, 36)}, "ABCDEFGHIJ", 1},
      {{click(kRow, 36, Right)}, "ABCDEFGHIJ", 1},
      {{wheel(WheelUp, kRow, 36)}, "ABCDEFGHIJ", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(test_support::scriptNames(c.script));
    platform::ScriptedHost host;
    test_support::play(host, c.script);
    host.key("\r");
    host.setIdleAllowance(0);
    std::string text = "ABCDEFGHIJ";
    // The field is masked here, yet the string that comes back still holds the real letters, not
    // the stars.
    editField(host, text, kColumn, kRow, kBlackOnWhite, FieldKind::Masked);
    EXPECT_EQ(text, c.expected);
    EXPECT_EQ(host.console().cursor().column - kColumn + 1, c.expectedP);
    EXPECT_TRUE(host.sounds.empty());
  }
}

// The smallest field separates the two ways to the right: typing or End can put the cursor at
// place 2, past the only character, while Right stops at 1. Delete from place 2 blanks the
// character and leaves the cursor there.
TEST(FieldEditor, OneCharacterFields) {
  check({
      {"a letter goes in, p past the end", " ", typed("b"), "b", 2},
      {"a second letter does nothing", " ", typed("bc"), "b", 2},
      {"Backspace then blanks the field", " ", typed("b") + std::vector{kBack}, " ", 1},
      {"Right never moves", "X", {kRight, kRight}, "X", 1},
      {"End after a non-blank character", "X", {kEnd}, "X", 2},
      {"End on a blank", " ", {kEnd}, " ", 1},
      {"Delete past the end blanks it", "X", {kEnd, kDel}, " ", 2},
  });
}

// The field starts in overwrite mode and Ins toggles it. The width never grows: inserting 1 before
// the alphabet pushes Z out, and a letter typed at place 27 of 26 is dropped without a sound.
TEST(FieldEditor, TypingOverwritesAndInserts) {
  const std::string title = blanks(26);
  check({
      {"26 letters fill the title", title, typed(kAlphabet), kAlphabet, 27},
      {"a 27th letter is ignored", title, typed(kAlphabet + "!"), kAlphabet, 27},
      {"overwrite in the middle", padded("ABC", 26), {kRight, "x"}, padded("AxC", 26), 3},
      {"insert at 1 pushes right", padded("ABC", 26), {kIns, "X"}, padded("XABC", 26), 2},
      {"insert drops the last character", kAlphabet, {kIns, "1"}, "1" + kAlphabet.substr(0, 25),
       2},
      {"insert toggled off again", padded("ABC", 26), {kIns, kIns, "X"}, padded("XBC", 26), 2},
      {"byte 127 is printable", blanks(3), {"\x7f"}, "\x7f  ", 2},
      {"a typed e-acute is byte 130", blanks(3), {"\x82"}, "\x82  ", 2},
  });
}

// Both keys pull the rest of the text left and fill the end with a blank. Past a full field both
// remove the last character, E at place 5, but Delete keeps the cursor at 6 while Backspace takes
// it to 5.
TEST(FieldEditor, DeleteAndBackspace) {
  check({
      {"Delete at 3", "ABCDE", {kRight, kRight, kDel}, "ABDE ", 3},
      {"Delete past a full field", "ABCDE", {kEnd, kDel}, "ABCD ", 6},
      {"Delete at the last character", "ABCDE", {kEnd, kLeft, kDel}, "ABCD ", 5},
      {"Backspace at 3", "ABCDE", {kRight, kRight, kBack}, "ACDE ", 2},
      {"Backspace at 1 does nothing", "ABCDE", {kBack}, "ABCDE", 1},
      {"Backspace past a full field", "ABCDE", {kEnd, kBack}, "ABCD ", 5},
  });
}

// End goes one past the last non-blank character, so the inner blank of "A B" counts and the
// cursor lands at 4. Right stops on the last character, which makes End the cursor key that gets
// past a full field.
TEST(FieldEditor, CursorKeysAndEnd) {
  check({
      {"End after AB", padded("AB", 26), {kEnd}, padded("AB", 26), 3},
      {"End after a single A", padded("A", 26), {kEnd}, padded("A", 26), 2},
      {"End on all blanks", blanks(26), {kEnd}, blanks(26), 1},
      {"End on a full field", kAlphabet, {kEnd}, kAlphabet, 27},
      {"End past an inner blank", padded("A B", 10), {kEnd}, padded("A B", 10), 4},
      {"Home after End", "ABCDE", {kEnd, kHome}, "ABCDE", 1},
      {"Left at 1 stays", "ABCDE", {kLeft}, "ABCDE", 1},
      {"Right stops at the last character", "ABC", {kRight, kRight, kRight, kRight}, "ABC", 3},
      {"Left from past the end", "ABC", {kEnd, kLeft}, "ABC", 3},
  });
}

// In the sample text HELLO starts at 1, WORLD at 7 and FOO at 14. With no word further right, the
// cursor goes to L + 1, here 27, and stays there. Word left at place 1 depends on the character:
// on a letter it stays, on a blank it steps right to 2.
TEST(FieldEditor, WordKeysLandOnWordStarts) {
  //                                1234567890123456789012345
  const std::string text = padded("HELLO WORLD  FOO", 26);
  const auto right = [](int n) { return std::vector<std::string>(static_cast<size_t>(n), kRight); };
  check({
      {"word right from 1", text, {kWordRight}, text, 7},
      {"word right from inside a word", text, right(2) + std::vector{kWordRight}, text, 7},
      {"word right over two blanks", text, {kWordRight, kWordRight}, text, 14},
      {"word right after the last word", text, {kWordRight, kWordRight, kWordRight}, text, 27},
      {"word right at L + 1 stays", text, {kEnd, kRight, kWordRight, kWordRight, kWordRight,
                                             kWordRight}, text, 27},
      {"word left from inside WORLD", text, right(8) + std::vector{kWordLeft}, text, 7},
      {"word left from W goes to HELLO", text, right(6) + std::vector{kWordLeft}, text, 1},
      {"word left from FOO", text, right(13) + std::vector{kWordLeft}, text, 7},
      {"word left from past the end", text, {kEnd, kWordLeft}, text, 14},
      {"word left from 1 on a letter", text, {kWordLeft}, text, 1},
      {"word left from 1 on a blank steps right", blanks(5), {kWordLeft}, blanks(5), 2},
      {"word left past a full field", "AB CD", {kEnd, kWordLeft}, "AB CD", 4},
  });
}

// The word goes together with the blanks after it, so HELLO and its blank vanish and WORLD moves
// to place 1. The edges matter most: on the last character of a full field nothing is deleted, and
// in a blank field the key must come to an end instead of looking for a word for ever.
TEST(FieldEditor, ControlTDeletesTheWordAndItsBlanks) {
  const std::string text = padded("HELLO WORLD", 26);
  const std::string late = padded(std::string(19, '-') + "WORLD", 26);
  const std::vector<std::string> to20(19, kRight);
  check({
      {"at the first word", text, {kCtrlT}, padded("WORLD", 26), 1},
      {"at the last word", text, std::vector<std::string>(6, kRight) + std::vector{kCtrlT},
       padded("HELLO ", 26), 7},
      {"at a word starting at 20", late, to20 + std::vector{kCtrlT}, padded(late.substr(0, 19), 26),
       20},
      {"at the last character: limit 0", "ABCDE", {kEnd, kLeft, kCtrlT}, "ABCDE", 5},
      {"past the end does nothing", "ABCDE", {kEnd, kCtrlT}, "ABCDE", 6},
      {"on all blanks ends", blanks(8), {kCtrlT}, blanks(8), 1},
  });
}

// Ctrl+Y blanks the whole field and returns the cursor to place 1, even when pressed from past the
// end. Esc closes the editor as Enter does, but restores the text the field was entered with.
TEST(FieldEditor, ControlYBlanksAndEscGivesTheEntryTextBack) {
  check({{"Ctrl+Y then Enter", "ABCDE", {kEnd, kCtrlY}, blanks(5), 1}});
  // Each script leaves the field changed before Esc. The last one overwrites to XYZDE, inserts to
  // XYZ1D and deletes to "XYZ1 ", so typing, insert mode and deletion all have to be undone.
  const std::vector<std::vector<std::string>> scripts = {
      {kCtrlY}, {kEnd, kCtrlY, "Q"}, typed("XYZ") + std::vector<std::string>{kIns, "1", kDel}};
  for (const auto& keys : scripts) {
    const Outcome out = run("ABCDE", keys, kEsc);
    EXPECT_EQ(out.text, "ABCDE") << keyNames(keys) << " Esc";
  }
}

TEST(FieldEditor, UnknownKeysPlayTheFieldBeepAndChangeNothing) {
  platform::MusicPlayer player;
  const std::vector<platform::Tone> beep = player.parse("L60 N1 N0 N1");
  // Without this check an empty tone list would let a silent beep match below.
  ASSERT_FALSE(beep.empty());
  const std::vector<std::string> unknown = {kUp,  kF1,  "\t",
                                            "\xff", "\x01", "\n",
                                            extendedKey(platform::kDown),
                                            extendedKey(platform::kPgUp),
                                            extendedKey(platform::kCtrlF1)};
  for (const auto& key : unknown) {
    platform::ScriptedHost host;
    // Moving to place 2 first leaves room on both sides, so an unknown key that shifted the cursor
    // left or right would show.
    host.extended(platform::kRight);
    host.key(key);
    host.key("\r");
    std::string text = "ABC";
    editField(host, text, kColumn, kRow, kBlackOnWhite);
    SCOPED_TRACE(keyName(key));
    EXPECT_EQ(text, "ABC");
    EXPECT_EQ(host.console().cursor().column, kColumn + 1);
    // Stops the test before sounds[0] is read from an empty list.
    ASSERT_EQ(host.sounds.size(), 1u);
    EXPECT_EQ(host.sounds[0], beep);
  }
}

TEST(FieldEditor, FieldBeepGoesThroughTheStatefulPlayer) {
  platform::ScriptedHost host;
  host.playMusic("T255 L2");  // a tempo left behind by an earlier tune
  fieldBeep(host);
  platform::MusicPlayer player;
  // The expected player is given the same tune first, its result unused, so that it holds the same
  // tempo when it parses the beep. A new player would expect the beep at its starting tempo.
  player.parse("T255 L2");
  ASSERT_EQ(host.sounds.size(), 2u);
  EXPECT_EQ(host.sounds[1], player.parse("L60 N1 N0 N1"));
}

// A snapshot of the cursor between two keys; start and stop are the scan lines that bound its
// shape.
struct CursorSeen {
  int column, start, stop;
  bool visible;
};

// The cursor at each pause of the script (an idle step before each key).
std::vector<CursorSeen> cursorsWhileEditing(bool monochrome, const std::vector<std::string>& keys) {
  test_support::WatchedHost host;
  host.video().monochrome = monochrome;
  std::vector<CursorSeen> seen;
  // The callback holds references to host and seen, which is sound because editField finishes
  // before this function returns.
  host.onWait = [&] {
    const auto& c = host.console().cursor();
    seen.push_back({c.column, c.shapeStart, c.shapeStop, c.visible});
  };
  for (const auto& key : keys) {
    host.idle(1);
    host.key(key);
  }
  // The extra pause before Enter shows the effect of the last key, so the result has one entry
  // more than keys: entry 0 is the untouched field and entry i the state after i keys.
  host.idle(1);
  host.key("\r");
  std::string text = "ABCD";
  editField(host, text, kColumn, kRow, kBlackOnWhite);
  return seen;
}

TEST(FieldEditor, CursorShapesFollowModeAndDisplay) {
  struct ShapeCase {
    bool monochrome;
    int block, underline;  // first scan line of each shape
    int last;
  } cases[] = {{false, 1, 6, 7}, {true, 1, 11, 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.monochrome ? "monochrome" : "colour");
    const auto seen = cursorsWhileEditing(c.monochrome, {kIns, kRight, kIns});
    // The arrays below have four entries, one for each pause of a three-key script, so the count
    // must hold before they are indexed.
    ASSERT_EQ(seen.size(), 4u);
    // Overwrite mode shows the block and insert mode the underline. The first Ins switches to the
    // underline, Right moves the cursor without changing the shape, and the second Ins brings the
    // block back.
    const int starts[] = {c.block, c.underline, c.underline, c.block};
    const int columns[] = {kColumn, kColumn, kColumn + 1, kColumn + 1};
    for (size_t i = 0; i < seen.size(); ++i) {
      EXPECT_EQ(seen[i].start, starts[i]) << "pause " << i;
      EXPECT_EQ(seen[i].stop, c.last) << "pause " << i;
      EXPECT_EQ(seen[i].column, columns[i]) << "pause " << i;
      EXPECT_TRUE(seen[i].visible) << "pause " << i;
    }
  }
}

TEST(FieldEditor, FieldIsDrawnInItsColoursAtItsPlace) {
  platform::ScriptedHost host;
  host.keys("xy\r");
  std::string text = "ABCDE";
  editField(host, text, 20, 9, kBlackOnWhite);
  // The range takes in one column on each side of the five-character field, so drawing outside
  // columns 20 to 24 would show up as something other than a blank.
  EXPECT_EQ(host.rowText(9, 19, 25), " xyCDE ");
  for (int column = 20; column <= 24; ++column)
    EXPECT_EQ(host.video().attrAt(9, column), screen::textAttribute(kBlackOnWhite)) << column;
  // Column 25 is the first one past the field; its attribute shows that the field's colours stop
  // at column 24.
  EXPECT_EQ(host.video().attrAt(9, 25), 0x07);
  EXPECT_EQ(host.console().cursor().row, 9);
}

// The stars run to the last non-blank character and cover inner blanks, so "a b" shows three. Two
// Backspaces on "secret" leave four stars and the cursor at 5.
TEST(FieldEditor, MaskedFieldShowsStarsUpToTheLastNonBlank) {
  struct MaskCase {
    std::string text;
    std::vector<std::string> keys;
    std::string shown;
    int p;
  } cases[] = {
      {padded("ab", 8), {}, "**      ", 1},
      {padded("a b", 8), {kEnd}, "***     ", 4},
      {blanks(8), {}, blanks(8), 1},
      {blanks(8), typed("pw"), "**      ", 3},
      {padded("secret", 8), {kEnd, kBack, kBack}, "****    ", 5},
      {"12345678", {kRight, kRight}, "********", 3},
  };
  for (const auto& c : cases) {
    platform::ScriptedHost host;
    for (const auto& key : c.keys) host.key(key);
    host.key("\r");
    std::string text = c.text;
    editField(host, text, kColumn, kRow, kBlackOnWhite, FieldKind::Masked);
    SCOPED_TRACE("\"" + c.text + "\" with " + keyNames(c.keys));
    // The fields in the table are all eight characters wide, which is why the range ends at
    // kColumn + 7.
    EXPECT_EQ(host.rowText(kRow, kColumn, kColumn + 7), c.shown);
    EXPECT_EQ(host.console().cursor().column, kColumn + c.p - 1);
  }
}

struct FieldClickCase {
  const char* what;
  int cursor;    // the cursor's column
  int farthest;  // the rightmost column Right reaches
  platform::MouseEvent event;
  const char* keys;  // their names
};

// What a click is to a field on row 11 from column 18 to 65.
TEST(FieldKeysForMouse, ALeftClickIsTheCursorKeysThatReachItsColumn) {
  using B = platform::MouseButton;
  // The rectangle is given as top, left, bottom, right: a single row, 11, and columns 18 to 65.
  const screen::Rect field{11, 18, 11, 65};
  // The keys make up the distance from the cursor to the clicked column, but go no further right
  // than farthest. From 30 to 27 is three Lefts; a click on 60 with farthest at 21 gives three
  // Rights from 18. In an empty field farthest equals the cursor's column, so no key results, and
  // the same goes for another row, another button or the wheel.
  const std::vector<FieldClickCase> cases = {
      {"left of the cursor", 30, 40, {B::Left, 11, 27}, "Left Left Left"},
      {"right of the cursor", 18, 40, {B::Left, 11, 20}, "Right Right"},
      {"on the cursor", 20, 40, {B::Left, 11, 20}, ""},
      {"past the text", 18, 21, {B::Left, 11, 60}, "Right Right Right"},
      {"empty text", 18, 18, {B::Left, 11, 30}, ""},
      {"another row", 18, 40, {B::Left, 12, 20}, ""},
      {"right click", 18, 40, {B::Right, 11, 20}, ""},
      {"wheel", 18, 40, {B::WheelUp, 11, 20}, ""},
  };
  for (const FieldClickCase& c : cases)
    EXPECT_EQ(test_support::keyNames(fieldKeysForMouse(field, c.cursor, c.farthest, c.event)),
              c.keys)
        << c.what << ": " << test_support::mouseEventName(c.event);
}

}  // namespace
}  // namespace editor
