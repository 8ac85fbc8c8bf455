// The help command on a temporary drive with a scripted console: the
// window, the status line, scrolling by line and page with the position
// indicator, the cut of long documents, the missing or empty document,
// short documents that fit the window, odd file contents, and the window
// in the shadowed style.
#include "help/help_viewer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "help_fixture.h"
#include "platform/keys.h"
#include "support/mouse_script.h"
#include "support/key_names.h"

namespace help {
namespace {

using help_test::numberedDocument;
using help_test::View;
using help_test::WatchingHost;

using platform::kDown, platform::kEnd, platform::kHome, platform::kPgDn, platform::kPgUp,
    platform::kUp;
using platform::extendedKey;

// Takes the code as an int so that values above 127, such as 205, can be written in decimal; the
// cast to char gives the same byte as a "\xCD" escape, so the result compares equal to what
// rowText returns.
std::string bytes(int count, int code) {
  return std::string(static_cast<size_t>(count), static_cast<char>(code));
}

// The row offset the indicator takes for top line t of a long document.
int expectedRow(int t, int n) {
  // Maps the top line to one of 15 text rows, rounding by the added 0.5. For t = 16 and n = 120 it
  // is 16 * 15 / 105 + 0.5 = 2.79, cut to 2, so row 5. The n must be greater than 15, or the
  // division has no positive divisor.
  const int offset = static_cast<int>(t * 15.0 / (n - 15) + 0.5);
  // The clamp matters at both ends: t = 1 of 120 lines gives offset 0, which would land on the
  // frame in row 3, and t = 2 of 16 lines gives 30, far below the window.
  return 3 + std::clamp(offset, 1, 15);
}

// The line numbers a View should hold when the window shows count lines in a row from first; a
// blank or unnumbered row is noted as 0 and so breaks the match.
std::vector<int> linesFrom(int first, int count) {
  std::vector<int> lines;
  for (int i = 0; i < count; ++i) lines.push_back(first + i);
  return lines;
}

// Each test puts its document on drive_, queues keys on host_, calls runHelp, and then reads
// either host_.views (the screen at each wait) or the screen as it was left. The keys must be
// queued before runHelp, because the viewer runs to its end, or to the end of the script, within
// that one call.
class HelpViewerTest : public ::testing::Test {
 protected:
  // Queues the keys, each after a short pause, so that the host notes a
  // View after every key; views[0] is the first display.
  void script(const std::vector<std::string>& keys) {
    for (const auto& key : keys) {
      host_.idle(1);
      host_.key(key);
    }
  }
  // True when the command returned, false when it still waited for keys.
  bool runHelp() {
    // The host throws ScriptExhausted when the viewer asks for a key and the script has none left.
    // A test that does not type Escape therefore expects false, and that is its normal end, not a
    // failure.
    try {
      showHelpDocument(host_, help_test::kPlainStyle);
      return true;
    } catch (const platform::ScriptExhausted&) {
      return false;
    }
  }
  std::string row(int r, int from = 1, int to = 80) const { return host_.rowText(r, from, to); }
  int attr(int r, int c) { return host_.video().attrAt(r, c); }

