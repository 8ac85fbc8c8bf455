// Mouse events through the maps of the waits: which keys each click and
// wheel step stands for, by where it lands and what the wait shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mouse.h"
#include "platform/keys/mouse_reporting.h"
#include "support/key_names.h"

namespace platform {
namespace {

using test_support::keyNames;
using B = MouseButton;

struct MouseCase {
  const char* what;
  MouseMap map;
  MouseEvent event;
  const char* keys;  // their names
};

// A list of five items on rows 6 to 10, columns 9 to 26 inside its frame.
const CellArea kItems{6, 9, 10, 26};
// A text window on rows 3 to 19 (17 rows), columns 4 to 77.
const CellArea kWindow{3, 4, 19, 77};
// A field on row 11 from column 18 to 65.
const CellArea kField{11, 18, 11, 65};

TEST(MouseTest, EachWaitTakesTheKeysItsMapGivesAClick) {
  const std::vector<MouseCase> cases = {
      {"no map: nothing", {}, {B::Left, 6, 9}, ""},
      {"no map: no wheel", {}, {B::WheelUp, 6, 9}, ""},
      {"any key: a click", AnyClickMouse{"x"}, {B::Right, 99, -3}, "x"},
      {"any key: the wheel", AnyClickMouse{"x"}, {B::WheelDown, 1, 1}, "x"},
      {"list: the bar's own item", ListMouse{kItems, 1}, {B::Left, 6, 9}, "Enter"},
      {"list: an item below", ListMouse{kItems, 2}, {B::Left, 9, 26}, "Down Down Enter"},
      {"list: an item above", ListMouse{kItems, 5}, {B::Left, 7, 15}, "Up Up Up Enter"},
      {"list: on the frame", ListMouse{kItems, 1}, {B::Left, 6, 8}, ""},
      {"list: below the items", ListMouse{kItems, 1}, {B::Left, 11, 12}, ""},
      {"list: beside the screen", ListMouse{kItems, 1}, {B::Left, 6, 0}, ""},
      {"list: wheel up", ListMouse{kItems, 3}, {B::WheelUp, 1, 1}, "Up"},
      {"list: wheel down", ListMouse{kItems, 3}, {B::WheelDown, 1, 1}, "Down"},
      {"list: wheel up at the top", ListMouse{kItems, 1}, {B::WheelUp, 7, 10}, ""},
      {"list: wheel down at the bottom", ListMouse{kItems, 5}, {B::WheelDown, 7, 10}, ""},
      {"list: right click", ListMouse{kItems, 3}, {B::Right, 20, 70}, "Esc"},
      {"list: middle click", ListMouse{kItems, 3}, {B::Middle, 7, 10}, ""},
      {"pages: top row", PagesMouse{kWindow, 5, 5}, {B::Left, 3, 4}, "PgUp"},
      {"pages: last row of the top half", PagesMouse{kWindow, 5, 5}, {B::Left, 11, 40}, "PgUp"},
      {"pages: first row of the bottom half", PagesMouse{kWindow, 5, 5}, {B::Left, 12, 40}, "PgDn"},
      {"pages: bottom row", PagesMouse{kWindow, 5, 5}, {B::Left, 19, 77}, "PgDn"},
      {"pages: outside", PagesMouse{kWindow, 5, 5}, {B::Left, 20, 40}, ""},
      {"pages: wheel up", PagesMouse{kWindow, 5, 5}, {B::WheelUp, 10, 10}, "Up Up Up"},
      {"pages: wheel down near the end", PagesMouse{kWindow, 5, 2}, {B::WheelDown, 10, 10}, "Down Down"},
      {"pages: wheel up at the top", PagesMouse{kWindow, 0, 90}, {B::WheelUp, 10, 10}, ""},
      {"pages: right click", PagesMouse{kWindow, 0, 0}, {B::Right, 1, 1}, "Esc"},
      {"field: left of the cursor", FieldMouse{kField, 30, 40}, {B::Left, 11, 27}, "Left Left Left"},
      {"field: right of the cursor", FieldMouse{kField, 18, 40}, {B::Left, 11, 20}, "Right Right"},
      {"field: on the cursor", FieldMouse{kField, 20, 40}, {B::Left, 11, 20}, ""},
      {"field: past the text", FieldMouse{kField, 18, 21}, {B::Left, 11, 60}, "Right Right Right"},
      {"field: empty text", FieldMouse{kField, 18, 18}, {B::Left, 11, 30}, ""},
      {"field: another row", FieldMouse{kField, 18, 40}, {B::Left, 12, 20}, ""},
      {"field: right click", FieldMouse{kField, 18, 40}, {B::Right, 11, 20}, ""},
      {"field: wheel", FieldMouse{kField, 18, 40}, {B::WheelUp, 11, 20}, ""},
      {"question: right click", QuestionMouse{"-"}, {B::Right, 11, 50}, "-"},
      {"question: left click", QuestionMouse{"-"}, {B::Left, 11, 50}, ""},
      {"question: wheel", QuestionMouse{"-"}, {B::WheelDown, 11, 50}, ""},
  };
  for (const MouseCase& c : cases)
    EXPECT_EQ(keyNames(keysForMouse(c.event, c.map)), c.keys)
        << c.what << ": " << mouseEventName(c.event);
}

struct ReportingCase {
  const char* term;
  bool described;
  const char* quillMouse;
  bool wanted;
};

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
  for (const ReportingCase& c : cases)
    EXPECT_EQ(mouseReportingWanted(c.term, c.described, c.quillMouse), c.wanted)
        << c.term << (c.described ? " described" : "") << " QUILL_MOUSE="
        << (c.quillMouse != nullptr ? c.quillMouse : "(unset)");
}

TEST(MouseReportingTest, ReadsTheMouseFromTheDescription) {
  if (!descriptionHasMouse("xterm")) GTEST_SKIP() << "no xterm description with the mouse key";
  EXPECT_FALSE(descriptionHasMouse("vt100"));
  EXPECT_FALSE(descriptionHasMouse("no-such-terminal"));
  EXPECT_FALSE(descriptionHasMouse(""));
}

}  // namespace
}  // namespace platform
