// The password area in a stand-in executable on a temporary drive: the
// check value, the area as built, the round trip of the first run's write,
// altered bytes, the chunked search, the marker refusal, the first-run
// dialogue (its limit, its confirmation, its refusals), the copy that
// replaces the file under the lock, and the name QUILLPW.EXE.
#include "shell/password_area.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "edition/edition.h"
#include "platform/files/host_files.h"
#include "platform/program_end.h"
#include "platform/scripted/scripted_host.h"
#include "shell/password_lines.h"
#include "store/option_record.h"
#include "store/scramble.h"
#include "support/temp_drive.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

const Edition& kSecured = edition::secured();
// A tag of four bytes followed by the ten bytes of the area. Tests cut it at offset 4 to get one
// part or the other.
const std::string kConstant = passwordAreaConstant(kSecured);
constexpr const char* kFake = "FAKE.EXE";  // the stand-in executable, in the working directory

// Both sides of a comparison go through this, so a failure prints the values in hexadecimal, where
// the two bytes of a word can be read off directly.
std::string hex(uint16_t value) {
  std::ostringstream text;
  text << std::hex << value;
  return text.str();
}

// Words are taken low byte first, so "ab" counts as 6261h. The seven-letter case runs 6261h XOR
// 6463h = 0602h, XOR 6665h = 6067h, XOR 0067h = 6000h. The lengths are given to std::string
// because a plain literal would stop at the NUL, which is part of the text checked.
TEST(AreaCheckValue, XorOfWordsWithAnOddLastBytePairedWithItself) {
  const struct Case {
    std::string text;
    uint16_t expected;
  } cases[] = {
      {"", 0},
      {std::string("abc\0", 4), 0x6202},      // 6261h XOR 0063h
      {std::string("a\0", 2), 0x0061},        // odd password: an even count
      {std::string("ab\0", 3), 0x6261},       // even password: the NUL pairs with itself
      {"x", 0x7878},
      {std::string("abcdefg\0", 8), 0x6261 ^ 0x6463 ^ 0x6665 ^ 0x0067},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hex(areaCheckValue(c.text)), hex(c.expected)) << "text of " << c.text.size() << " bytes";
  }
}

// A written password has at most seven characters in eight bytes, so an area in use holds at least
// one NUL once unscrambled. Filler without a NUL can therefore be told from a written area.
TEST(PasswordAreaConstant, TagAndFillerAsBuilt) {
  // Fatal, unlike the checks after it: the substr calls below need a constant of the full length.
  ASSERT_EQ(kConstant.size(), 14u);
  EXPECT_EQ(passwordAreaTag(kSecured), kConstant.substr(0, 4));
  EXPECT_EQ(passwordAreaLength(kSecured), 10u);
  const std::string filler = kConstant.substr(4);
  EXPECT_EQ(filler.find('\0'), std::string::npos);
  EXPECT_EQ(store::unscrambleText(filler).find('\0'), std::string::npos);
}

// Drive C on a temporary directory; the stand-in executable lies in its
// \QUILL, the working directory.
class PasswordAreaTest : public ::testing::Test {
 protected:
  std::string path() const { return drive_.path(kFake); }
  void put(const std::string& bytes) const { drive_.put(kFake, bytes); }
  std::string contents() const { return drive_.contents(kFake); }
  std::set<std::string> names() const { return drive_.names(); }
  // A stand-in executable: some bytes, the constant as built, some more.
  void putExecutable(size_t before, size_t after = 100) const {
    // The tag starts at position before + 1 and the area at before + 5, counting from 1: with 1000
    // bytes in front they are 1001 and 1005.
    put(std::string(before, 'x') + kConstant + std::string(after, 'y'));
  }
  // The area bytes of the file, unscrambled.
  std::string plainArea(uint64_t position) const {
    // Positions count from 1 and string offsets from 0, hence the subtraction. The ten bytes are
    // eight for the password with its NUL padding and two for the check value.
    return store::unscrambleText(contents().substr(position - 1, 10));
  }
  // Scrambles the one byte by itself and stores it in place, which relies on a byte's scrambled
  // form not depending on where it stands in the area. The check value is left as it was, so a
  // test can see whether the change is noticed.
  void setPlainAreaByte(uint64_t position, size_t index, char plain) const {
    std::string bytes = contents();
    bytes[position - 1 + index] = store::scrambleText(std::string(1, plain))[0];
    put(bytes);
  }