  // The drive must be declared before the host: members are initialised in this order, and the
  // host is given the drive's file services.
  help_test::TempDrive drive_;
  WatchingHost host_{&drive_.files()};
};

TEST_F(HelpViewerTest, WindowFrameDividerStatusLineAndShadow) {
  drive_.putHelp(numberedDocument(120));
  EXPECT_FALSE(runHelp());
  // The 74 cells add up as 1 corner + 2 + 17 for the title + 51 + 3. The last three put the
  // divider in column 75, the indicator column at 76 and the right frame at 77.
  EXPECT_EQ(row(3, 4, 77), "\xC9" + bytes(2, 205) + "] HELP document [" + bytes(51, 205) +
                               "\xCB\xCD\xBB");
  EXPECT_EQ(row(4, 4, 77), "\xBA" "Line 001" + bytes(62, ' ') + "\xBA\x19\xBA");
  EXPECT_EQ(row(18, 4, 77), "\xBA" "Line 015" + bytes(62, ' ') + "\xBA \xBA");
  EXPECT_EQ(row(19, 4, 77), "\xC8" + bytes(70, 205) + "\xCA\xCD\xBC");
  EXPECT_EQ(row(20, 4, 77), bytes(74, ' '));
  EXPECT_EQ(row(23, 10, 73), bytes(11, 178) + "\x18\x19 Keys to SCROLL  Press [ ESC ] to exit" +
                                 bytes(13, 178));
  EXPECT_EQ(attr(23, 10), 0x07);
  // The status text is 40 characters long and starts after 11 fill characters from column 10, so
  // it spans columns 21 to 60. These four checks pin both edges of its colour.
  EXPECT_EQ(attr(23, 21), 0x70);
  EXPECT_EQ(attr(23, 60), 0x70);
  EXPECT_EQ(attr(23, 61), 0x07);
  // ASSERT rather than EXPECT, so that a wrong colour reports the first cell and not all 1258 of
  // them.
  for (int r = 3; r <= 19; ++r)
    for (int c = 4; c <= 77; ++c) ASSERT_EQ(attr(r, c), 0x30) << "row " << r << " col " << c;
  // The plain style: the dark shadow of the backdrop, no black one.
  for (int r = 4; r <= 20; ++r) EXPECT_EQ(attr(r, 3), 0x08) << "row " << r;
  for (int c = 4; c <= 76; ++c) EXPECT_EQ(attr(20, c), 0x08) << "col " << c;
  // The shadow lies one row down and one column left of the window, so the cell left of the top
  // corner and the one under the bottom right corner keep the backdrop's colour.
  EXPECT_EQ(attr(3, 3), 0x07);
  EXPECT_EQ(attr(20, 77), 0x07);
}

TEST_F(HelpViewerTest, KeysOfAHundredTwentyLineDocument) {
  struct Step {
    const char* name;
    std::string key;
    // What must be seen after the key: the document line in the first text row, the screen row of
    // the indicator, and its character.
    int top, row, indicator;
    bool sound;
  };
  // The steps form one chain, each starting from the top line the step before left, so a step
  // cannot be moved or removed alone. With 120 lines the last top is 106. A page is 15 lines, and
  // a PgDn that is cut short still sounds although it moves: from 105 it would reach 120, stops at
  // 106 and gives the error sound. End and Home sound when they move nothing.
  const std::vector<Step> steps = {
      {"Up at the top", extendedKey(kUp), 1, 4, 25, true},
      {"Home at the top", extendedKey(kHome), 1, 4, 25, true},
      {"PgUp at the top", extendedKey(kPgUp), 1, 4, 25, true},
      {"Down", extendedKey(kDown), 2, 4, 18, false},
      {"Up", extendedKey(kUp), 1, 4, 25, false},
      {"End", extendedKey(kEnd), 106, 18, 24, false},
      {"Down at the end", extendedKey(kDown), 106, 18, 24, true},
      {"End at the end", extendedKey(kEnd), 106, 18, 24, true},
      {"PgDn at the end", extendedKey(kPgDn), 106, 18, 24, true},
      {"Up from the end", extendedKey(kUp), 105, 18, 18, false},
      {"PgUp", extendedKey(kPgUp), 90, 16, 18, false},
      {"Home", extendedKey(kHome), 1, 4, 25, false},
      {"PgDn", extendedKey(kPgDn), 16, 5, 18, false},
      {"letter M", "M", 16, 5, 18, true},
      {"letter m", "m", 16, 5, 18, true},
      {"Enter", "\r", 16, 5, 18, true},
      {"Tab", "\t", 16, 5, 18, true},
      {"Space", " ", 16, 5, 18, true},
      {"F1", extendedKey(59), 16, 5, 18, true},
      {"Left", extendedKey(75), 16, 5, 18, true},
      {"Ins", extendedKey(82), 16, 5, 18, true},
      {"PgDn to 31", extendedKey(kPgDn), 31, 7, 18, false},
      {"PgDn to 46", extendedKey(kPgDn), 46, 10, 18, false},
      {"PgDn to 61", extendedKey(kPgDn), 61, 12, 18, false},
      {"Up to 60", extendedKey(kUp), 60, 12, 18, false},
      {"PgDn to 75", extendedKey(kPgDn), 75, 14, 18, false},
      {"PgDn to 90", extendedKey(kPgDn), 90, 16, 18, false},
      {"PgDn to 105", extendedKey(kPgDn), 105, 18, 18, false},
      {"PgDn past the end", extendedKey(kPgDn), 106, 18, 24, true},
      {"PgUp to 91", extendedKey(kPgUp), 91, 16, 18, false},
  };
  drive_.putHelp(numberedDocument(120));
  std::vector<std::string> keys;
  for (const auto& s : steps) keys.push_back(s.key);
  script(keys);
  EXPECT_FALSE(runHelp());
  // One View for the opening display and one after each key. The loop below indexes by this, so a
  // different count has to stop the test here.
  ASSERT_EQ(host_.views.size(), steps.size() + 1);
  EXPECT_EQ(host_.views[0].lines, linesFrom(1, 15));
  EXPECT_EQ(host_.views[0].indicatorRow, 4);
  EXPECT_EQ(host_.views[0].indicatorChar, 25);
  for (size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    const View& v = host_.views[i + 1];
    SCOPED_TRACE(std::string("step ") + std::to_string(i + 1) + ": " + s.name);
    EXPECT_EQ(v.lines, linesFrom(s.top, 15));
    EXPECT_EQ(v.indicatorRow, s.row);
    EXPECT_EQ(v.indicatorChar, s.indicator);
    // The count in a View runs from the start of the run, so the sounds of one step are the
    // difference from the View before it.
    EXPECT_EQ(v.sounds - host_.views[i].sounds, s.sound ? 1u : 0u);
  }
}

// The window is rows 3 to 19: a left click on rows 3 to 11 is PgUp, on 12
// to 19 PgDn; a wheel step scrolls three lines, or what is left of them,
// without a sound at the ends; a right click leaves as Escape does.
TEST_F(HelpViewerTest, ClicksPageTheWheelScrollsThreeLinesARightClickLeaves) {
  using platform::MouseButton::Middle, platform::MouseButton::Right,
      platform::MouseButton::WheelDown, platform::MouseButton::WheelUp;
  using test_support::click, test_support::key, test_support::wheel;
  struct Step {
    platform::UserInput input;
    int top;
    bool sound;
  };
  // Also a chain of top lines. The wheel works wherever the pointer is, even at row 24, column 2,
  // while a click counts only inside the frame: row 20 and column 3 lie just outside and do
  // nothing. Near the end the wheel moves what is left, from 104 to 106, in silence.
  const std::vector<Step> steps = {
      {wheel(WheelDown, 10, 40), 4, false},
      {wheel(WheelDown, 24, 2), 7, false},
      {wheel(WheelUp), 4, false},
      {wheel(WheelUp), 1, false},
      {wheel(WheelUp), 1, false},
      {click(12, 40), 16, false},
      {click(19, 77), 31, false},
      {click(11, 5), 16, false},
      {click(3, 4), 1, false},
      {click(3, 40), 1, true},  // PgUp at the top, as the key
      {click(20, 40), 1, false},
      {click(10, 3), 1, false},
      {click(10, 40, Middle), 1, false},
      {key(extendedKey(kEnd)), 106, false},
      {wheel(WheelDown), 106, false},
      {wheel(WheelUp), 103, false},
      {key(extendedKey(kDown)), 104, false},
      {wheel(WheelDown), 106, false},
  };
  drive_.putHelp(numberedDocument(120));
  for (const Step& step : steps) {
    host_.idle(1);
    test_support::play(host_, {step.input});
  }
  host_.idle(1);
  // Placed far outside the window to show that the right button, unlike the left, needs no
  // position. It is the last input, so runHelp returns true only if this click made the viewer
  // leave.
  host_.mouse(Right, 24, 80);
  EXPECT_TRUE(runHelp()) << "the right click did not leave";
  ASSERT_EQ(host_.views.size(), steps.size() + 1);
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i + 1) + ": " + test_support::inputName(steps[i].input));
    const View& v = host_.views[i + 1];
    EXPECT_EQ(v.lines, linesFrom(steps[i].top, 15));
    EXPECT_EQ(v.sounds - host_.views[i].sounds, steps[i].sound ? 1u : 0u);
  }
}

