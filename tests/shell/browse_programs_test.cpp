// Browsing the programs on the scripted console, in both editions: an entry
// whose drive is not one an entry may name (A to J, either case) launches
// nothing, from the main page or from a sub-page: no option window, no
// password prompt, no batch; the error tones sound and the main menu comes
// back. A page link on the main page still opens its page, and an entry on
// drive C beside them still launches, with the same keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "edition/edition.h"
#include "platform/program_end.h"
#include "platform/scripted/scripted_host.h"
#include "screen/text_output.h"
#include "shell/main_loop.h"
#include "store/option_record.h"
#include "store/scramble.h"
#include "support/records.h"
#include "support/screen_watch.h"
#include "support/temp_drive.h"

namespace shell {
namespace {

namespace fs = std::filesystem;
using test_support::pageOf;

const std::string kPassword = "pw";

// An entry that asks for options and carries a password: either would
// show a window before a launch.
store::OptionRecord guarded(const std::string& title, const std::string& drive) {
  return store::OptionRecord{title,
                             drive,
                             store::fitToWidth("APPS", store::kPathWidth),
                             store::fitToWidth("RUN.EXE", store::kRunNameWidth),
                             "Y",
                             " ",
                             store::scrambleText(store::fitToWidth(kPassword, 8))};
}

struct DriveCase {
  std::string hotKey;  // of the entry in both pages
  std::string drive;   // its drive byte
};

// Hot keys and drive bytes; the sub-page has a P and a p of its own.
const std::vector<DriveCase> kRefusedDrives = {
    {"k", "K"}, {"l", "k"}, {"z", "Z"}, {"o", "1"}, {"n", std::string(1, '\0')}, {"b", " "},
};
const std::vector<DriveCase> kRefusedOnSubPage = {{"p", "P"}, {"q", "p"}};

std::vector<store::OptionRecord> pageWith(const std::vector<DriveCase>& cases) {
  std::vector<store::OptionRecord> records;
  for (const DriveCase& c : cases) records.push_back(guarded("^" + c.hotKey + " entry", c.drive));
  records.push_back(guarded("^Cee", "C"));
  return records;
}

class BrowsePrograms : public ::testing::TestWithParam<bool> {
 protected:
  BrowsePrograms() {
    std::vector<store::OptionRecord> main = pageWith(kRefusedDrives);
    main.push_back(test_support::linkRecord("^Sub", store::scrambleText(std::string(8, ' '))));
    drive_.put("QUILL.DAT", pageOf(main));
    std::vector<DriveCase> inner = kRefusedDrives;
    inner.insert(inner.end(), kRefusedOnSubPage.begin(), kRefusedOnSubPage.end());
    drive_.put("QUILL.008", pageOf(pageWith(inner)));
  }
  const edition::Edition& edition() const {
    return GetParam() ? edition::secured() : edition::basic();
  }
  // Runs the main loop with the groups of keys, each typed once the menu
  // waits (every list flushes the keyboard first): Programs Menu, then
  // the groups. True when the program ended.
  bool browse(const std::vector<std::string>& groups) {
    fs::remove(drive_.path("QUILL.BAT"));
    host_ = std::make_unique<test_support::WatchingHost>(&drive_.files(), 0);
    MenuState state(edition());
    state.ownerPassword = "owner";
    state.splashShown = true;
    // Item 1 has no hot key in the secured edition; the bar stands on it.
    typeLater(GetParam() ? "\r" : "p");
    for (const std::string& keys : groups) typeLater(keys);
    try {
      runMainLoop(*host_, state);
    } catch (const platform::ScriptExhausted&) {
      return false;
    } catch (const platform::ProgramEnd& end) {
      EXPECT_EQ(end.ending().status, 0) << end.what();
      return true;
    }
    return false;
  }
  void typeLater(const std::string& keys) {
    host_->idle(1);
    host_->keys(keys);
  }
  // True when some screen the menu waited on showed the text.
  bool everShown(const std::string& text) const {
    for (const platform::VideoMemory& screen : host_->waits)
      for (int row = 1; row <= 25; ++row)
        if (test_support::textAt(screen, row, 1, 80).find(text) != std::string::npos) return true;
    return false;
  }
  void expectRefused() {
    EXPECT_TRUE(host_->scriptDone());
    EXPECT_FALSE(drive_.exists("QUILL.BAT")) << "a batch was written";
    EXPECT_EQ(host_->sounds, std::vector<std::vector<platform::Tone>>{
                                 screen::errorToneList(edition().errorSound)});
    EXPECT_FALSE(everShown("Enter Password Please")) << "the password was asked for";
    EXPECT_FALSE(everShown("] Option [")) << "the option window was shown";
    EXPECT_EQ(host_->rowText(6, 11, 23), "Programs Menu") << "back at the main menu";
  }

  test_support::TempDrive drive_{"browse"};
  std::unique_ptr<test_support::WatchingHost> host_;
};

TEST_P(BrowsePrograms, AnEntryOnADriveNotAToJLaunchesNothingFromTheMainPage) {
  for (const DriveCase& c : kRefusedDrives) {
    SCOPED_TRACE("drive byte " + std::to_string(static_cast<unsigned char>(c.drive[0])));
    EXPECT_FALSE(browse({c.hotKey}));
    expectRefused();
  }
}

TEST_P(BrowsePrograms, AnEntryOnADriveNotAToJLaunchesNothingFromASubPage) {
  std::vector<DriveCase> inner = kRefusedDrives;
  inner.insert(inner.end(), kRefusedOnSubPage.begin(), kRefusedOnSubPage.end());
  for (const DriveCase& c : inner) {
    SCOPED_TRACE("drive byte " + std::to_string(static_cast<unsigned char>(c.drive[0])));
    EXPECT_FALSE(browse({"s", c.hotKey}));
    expectRefused();
  }
}

// The same keys reach the launch for an entry on drive C, on either page.
TEST_P(BrowsePrograms, AnEntryOnDriveCBesideThemLaunches) {
  const std::string password = GetParam() ? kPassword + "\r" : "";
  for (const std::vector<std::string>& picks :
       {std::vector<std::string>{"c"}, std::vector<std::string>{"s", "c"}}) {
    std::vector<std::string> groups = picks;
    if (!password.empty()) groups.push_back(password);
    groups.push_back("\r");  // the option window
    ASSERT_TRUE(browse(groups));
    EXPECT_TRUE(host_->scriptDone());
    EXPECT_NE(drive_.contents("QUILL.BAT").find("\r\nC:\r\nCD\\APPS\r\nRUN.EXE \r\n"),
              std::string::npos)
        << drive_.contents("QUILL.BAT");
  }
}

std::string editionName(const ::testing::TestParamInfo<bool>& info) {
  return info.param ? "Secured" : "Basic";
}

INSTANTIATE_TEST_SUITE_P(BothEditions, BrowsePrograms, ::testing::Bool(), editionName);

}  // namespace
}  // namespace shell
