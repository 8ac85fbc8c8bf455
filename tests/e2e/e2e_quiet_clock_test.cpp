// End to end on a pseudo-terminal: QUILL_CLOCK keeps the idle menu quiet
// for a screen reader, which reads the clock's row each time it changes.
// With "minutes" the menu writes nothing while the minute stands and one
// short write when it turns; with "off" nothing at all, the date aside,
// which changes at midnight. The clock is moved with the clock shift, never
// waited for; any other value is the default, said on standard error once
// the terminal is given back.
#include <gtest/gtest.h>
#include <time.h>

#include <string>

#include "e2e/clock_shift.h"
#include "e2e/pty_fixture.h"
#include "support/owner_area.h"

namespace e2e {
namespace {

// Long enough for the list's readings of the clock (one a second) to come
// at least twice.
constexpr Milliseconds kQuietSpell{2500};

class QuietClock : public OnPty {
 protected:
  void startWith(const std::string& face, const std::string& program = "quill") {
    PtyOptions options = optionsFor("quill");
    options.argv = {program == "quill" ? options.argv[0] : program};
    options.env.push_back("QUILL_CLOCK=" + face);
    for (const std::string& setting : clock_.settings()) options.env.push_back(setting);
    start(options);
  }
  // Moves the menu's wall clock to that time of day, days on from today.
  void setClockTo(int hour, int minute, int second, int days = 0) {
    const time_t now = ::time(nullptr);
    tm parts{};
    localtime_r(&now, &parts);
    parts.tm_mday += days;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    parts.tm_isdst = -1;
    clock_.set(static_cast<long>(::mktime(&parts) - now));
  }
  // The clock's row from the given column, as many cells as asked.
  std::string clockCells(int column, int count) const {
    const ScreenModel now = screen();
    std::string text;
    for (int c = column; c < column + count; ++c) text += now.glyph(23, c);
    return text;
  }
  ::testing::AssertionResult clockShows(int column, const std::string& text) {
    int count = 0;  // cells: UTF-8 lead bytes
    for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    if (pollUntil([&] { return clockCells(column, count) == text; }))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "row 23 shows \"" << clockCells(column, count)
                                         << "\" at column " << column << ", not \"" << text << "\"";
  }
  // True when the program writes nothing from now on for the spell.
  bool staysQuiet() {
    pty_->mark();
    return !pollUntil([&] { return !pty_->sinceMark().empty(); }, kQuietSpell);
  }
  // The date as the menu shows it, that many days on from today.
  static std::string dateIn(int days) {
    const time_t now = ::time(nullptr);
    tm parts{};
    localtime_r(&now, &parts);
    parts.tm_mday += days;
    parts.tm_hour = 12;
    parts.tm_isdst = -1;
    const time_t then = ::mktime(&parts);
    localtime_r(&then, &parts);
    char text[16];
    std::strftime(text, sizeof text, "%m-%d-%Y", &parts);
    return text;
  }