TEST_F(HelpViewerTest, TheWheelDoesNothingInADocumentThatFits) {
  help_test::TempDrive drive;
  drive.putHelp(numberedDocument(5));
  // Five lines fill rows 4 to 8. The host must stop noting there, or the frame and the rows below
  // it would enter the View as zeros and the comparison would fail.
  WatchingHost host(&drive.files(), 8);
  for (const auto button : {platform::MouseButton::WheelDown, platform::MouseButton::WheelUp}) {
    host.idle(1);
    host.mouse(button, 5, 10);
  }
  // The exception is the expected outcome: after both wheel steps the viewer is still open and
  // waiting for input.
  EXPECT_THROW(showHelpDocument(host, help_test::kPlainStyle), platform::ScriptExhausted);
  for (const View& v : host.views) EXPECT_EQ(v.lines, linesFrom(1, 5));
  EXPECT_TRUE(host.sounds.empty());
}

TEST_F(HelpViewerTest, LineByLineDownAndUpKeepTheTextAndTheIndicatorInStep) {
  drive_.putHelp(numberedDocument(120));
  std::vector<std::string> keys(105, extendedKey(kDown));
  keys.insert(keys.end(), 105, extendedKey(kUp));
  script(keys);
  EXPECT_FALSE(runHelp());
  ASSERT_EQ(host_.views.size(), 211u);
  for (int i = 0; i <= 210; ++i) {
    // Climbs to 106 at i = 105 and comes back down: i = 106 gives 105, and i = 210 gives 1 again.
    const int t = i <= 105 ? 1 + i : 211 - i;
    const View& v = host_.views[static_cast<size_t>(i)];
    SCOPED_TRACE("after " + std::to_string(i) + " keys, top line " + std::to_string(t));
    ASSERT_EQ(v.lines, linesFrom(t, 15));
    EXPECT_EQ(v.indicatorRow, expectedRow(t, 120));
    EXPECT_EQ(v.indicatorChar, t == 1 ? 25 : t == 106 ? 24 : 18);
  }
  EXPECT_EQ(host_.sounds.size(), 0u);
  // The emptied rows kept the window's colours.
  for (int r = 4; r <= 18; ++r) EXPECT_EQ(attr(r, 5), 0x30);
}