  // Runs f and returns how the program ended; fails when it did not end.
  template <typename F>
  platform::Ending endOf(F f) {
    // The program's end arrives as an exception, so a test can go on to look at the file and the
    // screen afterwards.
    try {
      f();
    } catch (const platform::ProgramEnd& end) {
      return end.ending();
    }
    // ADD_FAILURE does not stop the test; the caller goes on with an empty ending, and its own
    // checks may then fail as well.
    ADD_FAILURE() << "the program did not end";
    return {};
  }

  // Must stay declared before the host, which is built with a pointer to this drive's files and
  // has to be destroyed first.
  test_support::TempDrive drive_{"area"};
  platform::ScriptedHost host_{&drive_.files()};
};

// An area never written and an altered one both give an empty password; areaAltered is what tells
// them apart, so it must be false here.
TEST_F(PasswordAreaTest, AsBuiltIsNotInitialised) {
  putExecutable(1000);
  const PasswordAreaReading reading = readPasswordArea(host_, kSecured, kFake);
  EXPECT_EQ(reading.ownerPassword, "");
  EXPECT_FALSE(reading.areaAltered);
  EXPECT_EQ(reading.areaPosition, 1005u);  // the byte just after the tag
}

TEST_F(PasswordAreaTest, WrittenAreaReadsBackAndNothingElseChanges) {
  // Odd and even lengths take different paths through the check value, and "Secret7" fills the
  // seven places there are. The last one has a comma, quotation marks and a blank inside.
  const std::vector<std::string> passwords = {"a", "ab", "abc", "Secret7", "a,\"b\" c"};
  for (const std::string& password : passwords) {
    putExecutable(3000);
    const std::string before = contents();
    const uint64_t position = readPasswordArea(host_, kSecured, kFake).areaPosition;
    // The terminating NUL is passed along with the password, since the check value covers it too.
    writePasswordArea(drive_.files(), password + '\0', kFake, position);

    const std::string after = contents();
    // The size has to match before the substr comparisons mean anything: the area is overwritten
    // in place, never lengthened.
    ASSERT_EQ(after.size(), before.size()) << password;
    EXPECT_EQ(after.substr(0, position - 1), before.substr(0, position - 1)) << password;
    // Offset position + 9 is the first byte after the area: position - 1 for the start, plus its
    // ten bytes.
    EXPECT_EQ(after.substr(position + 9), before.substr(position + 9)) << password;
    // Taken over the password and a single NUL, not over the padding. For "a" that gives 0061h, so
    // the area is 61h, seven NULs, then 61h and 00h.
    const uint16_t check = areaCheckValue(password + '\0');
    std::string expected = password;
    expected.resize(8, '\0');
    expected += static_cast<char>(check & 0xFF);
    expected += static_cast<char>(check >> 8);
    EXPECT_EQ(plainArea(position), expected) << password;

    const PasswordAreaReading reading = readPasswordArea(host_, kSecured, kFake);
    EXPECT_EQ(reading.ownerPassword, password);
    EXPECT_FALSE(reading.areaAltered) << password;
  }
}

// The password "abc" with its NUL gives 6202h, two different bytes, so a swapped order would show:
// 02h belongs at index 8 and 62h at index 9.
TEST_F(PasswordAreaTest, CheckValueStoredLowByteFirst) {
  putExecutable(10);
  const uint64_t position = readPasswordArea(host_, kSecured, kFake).areaPosition;
  writePasswordArea(drive_.files(), std::string("abc\0", 4), kFake, position);
  const std::string area = plainArea(position);
  EXPECT_EQ(static_cast<unsigned char>(area[8]), 0x02);
  EXPECT_EQ(static_cast<unsigned char>(area[9]), 0x62);
}

