// The change of the owner password on a scripted console, on a stand-in
// executable: the right and a wrong current password, the new one's
// confirmation, and the refusals that leave the file as it was.
#include "shell/change_password.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "edition/edition.h"
#include "platform/program_end.h"
#include "platform/scripted/scripted_host.h"
#include "shell/password_area.h"
#include "shell/password_lines.h"
#include "store/option_record.h"
#include "support/temp_drive.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

// Checks changeOwnerPassword by its traces: the ending it throws, the bytes of the executable, the
// file names on the drive and the console rows. A test first builds the executable with
// putExecutable, then queues a whole typed dialogue through change, and last reads the area back
// with ownerPassword or compares raw contents. Fixture members share one drive and one console, so
// a test that runs a second dialogue after unread keys needs a new host first.
const Edition& kSecured = edition::secured();
constexpr const char* kFake = "FAKE.EXE";

class ChangePasswordTest : public ::testing::Test {
 protected:
  // A stand-in executable whose area holds password ("": as built).
  void putExecutable(const std::string& password) {
    // The filler on both sides puts the area at an offset that has to be found by search, not at
    // the start or end of the file.
    drive_.put(kFake, std::string(500, 'x') + passwordAreaConstant(kSecured) + std::string(90, 'y'));
    if (password.empty()) return;
    const uint64_t position = readPasswordArea(host_, kSecured, kFake).areaPosition;
    // The area can only be written where readPasswordArea has just found it; the password goes in
    // with its terminating zero.
    writePasswordArea(drive_.files(), password + '\0', kFake, position);
  }
  std::string ownerPassword() { return readPasswordArea(host_, kSecured, kFake).ownerPassword; }
  std::string contents() const { return drive_.contents(kFake); }
  std::set<std::string> names() const { return drive_.names(); }
  std::string row(int number) const { return store::trimRight(host_.rowText(number)); }

  // Runs the change with the keys; how it ended.
  platform::Ending change(const std::string& keys) {
    // All keys are queued before the run, so scriptDone afterwards tells whether the dialogue read
    // or dropped them all, or stopped before asking.
    host_.keys(keys);
    try {
      changeOwnerPassword(host_, kSecured, kFake);
    } catch (const platform::ProgramEnd& end) {
      return end.ending();
    }
  }

  test_support::TempDrive drive_{"change"};
  // Declared after drive_ because it is built from a pointer to that drive's files.
  platform::ScriptedHost host_{&drive_.files()};
};

TEST_F(ChangePasswordTest, RightCurrentPasswordAndTheNewOneTwiceStoreIt) {
  putExecutable("old");
  const platform::Ending end = change("old\rnew1\rnew1\r");
  EXPECT_EQ(end.status, 0);
  EXPECT_EQ(end.message, kPasswordChangedMessage);
  EXPECT_TRUE(host_.scriptDone());
  EXPECT_EQ(ownerPassword(), "new1");
  const std::vector<std::string> rows = {
      "Change of the owner password.",
      "",
      "Please enter the current password: ***",  // never shown in the clear
      "Please enter the new password: ****",
      "Please enter it again to confirm: ****",
  };
  // Screen rows count from 1, so rows[2], the current password with three asterisks for "old", is
  // compared with row 3.
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(row(static_cast<int>(i) + 1), rows[i]);
  EXPECT_EQ(names(), std::set<std::string>{kFake}) << "a copy was left behind";
}

TEST_F(ChangePasswordTest, RefusalsLeaveTheFileAsItWas) {
  const struct Case {
    std::string name;
    std::string keys;
    std::string message;
  } cases[] = {
      {"wrong current password", "nope\rnew1\rnew1\r", std::string(kWrongPasswordMessage)},
      {"case counts", "OLD\rnew1\rnew1\r", std::string(kWrongPasswordMessage)},
      {"an empty answer", "\rnew1\rnew1\r", std::string(kWrongPasswordMessage)},
      {"confirmation differs", "old\rnew1\rnew2\r",
       std::string(kPasswordsDifferMessage) + " " + std::string(kNotChangedMessage)},
  };
  for (const Case& c : cases) {
    // Each case starts again from the password "old", whatever the case before it did.
    putExecutable("old");
    const std::string before = contents();
    host_ = platform::ScriptedHost(&drive_.files());
    const int64_t startMs = host_.nowMs();
    const platform::Ending end = change(c.keys);
    EXPECT_EQ(end.status, 1) << c.name;
    EXPECT_EQ(end.message, c.message) << c.name;
    // Every refusal holds off for a second and drops what was typed ahead.
    EXPECT_TRUE(host_.scriptDone()) << c.name;
    // Measured on the host's own clock, from just before the keys are queued.
    EXPECT_GE(host_.nowMs() - startMs, kWrongPasswordPauseMs) << c.name;
    EXPECT_EQ(contents(), before) << c.name;
    EXPECT_EQ(names(), std::set<std::string>{kFake}) << c.name;
  }
}

TEST_F(ChangePasswordTest, CurrentPasswordComparedAsTheOwnerCheckDoes) {
  putExecutable("old");
  EXPECT_EQ(change("old  \rnew\rnew\r").status, 0) << "trailing blanks do not count";
  EXPECT_EQ(ownerPassword(), "new");
}

TEST_F(ChangePasswordTest, NewPasswordTakesAtMostSevenCharacters) {
  putExecutable("old");
  // Nine characters are typed for the new password: "abcdefg" is kept, "h" and "i" are turned away
  // with one sound each, hence two sounds, and the seven-letter confirmation matches.
  EXPECT_EQ(change("old\rabcdefghi\rabcdefg\r").status, 0);
  EXPECT_EQ(host_.sounds.size(), 2u);
  EXPECT_EQ(ownerPassword(), "abcdefg");
}

TEST_F(ChangePasswordTest, NothingToChangeOrNoWayToWriteIsRefusedBeforeAsking) {
  putExecutable("");
  platform::Ending end = change("old\rnew\rnew\r");
  EXPECT_EQ(end.status, 1);
  EXPECT_EQ(end.message, kNoPasswordYetMessage);
  // Keys left in the script show that the refusal came before the first prompt.
  EXPECT_FALSE(host_.scriptDone());
  EXPECT_EQ(ownerPassword(), "");

  putExecutable("old");
  fs::permissions(drive_.path(kFake), fs::perms(0555));
  const std::string before = contents();
  // A fresh host drops the keys the first refusal left unread; otherwise they would come ahead of
  // the new ones.
  host_ = platform::ScriptedHost(&drive_.files());
  end = change("old\rnew\rnew\r");
  EXPECT_EQ(end.status, 1);
  EXPECT_EQ(end.message, "Permission denied: " + drive_.path(kFake));
  EXPECT_FALSE(host_.scriptDone()) << "a key was read";
  EXPECT_EQ(contents(), before);
  fs::permissions(drive_.path(kFake), fs::perms(0644));
}

TEST_F(ChangePasswordTest, AlteredAreaIsRefused) {
  putExecutable("old");
  std::string bytes = contents();
  // Flipping one bit makes the byte differ from its old value, whatever that was.
  bytes[bytes.find(passwordAreaTag(kSecured)) + 4 + 8] ^= 1;  // the check value
  drive_.put(kFake, bytes);
  const platform::Ending end = change("old\rnew\rnew\r");
  EXPECT_EQ(end.status, 1);
  EXPECT_EQ(end.message, kAreaAlteredMessage);
  // Compared with the altered bytes: the refusal must not repair the area either.
  EXPECT_EQ(contents(), bytes);
}

}  // namespace
}  // namespace shell
