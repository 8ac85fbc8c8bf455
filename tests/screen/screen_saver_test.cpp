// The screen saver: where the message stands first and later, how long it
// stays, and that any key ends it and is consumed.
#include "screen/screen_saver.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/key_names.h"
#include "support/screen_watch.h"

namespace screen {
namespace {

struct Seen {
  int row = 0, column = 0;  // 0 when the message is not on the screen
  int64_t atMs = 0;
  int otherCells = 0;       // non-blank cells outside the message
  int restRow = 0, restColumn = 0;  // where the hidden cursor rests
};

// Where the message stands and what else is on the screen.
Seen look(platform::ScriptedHost& host) {
  Seen seen;
  seen.atMs = host.nowMs();
  seen.restRow = host.console().cursor().restRow;
  seen.restColumn = host.console().cursor().restColumn;
  const std::string message = kSaverMessage;
  for (int row = 1; row <= 25; ++row) {
    const std::string text = host.rowText(row);
    const size_t at = text.find(message);
    if (at != std::string::npos) seen.row = row, seen.column = static_cast<int>(at) + 1;
    for (size_t i = 0; i < text.size(); ++i) {
      const bool inMessage = seen.row == row && i + 1 >= static_cast<size_t>(seen.column) &&
                             i + 1 < static_cast<size_t>(seen.column) + message.size();
      if (!inMessage && text[i] != ' ') ++seen.otherCells;
    }
  }
  return seen;
}

// Runs the saver and notes each new place of the message.
std::vector<Seen> runSaver(test_support::WatchedHost& host) {
  std::vector<Seen> places;
  host.onWait = [&] {
    const Seen now = look(host);
    if (places.empty() || places.back().row != now.row || places.back().column != now.column)
      places.push_back(now);
  };
  screenSaver(host);
  return places;
}

TEST(ScreenSaver, FirstPlaceIsRow4Column7OnABlankScreen) {
  test_support::WatchedHost host;
  host.console().setColours(14, 1);
  host.video().setCell(10, 10, 'x', 0x1E);
  host.idle(100);
  host.keys("x");
  const std::vector<Seen> places = runSaver(host);
  ASSERT_EQ(places.size(), 1u);
  EXPECT_EQ(places[0].row, 4);
  EXPECT_EQ(places[0].column, 7);
  EXPECT_EQ(places[0].otherCells, 0);
  EXPECT_EQ(host.console().attrAt(4, 7), 0x07);
}

TEST(ScreenSaver, LaterPlacesComeFromTheRandomValuesEveryMoveSpan) {
  test_support::WatchedHost host;
  for (double r : {0.0, 0.0, 0.999, 0.999, 0.5, 0.25, 0.95, 0.05}) host.queueRandom(r);
  host.idle(3 * kSaverMoveMs + 100);
  host.keys("x");
  const int64_t start = host.nowMs();
  const std::vector<Seen> places = runSaver(host);
  struct Expected {
    int row, column;
  } expected[] = {{4, 7}, {1, 1}, {20, 54}, {11, 14}};
  ASSERT_EQ(places.size(), 4u);
  for (size_t i = 0; i < places.size(); ++i) {
    EXPECT_EQ(places[i].row, expected[i].row) << "place " << i;
    EXPECT_EQ(places[i].column, expected[i].column) << "place " << i;
    EXPECT_EQ(places[i].atMs - start, static_cast<int64_t>(i) * kSaverMoveMs) << "place " << i;
    EXPECT_EQ(places[i].otherCells, 0) << "place " << i;
    EXPECT_EQ(places[i].restRow, expected[i].row) << "the cursor rests on the message " << i;
    EXPECT_EQ(places[i].restColumn, expected[i].column) << "the cursor rests on the message " << i;
  }
}

TEST(ScreenSaver, PlacesStayWithinRows1To20AndColumns1To54) {
  test_support::WatchedHost host;
  host.idle(40 * kSaverMoveMs);
  host.keys("x");
  const std::vector<Seen> places = runSaver(host);
  EXPECT_GE(places.size(), 30u);  // the generator's values rarely repeat a place
  for (const auto& p : places) {
    EXPECT_GE(p.row, 1);
    EXPECT_LE(p.row, 20);
    EXPECT_GE(p.column, 1);
    EXPECT_LE(p.column, 54);
  }
}

TEST(ScreenSaver, AnyKeyEndsItIsConsumedAndLeavesAClearedScreen) {
  struct Case {
    const char* name;
    std::string key;
  } cases[] = {
      {"letter", "a"},   {"Enter", "\r"}, {"Esc", "\x1b"},
      {"F1", std::string{'\0', 59}},      {"Up", std::string{'\0', 72}},
  };
  for (const auto& c : cases) {
    test_support::WatchedHost host;
    host.idle(kSaverMoveMs + 1000);
    host.key(c.key);
    host.keys("z");
    runSaver(host);
    EXPECT_EQ(host.readKey(), "z") << c.name;
    const Seen after = look(host);
    EXPECT_EQ(after.row, 0) << c.name;
    EXPECT_EQ(after.otherCells, 0) << c.name;
    EXPECT_EQ(host.console().attrAt(1, 1), 0x07) << c.name;
    EXPECT_EQ(host.console().attrAt(25, 80), 0x07) << c.name;
  }
}

// A click anywhere or a step of the wheel wakes it as a key does, and is
// swallowed like the key.
TEST(ScreenSaver, AClickOrAWheelStepEndsItAndIsConsumed) {
  using platform::MouseButton;
  for (const MouseButton button : {MouseButton::Left, MouseButton::Right, MouseButton::Middle,
                                   MouseButton::WheelUp, MouseButton::WheelDown}) {
    test_support::WatchedHost host;
    host.idle(kSaverMoveMs + 1000);
    host.mouse(button, 4, 10);
    host.keys("z");
    const std::vector<Seen> places = runSaver(host);
    const std::string name = test_support::mouseEventName({button, 4, 10});
    EXPECT_EQ(places.size(), 2u) << name << ": it moved once, then the click came";
    EXPECT_EQ(host.readKey(), "z") << name;
    EXPECT_EQ(look(host).row, 0) << name;
  }
}

}  // namespace
}  // namespace screen