// The check covers the password up to its first NUL, so a change in the padding behind it goes
// unnoticed and the password still reads as "abc". Overwriting the NUL itself makes the text
// "abcd" with its own NUL, whose check value is 0602h instead of the stored 6202h, so that counts
// as altered.
TEST_F(PasswordAreaTest, ChangedBytesOfPasswordOrCheckValueAlterTheArea) {
  const struct Case {
    std::string name;
    size_t index;  // 0-based within the area
    char plain;
    bool altered;
  } cases[] = {
      {"password byte", 1, 'X', true},
      {"first password byte", 0, 'b', true},
      {"check value low byte", 8, 0x03, true},
      {"check value high byte", 9, 0x63, true},
      {"NUL padding after the password's NUL", 5, 'Z', false},
      {"last padding byte", 7, '!', false},
      {"password's NUL moved one on", 3, 'd', true},
  };
  for (const Case& c : cases) {
    putExecutable(500);
    const uint64_t position = readPasswordArea(host_, kSecured, kFake).areaPosition;
    writePasswordArea(drive_.files(), std::string("abc\0", 4), kFake, position);
    setPlainAreaByte(position, c.index, c.plain);
    const PasswordAreaReading reading = readPasswordArea(host_, kSecured, kFake);
    EXPECT_EQ(reading.areaAltered, c.altered) << c.name;
    // An altered area gives no password at all, not the changed text, so a caller has to look at
    // areaAltered before taking an empty password for an area not yet set.
    EXPECT_EQ(reading.ownerPassword, c.altered ? "" : "abc") << c.name;
  }
}

TEST_F(PasswordAreaTest, TagFoundWhereverItLies) {
  // Tag starting at these positions (from 1): across the boundary of the
  // first two chunks (which overlap by four bytes), and further on.
  const std::vector<size_t> starts = {1, 15996, 15997, 15998, 15999, 16000, 16001, 31993, 31995, 50000};
  for (size_t start : starts) {
    putExecutable(start - 1);
    uint64_t position = 0;
    // The position comes back through the last argument and the ten bytes as the return value,
    // still scrambled, which is why they are compared with the raw filler.
    const std::string stored = findPasswordArea(host_, kSecured, kFake, position);
    EXPECT_EQ(position, start + 4) << "tag at " << start;
    EXPECT_EQ(stored, kConstant.substr(4)) << "tag at " << start;
  }
}

// The first tag takes positions 3 to 6, so its area starts at 7 and holds the ten digits. The
// complete constant after it must not be chosen, even though its area is the one as built.
TEST_F(PasswordAreaTest, FirstTagWins) {
  put("ab" + kConstant.substr(0, 4) + "0123456789" + kConstant);
  uint64_t position = 0;
  EXPECT_EQ(findPasswordArea(host_, kSecured, kFake, position), "0123456789");
  EXPECT_EQ(position, 7u);
}

// Nine bytes of the constant are the tag and half an area: a tag counts only with all ten bytes
// behind it. The longer files make the search go past its first chunk before it gives up.
TEST_F(PasswordAreaTest, NoMarkerEndsTheProgramAndTouchesNothing) {
  const struct Case {
    std::string name;
    bool exists;
    std::string bytes;
  } cases[] = {
      {"missing file", false, ""},
      {"empty file", true, ""},
      {"no tag", true, std::string(40000, 'x')},
      {"tag cut short", true, std::string(20000, 'x') + kConstant.substr(0, 3)},
      {"tag at the end without a whole area", true, "xx" + kConstant.substr(0, 9)},
  };
  for (const Case& c : cases) {
    // Removing a file that is not there is no error, so this also serves the first case and clears
    // what the case before left.
    fs::remove(path());
    if (c.exists) put(c.bytes);
    const auto namesBefore = names();
    // A new screen for each case; on a shared one the message from the case before would still be
    // in row 1 and satisfy the check.
    platform::ScriptedHost host(&drive_.files());
    const platform::Ending end = endOf([&] { readPasswordArea(host, kSecured, kFake); });
    EXPECT_EQ(end.status, 1) << c.name;
    EXPECT_EQ(end.message, kMarkerMissingMessage) << c.name;
    EXPECT_EQ(host.rowText(1, 1, static_cast<int>(kMarkerMissingMessage.size())),
              kMarkerMissingMessage) << c.name;
    EXPECT_EQ(names(), namesBefore) << c.name;
    EXPECT_EQ(fs::exists(path()), c.exists) << c.name;
    if (c.exists) {
      EXPECT_EQ(contents(), c.bytes) << c.name;
    }
  }
}