TEST_F(HelpViewerTest, PgDnFromNinetyFiveStopsAtTheLastPageWithTheErrorSound) {
  drive_.putHelp(numberedDocument(120));
  // End goes to 106 and eleven Ups lead back to 95. PgDn would then need 110, which is past the
  // last top, so it stops at 106.
  std::vector<std::string> keys{extendedKey(kEnd)};
  keys.insert(keys.end(), 11, extendedKey(kUp));
  keys.push_back(extendedKey(kPgDn));
  script(keys);
  EXPECT_FALSE(runHelp());
  // Twelve keys have been handled at views[12], and views[13] follows the PgDn.
  const View& before = host_.views[12];
  const View& after = host_.views[13];
  EXPECT_EQ(before.lines.front(), 95);
  EXPECT_EQ(after.lines, linesFrom(106, 15));
  EXPECT_EQ(after.sounds - before.sounds, 1u);
  EXPECT_EQ(host_.sounds.back(), (std::vector<platform::Tone>{{500, 55}, {1500, 55}}));
}

// The hidden cursor rests, for a reader that follows it, on the line that
// has just come into view: the bottom text row (18) when the text moved up,
// the top one (4) when it moved down; a key that moves nothing leaves it.
TEST_F(HelpViewerTest, TheCursorRestsOnTheLineThatCameIntoView) {
  struct Step {
    const char* name;
    std::string key;
    int restRow;
  };
  // The letter comes after a PgDn, so the cursor must still be on row 18 afterwards. PgDn to the
  // end moves the text by a single line, from 105 to 106, and counts as moving up all the same.
  const std::vector<Step> steps = {
      {"Down", extendedKey(kDown), 18},
      {"Up", extendedKey(kUp), 4},
      {"PgDn", extendedKey(kPgDn), 18},
      {"a letter", "x", 18},
      {"PgUp", extendedKey(kPgUp), 4},
      {"End", extendedKey(kEnd), 18},
      {"Up from the end", extendedKey(kUp), 4},
      {"PgDn to the end", extendedKey(kPgDn), 18},
      {"Home", extendedKey(kHome), 4},
      {"PgDn", extendedKey(kPgDn), 18},
      {"Home again", extendedKey(kHome), 4},
      {"End from the top", extendedKey(kEnd), 18},
  };
  drive_.putHelp(numberedDocument(120));
  std::vector<std::string> keys;
  for (const auto& s : steps) keys.push_back(s.key);
  script(keys);
  EXPECT_FALSE(runHelp());
  ASSERT_EQ(host_.views.size(), steps.size() + 1);
  EXPECT_EQ(host_.views[0].restRow, 4) << "on opening";
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(std::string("after ") + steps[i].name);
    EXPECT_EQ(host_.views[i + 1].restRow, steps[i].restRow);
    EXPECT_EQ(host_.views[i + 1].restColumn, 5);
  }
}

TEST_F(HelpViewerTest, EscapeLeavesAtOnceAndLeavesTheScreenAsItIs) {
  drive_.putHelp(numberedDocument(120));
  script({extendedKey(kDown), "\x1b"});
  EXPECT_TRUE(runHelp());
  EXPECT_TRUE(host_.scriptDone());
  // Reads the screen now, after the command has returned; host_.views holds only what was shown
  // while the viewer waited.
  EXPECT_EQ(host_.view().lines, linesFrom(2, 15));
  EXPECT_EQ(row(3, 7, 23), "] HELP document [");
}

