// Mouse events as the host hands them over, and when the terminal is asked
// to report them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mouse.h"
#include "platform/keys/mouse_reporting.h"
#include "platform/scripted/scripted_host.h"
#include "support/key_names.h"

namespace platform {
namespace {

using test_support::keyNames;
using test_support::mouseEventName;
using B = MouseButton;

// The host hands mouse events over as they came: a wait for any key takes
// every click and wheel step as it is, and a reader of keys alone passes
// over them. What a click means is up to the widget that reads it.
TEST(MouseTest, TheHostHandsOverEventsAndKeyReadersPassOverThem) {
  const std::vector<MouseEvent> events = {{B::Right, 99, -3}, {B::WheelDown, 1, 1},
                                          {B::Left, 6, 9}};
  ScriptedHost host;
  for (const MouseEvent& e : events) host.mouse(e.button, e.row, e.column);
  for (const MouseEvent& e : events) {
    const UserInput input = host.nextInput();
    ASSERT_TRUE(input.mouse) << mouseEventName(e);
    EXPECT_EQ(*input.mouse, e);
  }
  for (const MouseEvent& e : events) host.mouse(e.button, e.row, e.column);
  host.key("x");
  EXPECT_EQ(keyNames(std::vector<std::string>{host.nextKey()}), "x")
      << "no click or wheel step is a key";
}

struct ReportingCase {
  const char* term;
  bool described;
  // Null stands for an unset variable; the empty string is a separate case and gives the same
  // answer as unset.
  const char* quillMouse;
  bool wanted;
};

// "0" wins over a description that has the mouse, but "1" does not force reporting on: vt220
// without a description of it stays off. A known name must be whole or followed by a suffix such
// as "-256color", so "xtermish" does not count as xterm.
TEST(MouseReportingTest, IsAskedWhereTheDescriptionOrTheNameSaysSoUnlessTurnedOff) {
  const std::vector<ReportingCase> cases = {
      {"xterm-256color", false, nullptr, true}, {"tmux-256color", false, nullptr, true},
      {"screen", false, nullptr, true},         {"rxvt-unicode", false, nullptr, true},
      {"vt100", false, nullptr, false},         {"vt100", true, nullptr, true},
      {"linux", true, nullptr, true},           {"dumb", false, nullptr, false},
      {"", false, nullptr, false},              {"xtermish", false, nullptr, false},
      {"xterm", true, "0", false},              {"xterm", true, "1", true},
      {"xterm", false, "", true},               {"vt220", false, "1", false},
  };
  // The null check in the message is needed because streaming a null char pointer is undefined
  // behaviour.
  for (const ReportingCase& c : cases)
    EXPECT_EQ(mouseReportingWanted(c.term, c.described, c.quillMouse), c.wanted)
        << c.term << (c.described ? " described" : "") << " QUILL_MOUSE="
        << (c.quillMouse != nullptr ? c.quillMouse : "(unset)");
}

TEST(MouseReportingTest, ReadsTheMouseFromTheDescription) {
  // The result depends on the terminal descriptions installed on the machine, so without a usable
  // xterm entry the test is skipped rather than failed. An unknown or empty name must simply give
  // false.
  if (!descriptionHasMouse("xterm")) GTEST_SKIP() << "no xterm description with the mouse key";
  EXPECT_FALSE(descriptionHasMouse("vt100"));
  EXPECT_FALSE(descriptionHasMouse("no-such-terminal"));
  EXPECT_FALSE(descriptionHasMouse(""));
}

}  // namespace
}  // namespace platform