// The rows of the screen from the first, without their trailing blanks.
std::vector<std::string> rowsOf(const platform::ScriptedHost& host, int count) {
  std::vector<std::string> rows;
  for (int row = 1; row <= count; ++row) rows.push_back(store::trimRight(host.rowText(row)));
  return rows;
}

// The first answer is cut to "abcdefg" because the characters past the seventh are refused, so the
// shorter second answer matches it. The final q is the key that ends the dialogue.
TEST_F(PasswordAreaTest, FirstRunTakesSevenCharactersTwiceAndShowsItsTexts) {
  putExecutable(2000);
  host_.keys("abcdefghij\r");  // the eighth to tenth sound the error tones
  host_.keys("abcdefg\r");
  host_.keys("q");
  const platform::Ending end = endOf([&] { initialisePassword(host_, kSecured, kFake); });
  // Status 2 is how a completed first run ends; the refusals tested further down end with 1.
  EXPECT_EQ(end.status, 2);
  // The lines left once the terminal is given back name this host's start
  // command of the secured edition.
  EXPECT_EQ(end.message,
            "You Now Have Access Privilages.\n"
            "At the DOS Prompt type QLR in upper or lower case! (here: qlrpw, or qlr --secured)");
  EXPECT_TRUE(host_.scriptDone());
  // One entry for each refused character: h, i and j.
  EXPECT_EQ(host_.sounds.size(), 3u);
  const std::vector<std::string> rows = {
      "This Menu Must Be Initialized With a Password.",
      "",
      "Please enter your password: *******",  // never shown in the clear
      "Please enter it again to confirm: *******",
      "",
      "You Now Have Access Privilages.",
      "",
      "At the DOS Prompt type QLR in upper or lower case!",
      "",
      "Initialization will terminate at next key press!",
      "",
  };
  EXPECT_EQ(rowsOf(host_, static_cast<int>(rows.size())), rows);
  EXPECT_EQ(readPasswordArea(host_, kSecured, kFake).ownerPassword, "abcdefg");
}

// The script has nothing left after the second answer, so the wait for the last key throws. The
// password can already be read back by then, which shows that the write comes before the wait: a
// run broken off at that prompt still leaves the password set.
TEST_F(PasswordAreaTest, FirstRunWaitsForAKeyAfterWriting) {
  putExecutable(20);
  host_.keys("owner\rowner\r");
  host_.setIdleAllowance(0);
  EXPECT_THROW(initialisePassword(host_, kSecured, kFake), platform::ScriptExhausted);
  EXPECT_EQ(readPasswordArea(host_, kSecured, kFake).ownerPassword, "owner");
}

// Without a key in the script, the click alone has to end the wait; scriptDone shows that it was
// taken.
TEST_F(PasswordAreaTest, FirstRunTakesAClickAsItsLastKey) {
  putExecutable(20);
  host_.keys("owner\rowner\r");
  host_.mouse(platform::MouseButton::Left, 12, 40);
  host_.setIdleAllowance(0);
  EXPECT_EQ(endOf([&] { initialisePassword(host_, kSecured, kFake); }).status, 2);
  EXPECT_TRUE(host_.scriptDone());
}

