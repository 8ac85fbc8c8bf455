// The screen saver: a blank screen with "Press any key to continue!" that
// jumps to a random place every few seconds, until any key is pressed.
#include "screen/screen_saver.h"

#include <string>
#include <string_view>

#include "platform/keys.h"
#include "screen/palette.h"
#include "screen/windows.h"

namespace screen {
namespace {

constexpr long kMsPerDay = 86'400'000L;

long msOfDay(const platform::LocalTime& t) {
  return platform::secondsSinceMidnight(t) * 1000L + t.millisecond;
}

// Milliseconds since start, across midnight as well.
int elapsedMs(platform::Host& host, long start) {
  return static_cast<int>((msOfDay(host.localTime()) - start + kMsPerDay) % kMsPerDay);
}

// Waits in place for up to kSaverMoveMs; true when a key came (consumed).
// A count of keyboard polls would make the span depend on the machine's
// speed; it is a fixed span of time on purpose, and the wait sleeps
// instead of polling. A click or a wheel step wakes it as a key does.
bool keyWithinMoveSpan(platform::Host& host) {
  const long start = msOfDay(host.localTime());
  for (;;) {
    if (!host.readInput().none()) return true;
    const int elapsed = elapsedMs(host, start);
    if (elapsed >= kSaverMoveMs) return false;
    host.waitForKey(kSaverMoveMs - elapsed);
  }
}

}  // namespace

void screenSaver(platform::Host& host) {
  platform::Console& console = host.console();
  setColours(console, kPlainText);
  int row = 4, column = 7;
  for (;;) {
    console.clearScreen();
    console.moveCursor(row, column);
    console.printLine(kSaverMessage);
    console.restCursorAt(row, column);
    const int length = static_cast<int>(std::string_view(kSaverMessage).size());
    attendWithin(console, {row, column, row, column + length - 1});
    // The next place, drawn now, shown after the wait.
    row = 1 + static_cast<int>(host.random() * 20);
    column = 1 + static_cast<int>(host.random() * 54);
    if (keyWithinMoveSpan(host)) break;
  }
  setColours(console, kPlainText);
  console.clearScreen();
}

}  // namespace screen
