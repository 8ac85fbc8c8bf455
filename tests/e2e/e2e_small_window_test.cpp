// End to end in tmux: while the window is too small for the menu, what is
// typed is dropped, wherever the menu waits; when the window is large
// enough again the screen is exactly what it was and nothing has happened.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "e2e/tmux_session.h"
#include "support/records.h"
#include "support/temp_dir.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using test_support::readFile;

// The captured rows with the digits of row 23 masked: the clock there ticks.
std::vector<std::string> withClockMasked(std::vector<std::string> rows) {
  if (rows.size() > 22)
    for (char& c : rows[22])
      if (c >= '0' && c <= '9') c = '#';
  return rows;
}

struct SmallWindowCase {
  const char* where;
  std::vector<std::string> toGetThere;  // keys at 80 x 25, each awaited by the next text
  std::vector<std::string> awaited;
  std::string typedWhileSmall;  // tmux key names
};

void PrintTo(const SmallWindowCase& c, std::ostream* out) { *out << c.where; }

class SmallWindow : public ::testing::TestWithParam<SmallWindowCase> {
 protected:
  void SetUp() override {
    if (!haveTmux()) GTEST_SKIP() << "tmux is not installed: no terminal to test in";
    fs::create_directories(drive_ / "QUILL");
    const store::OptionRecord entry{"^Dummy", "C", "", "true", " ", " ", test_support::blanks(8)};
    std::ofstream(drive_ / "QUILL" / "QUILL.DAT", std::ios::binary) << test_support::pageOf({entry});
  }

  test_support::TempDir dir_{"small"};
  const fs::path drive_ = dir_.base();
};

TEST_P(SmallWindow, KeysTypedWhileTheWindowIsTooSmallHaveNoEffect) {
  const SmallWindowCase& c = GetParam();
  TmuxSession session("quill-small-" + std::to_string(getpid()) + "-" + c.where,
                      (drive_ / "QUILL").string(),
                      "QUILL_DRIVE_C=" + quote(drive_.string()),
                      quote(std::string(QUILL_BUILD_DIR) + "/quill"));
  ASSERT_TRUE(session.waitFor("Quit Menu")) << session.capture();
  for (size_t i = 0; i < c.toGetThere.size(); ++i) {
    session.send(c.toGetThere[i]);
    ASSERT_TRUE(session.waitFor(c.awaited[i])) << session.capture();
  }
  const std::string page = readFile(drive_ / "QUILL" / "QUILL.DAT");
  const auto before = withClockMasked(session.lines());
  session.resize(40, 10);
  ASSERT_TRUE(session.waitFor("at least 80 x 25")) << session.capture();
  session.send(c.typedWhileSmall);
  usleep(300000);  // the keys have arrived and been read
  session.resize(80, 25);
  ASSERT_TRUE(session.waitUntilGone("at least 80 x 25")) << session.capture();
  ASSERT_TRUE(session.waitFor("] ORB [")) << session.capture();
  usleep(100000);  // the whole frame is drawn
  EXPECT_EQ(withClockMasked(session.lines()), before) << session.capture();
  EXPECT_EQ(readFile(drive_ / "QUILL" / "QUILL.DAT"), page);
  EXPECT_FALSE(fs::exists(drive_ / "QUILL" / "QUILL.BAT")) << "the menu acted on a key";
  EXPECT_EQ(session.waitForExit(100), -1) << "the menu ended";
}

INSTANTIATE_TEST_SUITE_P(
    EveryWait, SmallWindow,
    ::testing::Values(SmallWindowCase{"MainMenu", {}, {}, "q"},
                      SmallWindowCase{"DeleteList", {"d"}, {"Dummy"}, "d Enter y Enter"},
                      SmallWindowCase{"FormField", {"e", "d"}, {"Dummy", "Program Run Name"}, "-l hello"}),
    [](const auto& param) { return std::string(param.param.where); });

}  // namespace
}  // namespace e2e