// Trailing blanks are removed before an answer is tested for being empty, so blanks alone are
// asked again while leading ones are kept. At the limit, "abcdefgh" leaves "abcdefg" because h is
// refused; the backspace then removes g, and X takes its place.
TEST_F(PasswordAreaTest, FirstRunAnswers) {
  const struct Case {
    std::string name;
    std::string keys;  // both answers
    // What must be read back from the file, after refused keys, backspaces and trailing blanks are
    // dealt with.
    std::string password;
    int promptRows;  // how often the first prompt was shown
  } cases[] = {
      {"blanks only, asked again", "   \r pw  \r pw\r", " pw", 2},
      {"empty, asked again twice", "\r\rx\rx\r", "x", 3},
      {"blanks before and inside are kept", " ab cd \r ab cd\r", " ab cd", 1},
      {"trailing blanks removed", "abc    \rabc\r", "abc", 1},
      {"backspace takes back a character", "abd\bc\rabc\r", "abc", 1},
      {"backspace at the limit makes room", "abcdefgh\bX\rabcdefX\r", "abcdefX", 1},
      {"commas and quotation marks are characters", "a,\"b\"\ra,\"b\"\r", "a,\"b\"", 1},
      {"codes of 128 and up are refused", "a\x82\xE1z\raz\r", "az", 1},
      {"Esc is refused", "\x1b" "ok\rok\r", "ok", 1},
  };
  for (const Case& c : cases) {
    putExecutable(64);
    platform::ScriptedHost host(&drive_.files());
    host.keys(c.keys);
    // The key the dialogue waits for once the password is written.
    host.keys(" ");
    const platform::Ending end = endOf([&] { initialisePassword(host, kSecured, kFake); });
    EXPECT_EQ(end.status, 2) << c.name;
    EXPECT_TRUE(host.scriptDone()) << c.name;
    EXPECT_EQ(readPasswordArea(host, kSecured, kFake).ownerPassword, c.password) << c.name;
    // An empty answer is asked again on the very next row, so the confirmation prompt moves down
    // with the count: with three prompts they stand in rows 3 to 5 and the confirmation in row 6.
    for (int row = 3; row < 3 + c.promptRows; ++row) {
      EXPECT_EQ(host.rowText(row, 1, 28), "Please enter your password: ") << c.name << " row " << row;
    }
    EXPECT_EQ(host.rowText(3 + c.promptRows, 1, 34), kConfirmPrompt) << c.name;
  }
}

TEST_F(PasswordAreaTest, DifferentConfirmationSaysSoAndAsksAgainFromTheStart) {
  putExecutable(64);
  host_.keys("Owner7\rOwner8\r");
  // One millisecond more than the pause, so the second attempt arrives after the prompt has
  // stopped dropping keys.
  host_.idle(kWrongPasswordPauseMs + 1);
  // Two matching answers, then a blank as the last key.
  host_.keys("pw\rpw\r ");
  const platform::Ending end = endOf([&] { initialisePassword(host_, kSecured, kFake); });
  EXPECT_EQ(end.status, 2);
  const std::vector<std::string> rows = {
      "This Menu Must Be Initialized With a Password.",
      "",
      "Please enter your password: ******",
      "Please enter it again to confirm: ******",
      "The two passwords differ.",
      "",
      "Please enter your password: **",
      "Please enter it again to confirm: **",
      "",
      "You Now Have Access Privilages.",
  };
  EXPECT_EQ(rowsOf(host_, static_cast<int>(rows.size())), rows);
  EXPECT_EQ(readPasswordArea(host_, kSecured, kFake).ownerPassword, "pw");
}

// Two new passwords that differ hold the prompt for a second: what was
// typed ahead is dropped, and the next attempt is what comes after.
TEST_F(PasswordAreaTest, DifferentConfirmationDropsKeysTypedAheadForASecond) {
  putExecutable(64);
  host_.keys("Owner7\rOwner8\r");
  host_.keys("pw\rpw\r");  // typed ahead: dropped
  host_.idle(kWrongPasswordPauseMs + 1);
  host_.keys("ok\rok\r ");
  const int64_t startMs = host_.nowMs();
  EXPECT_EQ(endOf([&] { initialisePassword(host_, kSecured, kFake); }).status, 2);
  // Measured on the host's own clock, whose time the script moves on.
  EXPECT_GE(host_.nowMs() - startMs, kWrongPasswordPauseMs);
  // Had the keys typed ahead been kept, "pw" would have been confirmed and stored here instead.
  EXPECT_EQ(readPasswordArea(host_, kSecured, kFake).ownerPassword, "ok");
}