TEST_F(HelpViewerTest, ALongDocumentIsCutAtTwoHundredLinesWithAsterisks) {
  drive_.putHelp(numberedDocument(250));
  script({extendedKey(kEnd), extendedKey(kDown), extendedKey(kPgDn), "\x1b"});
  EXPECT_TRUE(runHelp());
  EXPECT_EQ(row(4, 5, 12), "Line 186");
  EXPECT_EQ(row(17, 5, 12), "Line 199");
  EXPECT_EQ(row(18, 5, 74), bytes(70, '*'));
  EXPECT_EQ(host_.views[1].indicatorChar, 24);
  // Down and PgDn at the end each add one sound, which also shows that nothing beyond the cut can
  // be reached.
  EXPECT_EQ(host_.views[3].sounds - host_.views[1].sounds, 2u);
}

// The boundary case to the cut: at exactly 200 lines the last row must show its own text and no
// asterisks.
TEST_F(HelpViewerTest, ExactlyTwoHundredLinesAreShownUncut) {
  drive_.putHelp(numberedDocument(200));
  script({extendedKey(kEnd)});
  EXPECT_FALSE(runHelp());
  EXPECT_EQ(row(18, 5, 74), "Line 200" + bytes(62, ' '));
}

TEST_F(HelpViewerTest, MissingDocumentShowsTheNoticeUntilAnyKey) {
  // No document was put on the drive. A key the viewer would only answer with a sound closes the
  // notice, so runHelp returns true.
  host_.key("x");
  EXPECT_TRUE(runHelp());
  EXPECT_EQ(row(10, 19, 62), "\xC9" + bytes(42, 205) + "\xBB");
  // The box is 44 cells wide from column 19: frame, 8 blanks, 26 characters of text, 8 blanks,
  // frame. The text thus starts at column 28, which the tests below rely on.
  EXPECT_EQ(row(11, 19, 62), "\xBA" + bytes(8, ' ') + "QUILL.HLP is not available" +
                                 bytes(8, ' ') + "\xBA");
  EXPECT_EQ(row(12, 23, 59), "Check QUILL directory for above file.");
  EXPECT_EQ(row(13, 22, 60), "Copy above file from installation disk.");
  EXPECT_EQ(row(14, 19, 62), "\xC8" + bytes(42, 205) + "\xBC");
  EXPECT_EQ(attr(11, 28), 0x47);
  EXPECT_EQ(attr(12, 20), 0x47);
  for (int r = 11; r <= 15; ++r) EXPECT_EQ(attr(r, 18), 0x08) << "row " << r;
  for (int c = 19; c <= 61; ++c) EXPECT_EQ(attr(15, c), 0x08) << "col " << c;
  EXPECT_EQ(attr(15, 62), 0x07);
  EXPECT_EQ(row(3, 4, 77), bytes(74, ' '));  // no help window
  EXPECT_TRUE(host_.sounds.empty());
}

TEST_F(HelpViewerTest, AClickIsTheAnyKeyOfTheMissingNotice) {
  // The top left cell of the screen is outside the notice, so the position of the click plays no
  // part.
  host_.mouse(platform::MouseButton::Left, 1, 1);
  EXPECT_TRUE(runHelp());
  EXPECT_EQ(row(11, 28, 53), "QUILL.HLP is not available");
}

TEST_F(HelpViewerTest, EmptyDocumentCountsAsMissing) {
  // 0x1A is the DOS end-of-file character; a file holding nothing else counts as having no text.
  for (const std::string& content : {std::string(), std::string("\x1a")}) {
    help_test::TempDrive drive;
    drive.putHelp(content);
    WatchingHost host(&drive.files());
    // Down would keep an open help window waiting and the call would end in ScriptExhausted,
    // failing the test. Returning after this one key shows that the notice was up instead.
    host.key(extendedKey(kDown));
    showHelpDocument(host, help_test::kPlainStyle);
    EXPECT_EQ(host.rowText(11, 28, 53), "QUILL.HLP is not available")
        << "content of " << content.size() << " bytes";
  }
}