  ClockShift clock_;
};

TEST_F(QuietClock, MinutesWritesNothingWhileTheMinuteStandsAndOnceWhenItTurns) {
  setClockTo(10, 20, 5);
  startWith("minutes");
  ASSERT_TRUE(clockShows(10, " 10:20 ▓▓▓"));
  EXPECT_TRUE(staysQuiet()) << pty_->sinceMark();

  pty_->mark();
  setClockTo(10, 21, 5);
  ASSERT_TRUE(clockShows(11, "10:21"));
  // The turn costs one short write: to the changed digit, its colours, the
  // digit and the cursor back.
  EXPECT_LT(pty_->sinceMark().size(), 40u) << pty_->sinceMark();
  EXPECT_TRUE(staysQuiet()) << pty_->sinceMark();
  quit();
}

// Each tick after the first (which sets the clock's colours) goes as the
// cursor saved where it rests, the digits and the cursor restored: at most
// 14 bytes, the cursor back on its cell, the digits in the clock's colours.
TEST_F(QuietClock, EachTickAfterTheFirstIsOneShortWriteBackToTheRestingCell) {
  setClockTo(10, 20, 5);
  startWith("seconds");
  ASSERT_TRUE(clockShows(10, " 10:20:"));
  for (int tick = 0; tick < 3; ++tick) {
    SCOPED_TRACE(testing::Message() << "tick " << tick);
    const std::string before = clockCells(11, 8);
    const ScreenModel was = screen();
    pty_->mark();
    ASSERT_TRUE(pollUntil([&] { return clockCells(11, 8) != before; }));
    const ScreenModel now = screen();
    EXPECT_EQ(now.cursorRow(), was.cursorRow());
    EXPECT_EQ(now.cursorColumn(), was.cursorColumn());
    EXPECT_EQ(now.look(23, 18), now.look(23, 16)) << "the digit in the colon's colours";
    if (tick > 0) {
      EXPECT_LE(pty_->sinceMark().size(), 14u) << pty_->sinceMark();
    }
  }
  quit();
}

// With minutes the first turn sets the colours; the next is as short as
// a tick.
TEST_F(QuietClock, EachMinuteAfterTheFirstIsOneShortWrite) {
  setClockTo(10, 20, 5);
  startWith("minutes");
  ASSERT_TRUE(clockShows(10, " 10:20 ▓▓▓"));
  pty_->mark();
  setClockTo(10, 21, 5);
  ASSERT_TRUE(clockShows(11, "10:21"));
  EXPECT_LE(pty_->sinceMark().size(), 25u) << pty_->sinceMark();
  pty_->mark();
  setClockTo(10, 22, 5);
  ASSERT_TRUE(clockShows(11, "10:22"));
  EXPECT_LE(pty_->sinceMark().size(), 13u) << pty_->sinceMark();
  EXPECT_EQ(screen().look(23, 15), screen().look(23, 13)) << "the digit in the colon's colours";
  quit();
}

TEST_F(QuietClock, OffWritesNothingButTheDateAtMidnight) {
  setClockTo(10, 20, 5);
  startWith("off");
  ASSERT_TRUE(clockShows(10, "▓▓▓▓▓▓▓▓▓▓"));
  ASSERT_TRUE(clockShows(62, dateIn(0)));
  setClockTo(11, 20, 5);  // an hour on: the same minute, nothing to show
  EXPECT_TRUE(staysQuiet()) << pty_->sinceMark();

  pty_->mark();
  setClockTo(0, 0, 5, 1);  // past midnight: only the date changes
  ASSERT_TRUE(clockShows(62, dateIn(1)));
  EXPECT_TRUE(clockShows(10, "▓▓▓▓▓▓▓▓▓▓"));
  EXPECT_LT(pty_->sinceMark().size(), 60u) << pty_->sinceMark();
  EXPECT_TRUE(staysQuiet()) << pty_->sinceMark();
  quit();
}

// The secured edition takes the setting as the basic one does.
TEST_F(QuietClock, TheSecuredEditionTakesItToo) {
  const std::string copy = (drive_ / "quillpw").string();
  test_support::copyWithOwnerPassword(fs::path(QUILL_BUILD_DIR) / "quillpw", copy, "owner");
  setClockTo(10, 20, 5);
  startWith("minutes", copy);
  ASSERT_TRUE(clockShows(10, " 10:20 ▓▓▓"));
  EXPECT_TRUE(staysQuiet()) << pty_->sinceMark();
}

// A value the menu does not know shows the seconds, and says so on
// standard error after the terminal is given back.
TEST_F(QuietClock, AnUnknownValueShowsSecondsAndSaysSoAfterTheRun) {
  setClockTo(10, 20, 5);
  startWith("quiet");
  ASSERT_TRUE(clockShows(10, " 10:20:"));
  quit();
  const std::string output = pty_->output();
  const size_t restored = output.rfind(kLeaveFullScreen);
  ASSERT_NE(restored, std::string::npos);
  const std::string notice = "quill: QUILL_CLOCK is not seconds, minutes or off";
  EXPECT_NE(output.find(notice, restored), std::string::npos) << output.substr(restored);
  EXPECT_EQ(output.find(notice), output.find(notice, restored)) << "said once, at the end";
}

}  // namespace
}  // namespace e2e