// The refused code makes one sound and leaves no star: the prompt fills columns 1 to 28, so column
// 29 holds the star for a and the next two stay blank.
TEST_F(PasswordAreaTest, RefusedKeysSoundTheErrorTones) {
  putExecutable(64);
  host_.keys("a\x82\ra\r ");
  endOf([&] { initialisePassword(host_, kSecured, kFake); });
  EXPECT_EQ(host_.sounds.size(), 1u);
  EXPECT_EQ(host_.rowText(3, 29, 31), "*  ");
}

// The new contents arrive as a copy that takes the old file's place, so the permission bits have
// to be carried over, or the program could no longer be started. The directory must end with the
// one name it began with.
TEST_F(PasswordAreaTest, ReplacedFileKeepsItsPermissionsAndLeavesNoTemporaryFile) {
  putExecutable(100);
  fs::permissions(path(), fs::perms(0755));
  const uint64_t position = readPasswordArea(host_, kSecured, kFake).areaPosition;
  writePasswordArea(drive_.files(), std::string("pw\0", 3), kFake, position);
  EXPECT_EQ(fs::status(path()).permissions(), fs::perms(0755));
  EXPECT_EQ(names(), std::set<std::string>{kFake});
  EXPECT_EQ(readPasswordArea(host_, kSecured, kFake).ownerPassword, "pw");
}

// Refused before anything is asked: no key is read, no sound made, and
// the message names the file to mend.
TEST_F(PasswordAreaTest, FirstRunOnAFileThatCannotBeReplacedIsRefusedBeforeAsking) {
  // The two file cases are refused by the missing write bit itself, and so hold for root as well.
  // The folder case depends on the system's own permission check, which root passes.
  const struct Case {
    const char* name;
    fs::perms file;
    fs::perms folder;
    bool evenForRoot;
  } cases[] = {
      {"no write bit on the file", fs::perms(0555), fs::perms(0755), true},
      {"read-only file", fs::perms(0444), fs::perms(0755), true},
      {"folder its user may not write", fs::perms(0755), fs::perms(0555), false},
  };
  std::string notChecked;
  for (const Case& c : cases) {
    if (::geteuid() == 0 && !c.evenForRoot) {
      // Gathers the names of the cases left out, for the skip message at the end; the other cases
      // still run.
      notChecked += std::string(notChecked.empty() ? "" : ", ") + c.name;
      continue;
    }
    // Has to come before the permissions are taken away, since the helper writes the file itself.
    putExecutable(100);
    fs::permissions(path(), c.file);
    fs::permissions(drive_.quill(), c.folder);
    const std::string before = contents();
    platform::ScriptedHost host(&drive_.files());
    host.keys("owner\rowner\r ");
    const platform::Ending end = endOf([&] { initialisePassword(host, kSecured, kFake); });
    const std::string message = "Permission denied: " + path();
    EXPECT_EQ(end.status, 1) << c.name;
    EXPECT_EQ(end.message, message) << c.name;
    EXPECT_EQ(host.rowText(1, 1, static_cast<int>(message.size())), message) << c.name;
    EXPECT_EQ(host.rowText(2), std::string(80, ' ')) << c.name << ": the dialogue began";
    // The answers are in the script on purpose: they must still be unread when the refusal comes.
    EXPECT_FALSE(host.scriptDone()) << c.name << ": a key was read";
    EXPECT_TRUE(host.sounds.empty()) << c.name;
    // Given back before the next case writes its file, and so that the temporary directory can be
    // cleared away afterwards.
    fs::permissions(drive_.quill(), fs::perms(0755));
    EXPECT_EQ(contents(), before) << c.name;
    EXPECT_EQ(names(), std::set<std::string>{kFake}) << c.name;
    // Makes the file writable again, otherwise putExecutable could not overwrite it in the next
    // case.
    fs::permissions(path(), fs::perms(0644));
  }
  // Shown as a skip, so that a run as root says what it left out.
  if (!notChecked.empty()) GTEST_SKIP() << "root may write any folder; not checked: " << notChecked;
}