// Documents that fit the window: it shrinks to them, the top line stays
// 1, every moving key sounds the error tones, and the indicator is the
// "no scrolling" mark on the first row.
TEST_F(HelpViewerTest, DocumentsThatFitTheWindowDoNotScroll) {
  // 15 is the largest document that still fits; 16 lines are the smallest that scroll and have a
  // test of their own.
  for (int n : {1, 2, 5, 14, 15}) {
    SCOPED_TRACE("document of " + std::to_string(n) + " lines");
    help_test::TempDrive drive;
    drive.putHelp(numberedDocument(n));
    WatchingHost host(&drive.files(), 3 + n);
    const std::vector<int> moves{kDown, kUp, kHome, kEnd, kPgUp, kPgDn, kDown};
    for (int scan : moves) {
      host.idle(1);
      host.extended(scan);
    }
    EXPECT_THROW(showHelpDocument(host, help_test::kPlainStyle), platform::ScriptExhausted);
    // The frame's top is row 3 and the text takes n rows, so 5 lines put the bottom frame on row 9
    // and the shadow on row 10.
    const int bottom = 3 + n + 1;
    EXPECT_EQ(host.rowText(bottom, 4, 77), "\xC8" + bytes(70, 205) + "\xCA\xCD\xBC");
    ASSERT_EQ(host.views.size(), moves.size() + 1);
    for (size_t i = 0; i < host.views.size(); ++i) {
      EXPECT_EQ(host.views[i].lines, linesFrom(1, n)) << "after " << i << " keys";
      EXPECT_EQ(host.views[i].indicatorRow, 4);
      EXPECT_EQ(host.views[i].indicatorChar, 8);
      // Every key here fails to move and sounds once, so the running count equals the number of
      // keys handled.
      EXPECT_EQ(host.views[i].sounds, i);
      EXPECT_EQ(host.views[i].restRow, 4) << "nothing comes into view";
    }
    // The shadow follows the shorter window.
    const platform::VideoMemory& video = host.video();
    EXPECT_EQ(video.attrAt(bottom + 1, 3), 0x08);
    EXPECT_EQ(video.attrAt(bottom + 1, 76), 0x08);
    EXPECT_EQ(video.attrAt(bottom + 2, 3), 0x07);
  }
}

TEST_F(HelpViewerTest, SixteenLinesScrollByOne) {
  drive_.putHelp(numberedDocument(16));
  script({extendedKey(kDown), extendedKey(kDown), extendedKey(kPgUp), extendedKey(kEnd),
          extendedKey(kHome)});
  EXPECT_FALSE(runHelp());
  // With 16 lines only tops 1 and 2 exist. The second Down stays at 2, and PgUp moves back the one
  // line there is.
  const std::vector<int> tops{1, 2, 2, 1, 2, 1};
  for (size_t i = 0; i < tops.size(); ++i)
    EXPECT_EQ(host_.views[i].lines, linesFrom(tops[i], 15)) << "after " << i << " keys";
  // One Down already reaches the end, so the indicator goes to 24 without passing through the
  // middle character 18.
  EXPECT_EQ(host_.views[1].indicatorChar, 24);
  EXPECT_EQ(host_.views[2].sounds, 1u);
  // The PgUp moved the text but by less than a page, so it sounds just as a shortened PgDn does.
  EXPECT_EQ(host_.views[3].sounds, 2u);
}

TEST_F(HelpViewerTest, TabsAreExpandedToTheNextMultipleOfEight) {
  drive_.putHelp("Keys:\tUp\tDown\r\n\tindented\r\n1234567\tx\r\n12345678\ty\r\n");
  EXPECT_FALSE(runHelp());
  // Stops are counted from the start of the line, not from the screen's column 5: "Keys:" is 5
  // long and is filled to 8, "Up" ends at 10 and is filled to 16.
  EXPECT_EQ(row(4, 5, 30), "Keys:   Up      Down      ");
  EXPECT_EQ(row(5, 5, 20), "        indented");
  // Seven characters need one blank to the next stop; with eight the text is already on a stop,
  // and the tab is worth a full eight blanks.
  EXPECT_EQ(row(6, 5, 14), "1234567 x ");
  EXPECT_EQ(row(7, 5, 22), "12345678        y ");
}

