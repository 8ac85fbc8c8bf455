// The text screen primitives: centring and colours of printAt, the fast
// write's addressing and wrap, the keyboard flush, the display kind, the
// file test and the error sound.
#include "screen/text_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scripted/scripted_host.h"
#include "support/screen_watch.h"

namespace screen {
namespace {

// The attribute is 16 times the background plus the foreground: Blue 1 and LightGrey 7 give 0x17.
// Only the background is cut to three bits, so White, 15, becomes 7 in 0x70. The foreground is
// added whole: blinking LightCyan is 11 + 16 = 27, and its 16 carries into the background's digit,
// 0x30 + 27 = 0x4B.
TEST(TextAttribute, PacksBackgroundAndLeavesForegroundUnmasked) {
  struct Case {
    Colours colours;
    int attr;
  } cases[] = {{{Colour::LightGrey, Colour::Blue}, 0x17},
               {{Colour::White, Colour::Red}, 0x4F},
               {{Colour::Black, Colour::White}, 0x70},
               {{blinking(Colour::LightCyan), Colour::Cyan}, 0x30 + 27}};
  for (const auto& c : cases) {
    EXPECT_EQ(textAttribute(c.colours), c.attr)
        << colourNumber(c.colours.foreground) << " on " << colourNumber(c.colours.background);
  }
}

// Column 0 centres on column 40 and a negative column on its absolute value; the start is that
// centre less half the length, rounded down. Ten and eleven characters both start at 40 - 5 = 35,
// and 26 characters on -30 start at 30 - 13 = 17. A positive column is the start itself.
TEST(PrintAt, CentresOnTheScreenOrOnANegativeColumn) {
  struct Case {
    int column;
    std::string text;
    int start;
  } cases[] = {
      {0, std::string(10, 'a'), 35},  {0, std::string(11, 'a'), 35},
      {-30, std::string(26, 'b'), 17}, {12, "abc", 12},
      {-40, "xy", 39},                 {0, "", 40},
  };
  for (const auto& c : cases) {
    platform::Console console;
    printAt(console, 5, c.column, {Colour::LightGrey, Colour::Blue}, c.text);
    // The first column after the text, where the cursor must end up. For the empty text it equals
    // the start, 40: the loop checks nothing, but the cursor still has to move there.
    const int end = c.start + static_cast<int>(c.text.size());
    SCOPED_TRACE("column " + std::to_string(c.column) + ", " + std::to_string(c.text.size()) +
                 " characters");
    EXPECT_EQ(console.attrAt(5, c.start - 1), 0x07) << "nothing before the start";
    for (int col = c.start; col < end; ++col) {
      EXPECT_EQ(console.charAt(5, col), c.text[static_cast<size_t>(col - c.start)]) << "column " << col;
      EXPECT_EQ(console.attrAt(5, col), 0x17) << "column " << col;
    }
    EXPECT_EQ(console.attrAt(5, end), 0x07) << "nothing after the end";
    EXPECT_EQ(console.cursor().row, 5);
    EXPECT_EQ(console.cursor().column, end);
  }
}

// The "!" is printed without colours or position of its own, so it shows what printAt left behind:
// column 12, after "Hi" in 10 and 11, and 0x1E, yellow on blue.
TEST(PrintAt, LeavesItsColoursSetAndTheCursorVisibilityAlone) {
  platform::Console console;
  console.showCursor(false);
  printAt(console, 5, 10, {Colour::Yellow, Colour::Blue}, "Hi");
  console.print("!");
  EXPECT_EQ(console.charAt(5, 12), '!');
  EXPECT_EQ(console.attrAt(5, 12), 0x1E);
  EXPECT_FALSE(console.cursor().visible);
}

// The page is written as one run of cells, so the cell after row 1, column 80 is row 2, column 1.
// The colours and cursor set beforehand differ from what the write uses, so that any change to
// them would show.
TEST(FastWrite, RunsPastTheRightEdgeOntoTheNextRow) {
  platform::Console console;
  console.setColours(2, 5);
  console.moveCursor(10, 10);
  fastWrite(console.video, "ABC", 1, 79, 112);
  EXPECT_EQ(console.charAt(1, 79), 'A');
  EXPECT_EQ(console.charAt(1, 80), 'B');
  EXPECT_EQ(console.charAt(2, 1), 'C');
  // Only the first element names its type; the braces after it take that type.
  for (auto [row, col] : {std::pair{1, 79}, {1, 80}, {2, 1}})
    EXPECT_EQ(console.attrAt(row, col), 0x70) << row << "," << col;
  EXPECT_EQ(console.charAt(2, 2), ' ');
  // Cursor and colours are not touched.
  EXPECT_EQ(console.cursor().row, 10);
  EXPECT_EQ(console.cursor().column, 10);
  EXPECT_EQ(console.foreground(), 2);
  EXPECT_EQ(console.background(), 5);
}

// A cell is two bytes, character then attribute, so row 2 starts at byte 80 * 2 = 160. The check
// of row 1, column 41 catches a row counted as 80 bytes, which would land there. Of 0x1234 only
// 0x34 fits the attribute byte.
TEST(FastWrite, AddressesEightyCellsARowAndStoresTheAttributeLowByte) {
  platform::VideoMemory video;
  fastWrite(video, "X", 2, 1, 0x1234);
  EXPECT_EQ(video.peek(160), 'X');  // byte offset 160
  EXPECT_EQ(video.peek(161), 0x34);
  EXPECT_EQ(video.charAt(2, 1), 'X');
  EXPECT_EQ(video.charAt(1, 41), ' ');
}

// The whole page is compared, attributes too, since an attribute written over a blank would not
// show as text.
TEST(FastWrite, EmptyTextWritesNothing) {
  platform::VideoMemory video;
  const platform::VideoMemory before = video;
  fastWrite(video, "", 3, 3, 0x70);
  EXPECT_TRUE(test_support::sameScreen(video, before));
}

// The display kind must not change where the text goes; the two cells written are the last of the
// page.
TEST(FastWrite, MonochromeWritesTheSamePage) {
  platform::VideoMemory video;
  video.monochrome = true;
  fastWrite(video, "Hi", 25, 79, 112);
  EXPECT_EQ(video.charAt(25, 79), 'H');
  EXPECT_EQ(video.charAt(25, 80), 'i');
  EXPECT_EQ(video.attrAt(25, 80), 0x70);
}

// The first three keys are waiting at the time of the flush, while c comes 100 ms later. The clock
// standing still shows that the flush did not wait for it; the empty read shows that nothing else
// was left.
TEST(FlushKeyboard, DiscardsOnlyWhatIsWaitingAndDoesNotWait) {
  platform::ScriptedHost host;
  host.keys("ab");
  host.extended(72);
  host.idle(100);
  host.keys("c");
  const int64_t before = host.nowMs();
  flushKeyboard(host);
  EXPECT_EQ(host.nowMs(), before);
  EXPECT_EQ(host.readKey(), "");
  host.waitForKey(1000);
  EXPECT_EQ(host.readKey(), "c");
}

// After an Esc is read, the next flush keeps what came with it: the keys of
// its own read (a terminal that sent the Esc and the next key at once) and
// those that came within the Esc delay after it. A key that came later,
// while the program was busy, goes as ever.
TEST(FlushKeyboard, KeepsWhatCameWithTheEscReadLast) {
  // The limit is inclusive: with a delay of 25 a gap of 25 ms keeps the keys and 26 drops them.
  // With a delay of 0 only keys that came together with the Esc are kept.
  struct Case {
    const char* name;
    std::string first;  // the key the program reads before the flush
    int gapMs;          // the user's pause before "ab"; -1: typed with the first key
    int escDelayMs;
    bool kept;
  } cases[] = {
      {"after another key", "x", -1, 25, false},
      {"with the Esc", "\x1b", -1, 25, true},
      {"within the delay", "\x1b", 20, 25, true},
      {"at the delay", "\x1b", 25, 25, true},
      {"past the delay", "\x1b", 26, 25, false},
      {"long after", "\x1b", 500, 25, false},
      {"with the Esc, no delay", "\x1b", -1, 0, true},
      {"1 ms after, no delay", "\x1b", 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ScriptedHost host;
    host.setEscDelay(c.escDelayMs);
    host.keys(c.first);
    // A gap of -1 adds no pause at all, which puts "ab" in the same burst as the first key.
    if (c.gapMs >= 0) host.idle(c.gapMs);
    host.keys("ab");
    EXPECT_EQ(host.readKey(), c.first);
    host.pause(1000);  // busy: what follows arrives meanwhile
    flushKeyboard(host);
    // Kept keys are read in their order, so the next one is a; otherwise nothing is waiting.
    EXPECT_EQ(host.readKey(), c.kept ? "a" : "");
  }
}

// Only the flush right after the Esc keeps its companions, and the pause
// that drops what is typed during it keeps none.
TEST(FlushKeyboard, KeepsAnEscsCompanionsOnceAndNotAfterAPause) {
  platform::ScriptedHost host;
  // The literal is split because a and b are hexadecimal digits and would be read as part of the
  // \x escape.
  host.keys("\x1b" "ab");
  ASSERT_EQ(host.readKey(), "\x1b");
  flushKeyboard(host);
  flushKeyboard(host);
  EXPECT_EQ(host.readKey(), "");

  // The same keys again, but now dropKeysFor comes straight after the Esc, where a plain flush
  // would have kept them.
  host.keys("\x1b" "ab");
  ASSERT_EQ(host.readKey(), "\x1b");
  dropKeysFor(host, 1000);
  EXPECT_EQ(host.readKey(), "");
}

TEST(IsColourDisplay, IsZeroForAMonochromeDisplayOnly) {
  struct Case {
    bool monochrome;
    int colour;
  } cases[] = {{true, 0}, {false, 1}};
  for (const auto& c : cases) {
    platform::VideoMemory video;
    video.monochrome = c.monochrome;
    EXPECT_EQ(isColourDisplay(video), c.colour) << "monochrome " << c.monochrome;
  }
  EXPECT_EQ(isColourDisplay(platform::VideoMemory{}), 1) << "a new screen is in colour";
}

// Answers findFirst from a set of names and counts the searches.
class NamedFiles : public platform::Files {
 public:
  // Compared with the pattern letter for letter; wildcards are not expanded here.
  std::vector<std::string> existing;
  int searches = 0;
  // Counts the search before looking, so a name that is not found counts as well.
  bool findFirst(std::string_view pattern) override {
    ++searches;
    return std::find(existing.begin(), existing.end(), pattern) != existing.end();
  }
  // From here on the overrides only complete the interface with fixed answers, so that the class
  // can be instantiated; the test below depends on findFirst alone.
  char currentDrive() override { return 'C'; }
  platform::FileHandle create(std::string_view) override { return 0; }
  platform::FileHandle open(std::string_view) override { return 0; }
  platform::FileHandle openRead(std::string_view) override { return 0; }
  std::string read(platform::FileHandle, uint64_t, size_t) override { return ""; }
  void write(platform::FileHandle, uint64_t, std::string_view) override {}
  uint64_t length(platform::FileHandle) override { return 0; }
  void flush(platform::FileHandle) override {}
  void close(platform::FileHandle) override {}
  void rename(std::string_view, std::string_view) override {}
  void remove(std::string_view) override {}
  void makeDirectory(std::string_view) override {}
  std::vector<std::string> namesIn(std::string_view) override { return {}; }
  void replaceWhole(std::string_view, std::string_view) override {}
  bool isFile(std::string_view) override { return false; }
  void removeLeftovers(std::string_view) override {}
  void reserve(platform::FileHandle, uint64_t, size_t) override {}
  platform::FileHandle tryLock(std::string_view) override { return 0; }
  void unlock(platform::FileHandle) override {}
  std::string hostPath(std::string_view) override { return ""; }
  bool mayReplace(std::string_view) override { return false; }
  platform::FileHandle openLocked(std::string_view) override { return 0; }
  bool tryLaunchLock() override { return true; }
  void copyPermissions(std::string_view, std::string_view) override {}
};

// A directory entry counts as existing just as a file does. The empty name must be answered
// without a search, so the counter stays at 3 after the fourth call.
TEST(FileExists, AsksTheDirectorySearchButNeverForAnEmptyName) {
  NamedFiles files;
  files.existing = {"\\QUILL", "\\QUILL\\QUILL.DAT"};
  EXPECT_TRUE(fileExists(files, "\\QUILL"));
  EXPECT_TRUE(fileExists(files, "\\QUILL\\QUILL.DAT"));
  EXPECT_FALSE(fileExists(files, "\\QUILL\\QUILL.001"));
  EXPECT_EQ(files.searches, 3);
  EXPECT_FALSE(fileExists(files, ""));
  EXPECT_EQ(files.searches, 3);
}

// Both frequencies go out as one sound of two tones, in the order given. The 55 is a PC timer tick
// in milliseconds, rounded.
TEST(ErrorTones, EachFrequencyPlaysOneTickInTheForeground) {
  platform::ScriptedHost host;
  errorTones(host, ErrorSound{{500, 1500}});
  ASSERT_EQ(host.sounds.size(), 1u);
  const std::vector<platform::Tone> expected = {{500, 55}, {1500, 55}};
  EXPECT_EQ(host.sounds[0], expected);
}

}  // namespace
}  // namespace screen
