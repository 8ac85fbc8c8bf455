// The owner's gate before --export and --import: the secured edition reads
// its owner password from the executable (here a stand-in on the drive),
// asks for it with the menu's own prompt and lets the command go on only
// for the right one; without a password set, or with an altered area, it
// refuses without asking. The basic edition asks nothing.
#include <gtest/gtest.h>

#include <string>

#include "edition/edition.h"
#include "platform/keys.h"
#include "platform/scripted/scripted_host.h"
#include "shell/access_rules.h"
#include "shell/password_area.h"
#include "store/scramble.h"
#include "support/temp_drive.h"

namespace shell {
namespace {

const Edition& kSecured = edition::secured();

class CommandGateTest : public ::testing::Test {
 protected:
  // The secured executable as built, under the name the edition opens.
  void putBuilt() { drive_.put("QUILLPW.EXE", "head" + passwordAreaConstant(kSecured) + "tail"); }
  void putWithOwner(const std::string& password) {
    putBuilt();
    writePasswordArea(drive_.files(), password + '\0', "QUILLPW.EXE", 9);
  }
  std::string gate() { return ownerRefusesCommand(host_, kSecured, "export the menus"); }

  test_support::TempDrive drive_{"gate"};
  platform::ScriptedHost host_{&drive_.files()};
};

TEST_F(CommandGateTest, TheRightOwnerPasswordOpensTheGate) {
  putWithOwner("Owner7");
  host_.keys("Owner7\r");
  EXPECT_EQ(gate(), "");
  EXPECT_EQ(host_.rowText(1, 1, 49), "The owner password is needed to export the menus.");
  EXPECT_EQ(host_.rowText(23, 23, 56), " Enter Password Please [******  ] ");
  EXPECT_TRUE(host_.scriptDone());
}

TEST_F(CommandGateTest, AWrongPasswordKeepsItShut) {
  const struct Case {
    std::string typed;
  } cases[] = {{"owner7\r"}, {"\x1b"}, {"Owner\r"}, {"Owner77\r"}};
  for (const Case& c : cases) {
    putWithOwner("Owner7");
    host_.keys(c.typed);
    EXPECT_EQ(gate(), "wrong owner password; nothing done") << c.typed;
  }
}

TEST_F(CommandGateTest, NoOwnerPasswordOrAnAlteredAreaRefusesWithoutAsking) {
  putBuilt();
  EXPECT_EQ(gate(), "no owner password is set yet; start quillpw once to set it");
  putWithOwner("abc");
  std::string bytes = drive_.contents("QUILLPW.EXE");
  bytes[9] = store::scrambleText("X")[0];  // the password's first byte
  drive_.put("QUILLPW.EXE", bytes);
  EXPECT_EQ(gate(), kAreaAlteredMessage);
  EXPECT_EQ(host_.rowText(23, 23, 56).find("Enter Password"), std::string::npos);
}

TEST_F(CommandGateTest, TheBasicEditionAsksNothing) {
  EXPECT_EQ(ownerRefusesCommand(host_, edition::basic(), "export the menus"), "");
  EXPECT_EQ(host_.rowText(1, 1, 48).find("owner"), std::string::npos);
}

}  // namespace
}  // namespace shell