// Another first run of the same executable set its password while this
// one was asking: the area is read again under the lock, found set, and
// left as the other run wrote it.
TEST_F(PasswordAreaTest, FirstRunFindingTheAreaSetMeanwhileSaysSoAndWritesNothing) {
  putExecutable(300);
  const uint64_t position = readPasswordArea(host_, kSecured, kFake).areaPosition;
  // Stands in for the other run. It is done before the dialogue starts, as the test has no way to
  // step in between the questions.
  writePasswordArea(drive_.files(), std::string("other\0", 6), kFake, position);
  const std::string written = contents();
  host_.keys("mine\rmine\r ");
  const platform::Ending end = endOf([&] { initialisePassword(host_, kSecured, kFake); });
  // Ends with 1, not the 2 of a completed first run, so a caller can tell that this password was
  // not the one stored.
  EXPECT_EQ(end.status, 1);
  EXPECT_EQ(end.message, kAlreadySetMessage);
  EXPECT_EQ(contents(), written);
  EXPECT_EQ(readPasswordArea(host_, kSecured, kFake).ownerPassword, "other");
}

// The fourth argument is the password expected in the file and the fifth the new one; an empty
// expected password stands for the area as built. A mismatch returns false and leaves the file
// alone: the last replacement succeeds because the refused "again" left "old" in place. Both
// passwords are passed without the NUL that writePasswordArea needs.
TEST_F(PasswordAreaTest, ReplaceUnderLockWritesOnlyOverWhatItExpects) {
  putExecutable(300);
  EXPECT_FALSE(replacePasswordUnderLock(host_, kSecured, kFake, "old", "new"));
  EXPECT_EQ(readPasswordArea(host_, kSecured, kFake).ownerPassword, "");
  EXPECT_TRUE(replacePasswordUnderLock(host_, kSecured, kFake, "", "old"));
  EXPECT_EQ(readPasswordArea(host_, kSecured, kFake).ownerPassword, "old");
  EXPECT_FALSE(replacePasswordUnderLock(host_, kSecured, kFake, "", "again"));
  EXPECT_TRUE(replacePasswordUnderLock(host_, kSecured, kFake, "old", "new"));
  EXPECT_EQ(readPasswordArea(host_, kSecured, kFake).ownerPassword, "new");
  EXPECT_EQ(names(), std::set<std::string>{kFake});
}

TEST_F(PasswordAreaTest, OwnExecutableNameIsTheRunningProgram) {
  EXPECT_EQ(drive_.files().hostPath("QUILLPW.EXE"), drive_.path("QUILLPW.EXE"))
      << "a name like any other until the program is told it is its own";
  drive_.files().setOwnExecutable(std::string(kSecured.ownExecutable));
  // The link Linux keeps to the running program's file.
  const std::string own = fs::read_symlink("/proc/self/exe").string();
  for (const char* name : {"QUILLPW.EXE", "quillpw.exe", "QuillPW.Exe"}) {
    EXPECT_EQ(drive_.files().hostPath(name), own) << name;
  }
  // One letter short of the own name, so it stays an ordinary file on the drive: the whole name
  // has to match, though its case does not matter.
  EXPECT_EQ(drive_.files().hostPath("QUILLPW.EX"), drive_.path("QUILLPW.EX"));
  // This test program holds the secured edition: its own file holds the
  // area as built.
  const PasswordAreaReading reading = readPasswordArea(host_, kSecured, kSecured.ownExecutable);
  EXPECT_EQ(reading.ownerPassword, "");
  EXPECT_FALSE(reading.areaAltered);
  // The four bytes of the tag come first, so an area cannot start before position 5.
  EXPECT_GT(reading.areaPosition, 4u);
}

}  // namespace
}  // namespace shell
