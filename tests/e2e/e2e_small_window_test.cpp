// End to end in tmux: while the window is too small for the menu, what is
// typed is dropped, wherever the menu waits; when the window is large
// enough again the screen is exactly what it was and nothing has happened.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/terminal_fixture.h"
#include "support/records.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

struct SmallWindowCase {
  const char* where;
  std::vector<std::string> toGetThere;  // keys at 80 x 25, each with what it brings up
  std::vector<std::string> awaited;
  std::string typedWhileSmall;  // tmux key names
};

void PrintTo(const SmallWindowCase& c, std::ostream* out) { *out << c.where; }

class SmallWindow : public InTerminal, public ::testing::WithParamInterface<SmallWindowCase> {};

TEST_P(SmallWindow, KeysTypedWhileTheWindowIsTooSmallHaveNoEffect) {
  const SmallWindowCase& c = GetParam();
  const store::OptionRecord entry{"^Dummy", "C", "", "true", " ", " ", test_support::blanks(8)};
  putQuillFile("QUILL.DAT", test_support::pageOf({entry}));
  start(built("quill"), Launch().in(quill_.string()));
  for (size_t i = 0; i < c.toGetThere.size(); ++i) press(c.toGetThere[i], c.awaited[i]);
  const std::string page = quillFile("QUILL.DAT");
  const auto before = withClockMasked(session().lines());
  session().resize(40, 10);
  ASSERT_TRUE(session().waitFor("at least 40 x 12"));
  session().send(c.typedWhileSmall);
  // The keys arrive and are dropped meanwhile: the notice stays.
  EXPECT_TRUE(session().staysFor(
      [](const std::string& screen) { return screen.find("at least 40 x 12") != std::string::npos; }));
  session().resize(80, 25);
  ASSERT_TRUE(session().waitUntilGone("at least 40 x 12"));
  ASSERT_TRUE(session().waitUntil(
      [&](const std::string& screen) { return withClockMasked(rowsOf(screen)) == before; }));
  EXPECT_EQ(quillFile("QUILL.DAT"), page);
  EXPECT_FALSE(fs::exists(quill_ / "QUILL.BAT")) << "the menu acted on a key";
  EXPECT_EQ(session().waitForExit(Milliseconds(100)), -1) << "the menu ended";
}

INSTANTIATE_TEST_SUITE_P(
    EveryWait, SmallWindow,
    ::testing::Values(
        SmallWindowCase{"MainMenu", {}, {}, "q"},
        SmallWindowCase{"DeleteList", {"d"}, {"Dummy"}, "d Enter y Enter"},
        SmallWindowCase{"FormField", {"e", "d"}, {"Dummy", "Program Run Name"}, "-l hello"}),
    [](const auto& param) { return std::string(param.param.where); });

}  // namespace
}  // namespace e2e