TEST_F(HelpViewerTest, OddContentIsShownAsFarAsItFits) {
  // The length is given because the text holds a NUL, at which a plain literal would end. It also
  // holds 0x1A in mid-line, which must not end the document when more follows.
  const std::string controls("\x01\x07\x08\x0c\x1b\x7f\xff\x1a\x00 mid", 13);
  drive_.putHelp(std::string(5000, 'x') + "\r\n" + controls +
                 "\r\nabc\rdef\nlast line without an end");
  EXPECT_FALSE(runHelp());
  // Of the 5000 characters the 70 that fit are shown, and the rest neither wraps to the next row
  // nor runs over the divider.
  EXPECT_EQ(row(4, 4, 77), "\xBA" + bytes(70, 'x') + "\xBA\x08\xBA");
  EXPECT_EQ(row(5, 5, 20), controls + "   ");
  // A lone CR is kept as a character of the line, while a lone LF ends the line.
  EXPECT_EQ(row(6, 5, 12), "abc\rdef ");
  EXPECT_EQ(row(7, 5, 29), "last line without an end ");
  // Four lines in all, the last one counted although no line end follows it, so the frame closes
  // on row 8.
  EXPECT_EQ(row(8, 4, 77), "\xC8" + bytes(70, 205) + "\xCA\xCD\xBC");
}

TEST_F(HelpViewerTest, AMegabyteWithoutLineEndsIsOneLine) {
  drive_.putHelp(std::string(1 << 20, 'q'));
  script({extendedKey(kDown), "\x1b"});
  EXPECT_TRUE(runHelp());
  EXPECT_EQ(row(4, 5, 74), bytes(70, 'q'));
  // The bottom frame right below the first text row proves that the whole file was taken as one
  // line.
  EXPECT_EQ(row(5, 4, 5), "\xC8\xCD");
}

// Random bytes, rich in line ends and tabs, under random keys: the viewer
// never fails, keeps one indicator and its frame, and Escape still leaves.
TEST_F(HelpViewerTest, RandomContentAndKeysNeverBreakTheViewer) {
  // The fixed seed gives the same documents and keys on every run, so the round named in a failure
  // can be repeated.
  std::mt19937 random(2024);
  const char favoured[] = {'\r', '\n', '\t', '\x1a', ' ', 'a'};
  const int scans[] = {kHome, kUp, kPgUp, kEnd, kDown, kPgDn, 59};
  for (int round = 0; round < 40; ++round) {
    std::string content(random() % 9000, '\0');
    for (char& c : content)
      c = random() % 3 == 0 ? favoured[random() % 6] : static_cast<char>(random() % 256);
    help_test::TempDrive drive;
    drive.putHelp(content);
    WatchingHost host(&drive.files());
    for (int k = 0; k < 50; ++k) {
      host.idle(1);
      // About one key in eight is a letter, which the viewer does not use, and scan code 59 (F1)
      // among the others is not a scrolling key either.
      random() % 8 == 0 ? host.keys("z") : host.extended(scans[random() % 7]);
    }
    host.key("\x1b");
    SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(content.size()) +
                 " bytes");
    // These contents bring up the missing notice, which has no indicator, so the check on
    // indicatorRow would fail for them.
    if (content.empty() || content == "\x1a") continue;
    // The Escape queued last has to make the call return; a viewer that missed it would run out of
    // script and throw.
    ASSERT_NO_THROW(showHelpDocument(host, help_test::kPlainStyle));
    // Zero would mean no indicator, and -1 a second one left behind on another row.
    for (const View& v : host.views) ASSERT_GT(v.indicatorRow, 0);
    EXPECT_EQ(host.video().charAt(3, 4), 0xC9);
  }
}

// The shadowed style the secured edition chooses: the frame style with the
// black shadow built in, drawn over the dark shadow, and its own error
// sound.
TEST(HelpViewer, ShadowedStyleHasTheBlackShadowAndItsOwnErrorSound) {
  help_test::TempDrive drive;
  drive.putHelp(help_test::numberedDocument(120));
  help_test::WatchingHost host(&drive.files());
  host.extended(72);  // Up at the top
  host.key("\x1b");
  showHelpDocument(host, help_test::kShadowedStyle);
  const platform::VideoMemory& video = host.video();
  for (int row = 4; row <= 19; ++row) EXPECT_EQ(video.attrAt(row, 3), 0x00) << "row " << row;
  for (int column = 3; column <= 75; ++column)
    EXPECT_EQ(video.attrAt(20, column), 0x00) << "column " << column;
  // The one cell where the dark shadow still shows: it reaches to column 76, one further than the
  // black one drawn over it.
  EXPECT_EQ(video.attrAt(20, 76), 0x08);
  EXPECT_EQ(video.attrAt(3, 3), 0x07);
  EXPECT_EQ(video.charAt(3, 4), 0xC9);
  EXPECT_EQ(host.rowText(4, 5, 12), "Line 001");
  ASSERT_EQ(host.sounds.size(), 1u);
  EXPECT_EQ(host.sounds[0],
            (std::vector<platform::Tone>{{1000, 55}, {1500, 55}, {600, 55}}));
}

