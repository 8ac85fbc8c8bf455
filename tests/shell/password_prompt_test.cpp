// The password prompt on row 23 (text, colours, stars, no echo, the keys
// that end it) and the owner and entry checks built on it: exact, case
// sensitive comparison after trailing blanks are removed, and which entry
// passwords are asked for at all.
#include "shell/password_prompt.h"

#include <gtest/gtest.h>

#include <string>

#include "edition/edition.h"
#include "platform/scripted/scripted_host.h"
#include "shell/password_area.h"
#include "shell/password_lines.h"
#include "store/option_record.h"
#include "store/scramble.h"
#include "support/owner_area.h"
#include "support/temp_drive.h"

namespace shell {
namespace {

// The text is 34 characters long, so printed from column 23 it ends in column 56. The brackets
// fall in columns 46 and 55 and leave columns 47 to 54 for the eight stars.
const std::string kPrompt = " Enter Password Please [        ] ";

// Keys for the script: each byte one key, an extended key as NUL + scan code.
void script(platform::ScriptedHost& host, const std::string& keys) {
  for (size_t i = 0; i < keys.size(); ++i) {
    // A NUL takes the byte after it along as one extended key, so "a\0H\r" becomes three keys, not
    // four. A NUL in the last place has no partner and goes in as a plain key.
    if (keys[i] == '\0' && i + 1 < keys.size()) {
      host.extended(static_cast<unsigned char>(keys[++i]));
    } else {
      host.key(std::string(1, keys[i]));
    }
  }
}

TEST(AskPassword, PromptTextColumnsAndColours) {
  platform::ScriptedHost host;
  host.keys("\r");
  // Starting from a filled string shows that the prompt replaces what the caller passed in, even
  // when nothing is typed.
  std::string entered = "stale";
  askPassword(host, entered);
  EXPECT_EQ(entered, "");
  EXPECT_EQ(host.rowText(23, 23, 56), kPrompt);
  EXPECT_EQ(host.rowText(23, 46, 46), "[");
  EXPECT_EQ(host.rowText(23, 55, 55), "]");
  EXPECT_EQ(host.rowText(23, 1, 22), std::string(22, ' '));
  for (int column = 23; column <= 56; ++column) {
    EXPECT_EQ(host.video().attrAt(23, column), 0x70) << "column " << column;
  }
}

// Each case checks three things at once: the text handed back, the stars on the screen and the
// keys still waiting. The last shows exactly which key ended the input, since an ending key is
// consumed and those behind it are not.
TEST(AskPassword, KeysAndWhereTheInputEnds) {
  const struct Case {
    std::string name;
    std::string keys;
    std::string entered;
    std::string left;  // keys the prompt did not read
  } cases[] = {
      {"Enter ends", "abc\rz", "abc", "z"},
      {"the eighth character ends at once", "abcdefghij", "abcdefgh", "ij"},
      {"eight characters then Enter: Enter is left", "12345678\r", "12345678", "\r"},
      {"Backspace ends instead of erasing", "ab\bcd\r", "ab", "cd\r"},
      {"Esc ends", "xy\x1bq", "xy", "q"},
      {"Esc first: empty", "\x1b" "abc", "", "abc"},
      {"case and blanks kept as typed", " aB c\r", " aB c", ""},
      {"an extended key is two characters", std::string("a\0H\r", 4), std::string("a\0H", 3), ""},
  };
  for (const Case& c : cases) {
    platform::ScriptedHost host;
    script(host, c.keys);
    std::string entered;
    askPassword(host, entered);
    EXPECT_EQ(entered, c.entered) << c.name;
    const std::string stars = std::string(c.entered.size(), '*');
    // One star stands for each character of the result, so the extended key shows two. The
    // subtraction cannot wrap around because no case enters more than eight characters.
    EXPECT_EQ(host.rowText(23, 47, 54), stars + std::string(8 - stars.size(), ' ')) << c.name;
    std::string left;
    // An empty key means that the script has run out. After "12345678" and Enter the loop still
    // finds the Enter, because the eighth character had already ended the prompt.
    for (std::string key = host.readKey(); !key.empty(); key = host.readKey()) left += key;
    EXPECT_EQ(left, c.left) << c.name;
  }
}

// The prompt has no key that moves its cursor, and every other key is a
// character of the password: a click, in the field or not, is nothing.
TEST(AskPassword, ClicksAreNoCharacters) {
  // The mouse events sit between "b" and "c", so one that counted as a character or ended the
  // input would change the result or the number of stars.
  platform::ScriptedHost host;
  host.keys("ab");
  host.mouse(platform::MouseButton::Left, 23, 47);
  host.mouse(platform::MouseButton::Right, 23, 50);
  host.mouse(platform::MouseButton::WheelUp, 23, 50);
  host.keys("c\r");
  std::string entered;
  askPassword(host, entered);
  EXPECT_EQ(entered, "abc");
  EXPECT_EQ(host.rowText(23, 47, 54), "***     ");
}

TEST(AskPassword, StarsInPromptColours) {
  platform::ScriptedHost host;
  // Eight characters end the prompt without Enter and put a star in every column from 47 to 54, so
  // the loop below checks no blank cell.
  host.keys("abcdefgh");
  std::string entered;
  askPassword(host, entered);
  for (int column = 47; column <= 54; ++column) {
    EXPECT_EQ(host.video().attrAt(23, column), 0x70) << "column " << column;
  }
}

TEST(AskPassword, WaitsForKeys) {
  platform::ScriptedHost host;
  host.setIdleAllowance(0);
  std::string entered;
  EXPECT_THROW(askPassword(host, entered), platform::ScriptExhausted);
}

// The typed text can end by Enter, Backspace, Esc or its eighth character. "secret" with two
// blanks is already eight long, so it ends at the second blank and matches once the blanks are cut
// off.
TEST(OwnerCheck, ExactAfterTrailingBlanks) {
  const struct Case {
    std::string owner;
    std::string keys;
    bool accepted;
  } cases[] = {
      {"secret", "secret\r", true},
      {"secret", "SECRET\r", false},
      {"SECRET", "secret\r", false},
      {"secret", "secret  \r", true},
      {"secret", " secret\r", false},
      {"secret", "secre\r", false},
      {"secret", "secret\b", true},
      {"secret", "secretxy", false},
      {"abcdefg", "abcdefg ", true},  // the eighth character, a blank, ends the input
      {"abcdefg", "abcdefgh", false},
      {"secret", "\x1b", false},
      {"a b", "a b\r", true},
      {"", "\r", false},  // no owner password: nothing is let through
  };
  test_support::TempDrive drive("owner");
  const std::string constant = passwordAreaConstant(edition::secured());
  for (const Case& c : cases) {
    // The owner password reaches the check only through this file, which is written again for each
    // case before the host is made. The menu state below is new each time and is not given the
    // password.
    drive.put("QUILLPW.EXE", test_support::standInExecutable(constant, c.owner));
    platform::ScriptedHost host(&drive.files());
    host.keys(c.keys);
    // The clock is read before the check, so the difference is the time the check itself spends:
    // nothing for a right answer, kWrongPasswordPauseMs for a wrong one.
    const int64_t startMs = host.nowMs();
    MenuState state(edition::secured());
    EXPECT_EQ(ownerPasswordAccepted(host, state), c.accepted)
        << "owner \"" << c.owner << "\", keys \"" << c.keys << "\"";
    // Only a wrong answer holds the prompt, for a second.
    EXPECT_EQ(host.nowMs() - startMs, c.accepted ? 0 : kWrongPasswordPauseMs)
        << "owner \"" << c.owner << "\", keys \"" << c.keys << "\"";
  }
}

// Only the first character decides. A leading blank, punctuation mark, NUL or accented code page
// letter means no password, whatever follows it, and so does an empty field.
TEST(EntryHasPassword, FirstCharacterADigitOrALetter) {
  const struct Case {
    std::string field;
    bool wanted;
  } cases[] = {
      {"pass    ", true}, {"Pass    ", true}, {"7up     ", true}, {"Z       ", true},
      {"        ", false}, {" pass   ", false}, {"#pass   ", false}, {"-       ", false},
      {"\x82pass   ", false}, {"", false}, {std::string(8, '\0'), false},
  };
  for (const Case& c : cases) EXPECT_EQ(entryHasPassword(c.field), c.wanted) << "\"" << c.field << "\"";
}

TEST(EntryCheck, AsksOnlyForAPasswordThatIsSet) {
  const struct Case {
    std::string name;
    std::string storedPlain;  // the field before scrambling, 8 characters
    bool scrambled;
    std::string keys;
    bool asked;
    bool accepted;
  } cases[] = {
      {"matching", "pass    ", true, "pass\r", true, true},
      {"case counts", "pass    ", true, "PASS\r", true, false},
      {"trailing blanks typed", "pass    ", true, "pass   \r", true, true},
      {"wrong", "pass    ", true, "pas\r", true, false},
      {"Esc first never matches", "pass    ", true, "\x1b", true, false},
      {"eight characters all needed", "abcdefgh", true, "abcdefg\r", true, false},
      {"eight characters typed", "abcdefgh", true, "abcdefgh", true, true},
      {"upper-case start", "Zed     ", true, "Zed\r", true, true},
      {"digit start", "42      ", true, "42\r", true, true},
      {"no password: eight scrambled blanks", "        ", true, "", false, true},
      {"a cleared entry's plain blanks", "        ", false, "", false, true},
      {"blank first, text after", " pass   ", true, "", false, true},
      {"punctuation first", "!pass   ", true, "", false, true},
  };
  for (const Case& c : cases) {
    platform::ScriptedHost host;
    host.keys(c.keys);
    // With no idle time allowed, a prompt that appears where no keys are scripted ends in an
    // exception instead of a wait.
    host.setIdleAllowance(0);
    // Blanks must count as no password in both forms, scrambled and plain, so one case skips the
    // scrambling.
    const std::string stored = c.scrambled ? store::scrambleText(c.storedPlain) : c.storedPlain;
    EXPECT_EQ(entryPasswordAccepted(host, stored), c.accepted) << c.name;
    // The comparison stops at the opening bracket in column 46, since the cells after it hold
    // stars that differ from case to case.
    EXPECT_EQ(host.rowText(23, 23, 46) == kPrompt.substr(0, 24), c.asked) << c.name;
    // The scripts hold just the keys a check should read, so a leftover key means that the input
    // ended too early. "abcdefgh" therefore has no Enter behind it.
    EXPECT_TRUE(host.scriptDone()) << c.name;
  }
}

}  // namespace
}  // namespace shell