TEST(ViewTextLines, TheDividerMatchesTheFrameStyle) {
  using screen::Frame;
  // The character codes expected in the divider's column: where it meets the top frame, between
  // the text rows, and where it meets the bottom frame. A shadowed style shares its codes with the
  // same style without shadow.
  struct Case {
    Frame frame;
    int top, line, bottom;
  } cases[] = {{Frame::Double, 203, 186, 202},
               {Frame::DoubleAcrossSingleDown, 209, 179, 207},
               {Frame::SingleAcrossDoubleDown, 210, 186, 208},
               {Frame::Single, 194, 179, 193},
               {Frame::DoubleShadowed, 203, 186, 202},
               {Frame::DoubleAcrossSingleDownShadowed, 209, 179, 207},
               {Frame::SingleAcrossDoubleDownShadowed, 210, 186, 208},
               {Frame::SingleShadowed, 194, 179, 193}};
  for (const Case& c : cases) {
    platform::ScriptedHost host;
    // Queued before the call, as viewTextLines returns only once it has been left.
    host.key("\x1b");
    TextWindow window;
    window.frame = c.frame;
    // Three lines make a window from row 3 to row 7, so the checks hit the top frame, the middle
    // text row and the bottom frame.
    viewTextLines(host, window, 3, TextLines{"a", "b", "c"}, "");
    const auto& video = host.video();
    const int style = static_cast<int>(c.frame);
    EXPECT_EQ(video.charAt(3, 75), c.top) << "frame style " << style;
    EXPECT_EQ(video.charAt(5, 75), c.line) << "frame style " << style;
    EXPECT_EQ(video.charAt(7, 75), c.bottom) << "frame style " << style;
  }
}

TEST(ViewTextLines, NoLinesOrNoRowsDrawNothing) {
  for (int n : {0, -3}) {
    platform::ScriptedHost host;
    // No key is queued: with nothing to show the call has to return without waiting for one, and a
    // negative count is treated like zero.
    viewTextLines(host, TextWindow{}, n, TextLines{"a"}, "T");
    EXPECT_EQ(host.rowText(3, 4, 10), "       ") << n;
  }
  platform::ScriptedHost host;
  TextWindow window;
  // Here there is a line to show but no row to show it in, which must end the same way.
  window.visibleRows = 0;
  viewTextLines(host, window, 1, TextLines{"a"}, "T");
  EXPECT_EQ(host.rowText(3, 4, 10), "       ");
}

struct PageClickCase {
  const char* what;
  int linesUp, linesDown;  // the lines there are to scroll each way
  platform::MouseEvent event;
  const char* keys;  // their names
};

// What a click or a wheel step is to a text window on rows 3 to 19 (17
// rows), columns 4 to 77.
TEST(PageKeysForMouse, AClickPagesByItsHalfAndTheWheelScrollsLines) {
  using B = platform::MouseButton;
  // The 17 rows do not halve evenly: the middle row, 11, belongs to the top half, which has 9 rows
  // against 8.
  const screen::Rect window{3, 4, 19, 77};
  // The wheel gives three keys or as many as there are lines left that way, so 2 lines down give
  // two Downs and 0 lines up give nothing. The right click gives Esc even outside the window and
  // with nothing to scroll.
  const std::vector<PageClickCase> cases = {
      {"top row", 5, 5, {B::Left, 3, 4}, "PgUp"},
      {"last row of the top half", 5, 5, {B::Left, 11, 40}, "PgUp"},
      {"first row of the bottom half", 5, 5, {B::Left, 12, 40}, "PgDn"},
      {"bottom row", 5, 5, {B::Left, 19, 77}, "PgDn"},
      {"outside", 5, 5, {B::Left, 20, 40}, ""},
      {"wheel up", 5, 5, {B::WheelUp, 10, 10}, "Up Up Up"},
      {"wheel down near the end", 5, 2, {B::WheelDown, 10, 10}, "Down Down"},
      {"wheel up at the top", 0, 90, {B::WheelUp, 10, 10}, ""},
      {"right click", 0, 0, {B::Right, 1, 1}, "Esc"},
  };
  for (const PageClickCase& c : cases)
    EXPECT_EQ(test_support::keyNames(pageKeysForMouse(window, c.linesUp, c.linesDown, c.event)),
              c.keys)
        << c.what << ": " << test_support::mouseEventName(c.event);
}

}  // namespace
}  // namespace help
