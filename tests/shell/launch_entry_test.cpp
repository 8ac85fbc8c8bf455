// The launch batch: its lines for the kinds of entries (pause, title
// markers, flags in either case, other drives, options, blank path), and
// launchEntry end to end on a temporary drive: the file, the end of the
// program, the cleared screen, a cleared entry, a drive no entry may name,
// a missing \QUILL.
#include "shell/launch_entry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "edition/edition.h"
#include "platform/files/host_files.h"
#include "platform/file_failure.h"
#include "platform/program_end.h"
#include "platform/scripted/scripted_host.h"
#include "store/option_record.h"
#include "store/page_store.h"
#include "support/records.h"
#include "support/screen_watch.h"
#include "support/temp_dir.h"

namespace shell {
namespace {

namespace fs = std::filesystem;
using test_support::blanks;
using test_support::WatchedHost;

// A record as it comes from a page file: every field at its full width.
store::OptionRecord entry(const std::string& title, const std::string& drive,
                          const std::string& path, const std::string& runName,
                          const std::string& optionFlag, const std::string& pauseFlag) {
  store::OptionRecord record;
  // Padding matters to the expected batch lines: a title of "Editor" comes out as six letters and
  // 20 blanks, since the field is 26 wide.
  record.programTitle = store::fitToWidth(title, store::kTitleWidth);
  record.driveSpec = store::fitToWidth(drive, store::kDriveWidth);
  record.pathSpec = store::fitToWidth(path, store::kPathWidth);
  record.runName = store::fitToWidth(runName, store::kRunNameWidth);
  record.optionFlag = store::fitToWidth(optionFlag, store::kFlagWidth);
  record.pauseFlag = store::fitToWidth(pauseFlag, store::kFlagWidth);
  record.password = store::fitToWidth("", store::kPasswordWidth);
  return record;
}

std::string batch(const std::vector<std::string>& lines) {
  std::string text;
  // The last line gets its line end too, so a batch always closes with a carriage return and a
  // line feed.
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

// The drive letter is in lower case on purpose; the batch has to show it as "C:".
const store::OptionRecord kWordProcessor = entry("^Word Processor", "c", "WP", "WP", "N", "Y");
// Removing the marker shortens the 26 columns of the title to 25: 14 letters and 11 blanks.
const std::string kWordProcessorLoading = "ECHO Loading ......... Word Processor" + blanks(11);

TEST(LaunchBatchText, WordProcessorWithPause) {
  // The blank after the run name is written even when there are no options, which is why the line
  // reads "WP " and not "WP". PAUSE stands between the program and the way back to the menu, so
  // its output can be read first.
  EXPECT_EQ(launchBatchText(kWordProcessor, "", 'C'),
            "ECHO OFF\r\nCLS\r\n" + kWordProcessorLoading +
                "\r\nC:\r\nCD\\WP\r\nWP \r\nPAUSE\r\nC:\r\nCD\\QUILL\r\nQLR\r\n");
}

TEST(LaunchBatchText, LinesForEachKindOfEntry) {
  // Each case gives the record, the options typed at run time and the drive the menu runs on. That
  // drive decides only the way back, the third line from the end; the entry's own drive decides
  // the fourth line.
  const struct Case {
    std::string name;
    store::OptionRecord record;
    std::string runOptions;
    char currentDrive;
    std::vector<std::string> lines;
  } cases[] = {
      {"no pause: nine lines",
       entry("^Word Processor", "c", "WP", "WP", "N", "N"), "", 'C',
       {"ECHO OFF", "CLS", kWordProcessorLoading, "C:", "CD\\WP", "WP ", "C:", "CD\\QUILL", "QLR"}},
      {"marker inside the title",
       entry("Sales ^Report", "C", "SALES", "REPORT", "N", "N"), "", 'C',
       {"ECHO OFF", "CLS", "ECHO Loading ......... Sales Report" + blanks(13), "C:", "CD\\SALES",
        "REPORT ", "C:", "CD\\QUILL", "QLR"}},
      {"two markers: the second stays",
       entry("^Sales ^Report", "C", "SALES", "REPORT", "N", "N"), "", 'C',
       {"ECHO OFF", "CLS", "ECHO Loading ......... Sales ^Report" + blanks(12), "C:", "CD\\SALES",
        "REPORT ", "C:", "CD\\QUILL", "QLR"}},
      {"no marker: the full 26 columns",
       entry("Editor", "C", "ED", "ED", "N", "N"), "", 'C',
       {"ECHO OFF", "CLS", "ECHO Loading ......... Editor" + blanks(20), "C:", "CD\\ED", "ED ",
        "C:", "CD\\QUILL", "QLR"}},
      {"lower-case pause flag",
       entry("^Word Processor", "c", "WP", "WP", "n", "y"), "", 'C',
       {"ECHO OFF", "CLS", kWordProcessorLoading, "C:", "CD\\WP", "WP ", "PAUSE", "C:", "CD\\QUILL",
        "QLR"}},
      {"entry on drive D from a menu on C",
       entry("^Games", "d", "GAMES\\CHESS", "CHESS", "N", "N"), "", 'C',
       {"ECHO OFF", "CLS", "ECHO Loading ......... Games" + blanks(20), "D:", "CD\\GAMES\\CHESS",
        "CHESS ", "C:", "CD\\QUILL", "QLR"}},
      {"menu on drive E",
       entry("^Word Processor", "C", "WP", "WP", "N", "N"), "", 'E',
       {"ECHO OFF", "CLS", kWordProcessorLoading, "C:", "CD\\WP", "WP ", "E:", "CD\\QUILL", "QLR"}},
      {"run-time options",
       entry("^Word Processor", "C", "WP", "WP", "Y", "N"), "/S REPORT.TXT", 'C',
       {"ECHO OFF", "CLS", kWordProcessorLoading, "C:", "CD\\WP", "WP /S REPORT.TXT", "C:",
        "CD\\QUILL", "QLR"}},
      {"options lose trailing blanks only",
       entry("^Word Processor", "C", "WP", "WP", "Y", "N"), "  -A  -B   ", 'C',
       {"ECHO OFF", "CLS", kWordProcessorLoading, "C:", "CD\\WP", "WP   -A  -B", "C:", "CD\\QUILL",
        "QLR"}},
      {"blank path: CD\\ alone",
       entry("^Command", "C", "", "COMMAND", "N", "N"), "", 'C',
       {"ECHO OFF", "CLS", "ECHO Loading ......... Command" + blanks(18), "C:", "CD\\", "COMMAND ",
        "C:", "CD\\QUILL", "QLR"}},
  };
  for (const auto& c : cases) {
    // The trace adds the case's name to a failure, which would otherwise show only two long texts.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(launchBatchText(c.record, c.runOptions, c.currentDrive), batch(c.lines));
  }
}

// Control codes in the fields of a record become blanks in the batch: no
// line of a title's line feed, no escape sequence for the terminal; bytes
// from 128 up (the PC's letters and frames) stay.
TEST(LaunchBatchText, ControlCodesFromTheRecordBecomeBlanks) {
  // Each text field carries at least one control code. The title is 20 characters with its marker,
  // so 6 blanks of padding follow it; the drive is a lone code 4, which leaves " :" as the drive
  // line.
  const store::OptionRecord record =
      entry("^Evil\nrm -rf /\x1b]0;t\x07", "\x04", "BIN\r\nX", "RUN\x1b[8m\x82", "N", "N");
  const std::string text = launchBatchText(record, "", 'C');
  // Every control code is replaced by one blank and none is dropped, so the carriage return and
  // line feed in the path give the two blanks of "BIN  X" and the number of batch lines stays at
  // nine.
  EXPECT_EQ(text, batch({"ECHO OFF", "CLS",
                         "ECHO Loading ......... Evil rm -rf / ]0;t " + blanks(6), " :",
                         "CD\\BIN  X", "RUN [8m\x82 ", "C:", "CD\\QUILL", "QLR"}));
  for (const char c : text) {
    // Plain char may be signed, and byte 82h would then be negative and fail the comparison with
    // 32; the cast gives its real code.
    const auto code = static_cast<unsigned char>(c);
    EXPECT_TRUE(code >= 32 || c == '\r' || c == '\n') << "control code " << int(code);
  }
}

TEST(WithoutFirstMarker, RemovesOnlyTheFirst) {
  const struct Case {
    std::string title, expected;
  } cases[] = {{"^Word", "Word"}, {"Sales ^Report", "Sales Report"}, {"^A^B", "A^B"},
               {"Plain", "Plain"}, {"", ""}, {"End^", "End"}};
  // A title without a marker, the empty one included, must come back unchanged.
  for (const auto& c : cases) EXPECT_EQ(withoutFirstMarker(c.title), c.expected) << c.title;
}

// Drives C and D on temporary directories; the menu runs in \QUILL of one.
class LaunchEntryTest : public ::testing::Test {
 protected:
  // Both drives get a \QUILL, so a test can start the menu on either one and look for files
  // written to the wrong one.
  LaunchEntryTest() {
    tree_.dir("C/QUILL");
    tree_.dir("D/QUILL");
  }

  // A main page of the records on drive `drive`, the menu started there.
  platform::HostFiles& startOn(char drive, const std::vector<store::OptionRecord>& records) {
    const std::string quill = std::string(1, drive) + "/QUILL";
    tree_.file(quill + "/QUILL.DAT", test_support::pageOf(records));
    files_.emplace(platform::DriveTable({{'C', tree_.at("C")}, {'D', tree_.at("D")}}),
                   tree_.at(quill));
    return *files_;
  }
  // Opens the main page and launches record `number`; its ending, if any.
  std::optional<platform::Ending> launch(platform::ScriptedHost& host, int number) {
    const store::OpenPage page = store::openPage(host.files(), store::kMainPageExtension);
    try {
      outcome_ = launchEntry(host, page, number, edition::basic().errorSound);
    } catch (const platform::ProgramEnd& end) {
      return end.ending();
    }
    return std::nullopt;
  }

  test_support::TempDir tree_{"launch"};
  std::optional<platform::HostFiles> files_;
  NotLaunched outcome_ = NotLaunched::LaunchingElsewhere;  // of the last launch that came back
};

void scribble(platform::VideoMemory& video) {
  for (int row = 1; row <= platform::kRows; ++row)
    for (int column = 1; column <= platform::kColumns; ++column)
      video.setCell(row, column, '#', 0x1E);
}

bool screenIsClearWhiteOnBlack(platform::ScriptedHost& host) {
  for (int row = 1; row <= platform::kRows; ++row)
    for (int column = 1; column <= platform::kColumns; ++column)
      if (host.video().charAt(row, column) != ' ' || host.video().attrAt(row, column) != 0x07)
        return false;
  return true;
}

TEST_F(LaunchEntryTest, WritesTheBatchClearsTheScreenAndEnds) {
  platform::HostFiles& files =
      startOn('C', {entry("^Editor", "C", "ED", "ED", "N", "N"), kWordProcessor});
  tree_.file("C/QUILL/QUILL.BAT", std::string(2000, 'x'));  // an old, longer batch
  platform::ScriptedHost host(&files);
  scribble(host.video());
  host.keys("q");  // typed ahead: the launch asks for nothing

  const auto end = launch(host, 2);
  ASSERT_TRUE(end.has_value()) << "launchEntry returned";
  EXPECT_EQ(end->kind, platform::EndingKind::Launched);
  EXPECT_EQ(end->status, 0);
  EXPECT_EQ(end->message, "");
  EXPECT_EQ(tree_.read("C/QUILL/QUILL.BAT"), launchBatchText(kWordProcessor, "", 'C'));
  EXPECT_TRUE(screenIsClearWhiteOnBlack(host));
  EXPECT_EQ(host.console().foreground(), 7);
  EXPECT_EQ(host.console().background(), 0);
  EXPECT_FALSE(host.scriptDone()) << "no option window without the option flag";
  EXPECT_TRUE(host.sounds.empty());
}

TEST_F(LaunchEntryTest, LowerCaseOptionFlagAsksForOptions) {
  const store::OptionRecord record = entry("^Word Processor", "C", "WP", "WP", "y", "N");
  platform::HostFiles& files = startOn('C', {record});
  WatchedHost host(&files);
  std::string windowTitleRow;
  // The launch clears the screen before it ends, so the window's title has to be caught while the
  // host is waiting. Columns 17 to 26 hold exactly the ten characters of "] Option [".
  host.onWait = [&] { windowTitleRow = host.rowText(10, 17, 26); };
  // The idle step is queued ahead of the keys, so that there is a wait with the window still open
  // before the answer is typed.
  host.idle(1);
  host.keys("/S REPORT.TXT\r");

  const auto end = launch(host, 1);
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->status, 0);
  EXPECT_EQ(windowTitleRow, "] Option [");
  EXPECT_EQ(tree_.read("C/QUILL/QUILL.BAT"), launchBatchText(record, "/S REPORT.TXT", 'C'));
  EXPECT_TRUE(screenIsClearWhiteOnBlack(host));
}

// The menu started on D writes D's \QUILL\QUILL.BAT and comes back to D.
TEST_F(LaunchEntryTest, MenuOnAnotherDriveReturnsThere) {
  const store::OptionRecord record = entry("^Word Processor", "C", "WP", "WP", "N", "N");
  platform::HostFiles& files = startOn('D', {record});
  platform::ScriptedHost host(&files);

  ASSERT_TRUE(launch(host, 1).has_value());
  // The entry's program lies on C, but the batch belongs to the drive of the menu, so nothing may
  // appear in C's \QUILL.
  EXPECT_FALSE(fs::exists(tree_.at("C/QUILL/QUILL.BAT")));
  const std::string written = tree_.read("D/QUILL/QUILL.BAT");
  EXPECT_EQ(written, launchBatchText(record, "", 'D'));
  EXPECT_NE(written.find("\r\nD:\r\nCD\\QUILL\r\nQLR\r\n"), std::string::npos) << written;
}

TEST_F(LaunchEntryTest, ClearedEntryWritesNothingAndReturns) {
  platform::HostFiles& files = startOn('C', {entry("^Old entry", "*", "", "", "N", "N")});
  tree_.file("C/QUILL/QUILL.BAT", "OLD\r\n");
  platform::ScriptedHost host(&files);
  scribble(host.video());

  EXPECT_FALSE(launch(host, 1).has_value());
  EXPECT_EQ(outcome_, NotLaunched::Cleared);
  EXPECT_EQ(tree_.read("C/QUILL/QUILL.BAT"), "OLD\r\n");
  EXPECT_EQ(host.video().charAt(1, 1), '#') << "the screen stays as it was";
}

// The record is read again at the launch (another menu may have changed it
// since it was chosen): a drive no entry may name writes nothing and asks
// for nothing, though the option flag is set.
TEST_F(LaunchEntryTest, ADriveNoEntryMayNameWritesNothingAndAsksNothing) {
  const std::vector<std::string> drives = {"K", "k", "Z", "1", std::string(1, '\0'), " ", "P"};
  std::vector<store::OptionRecord> records;
  for (const std::string& drive : drives)
    records.push_back(entry("^Far", drive, "FAR", "FAR", "Y", "Y"));
  platform::HostFiles& files = startOn('C', records);
  tree_.file("C/QUILL/QUILL.BAT", "OLD\r\n");
  for (int number = 1; number <= static_cast<int>(drives.size()); ++number) {
    SCOPED_TRACE("drive byte " + std::to_string(static_cast<unsigned char>(drives[number - 1][0])));
    platform::ScriptedHost host(&files);
    host.setIdleAllowance(0);  // an option window would wait in vain
    scribble(host.video());
    EXPECT_FALSE(launch(host, number).has_value());
    EXPECT_EQ(outcome_, NotLaunched::NoEntryDrive);
    EXPECT_EQ(tree_.read("C/QUILL/QUILL.BAT"), "OLD\r\n");
    EXPECT_EQ(host.video().charAt(1, 1), '#') << "the screen stays as it was";
    EXPECT_TRUE(host.sounds.empty()) << "the caller sounds the tones";
  }
}

// \QUILL gone while the page is open: the batch cannot be created.
TEST_F(LaunchEntryTest, MissingQuillDirectoryEndsWithPathNotFound) {
  platform::HostFiles& files = startOn('C', {kWordProcessor});
  platform::ScriptedHost host(&files);
  const store::OpenPage page = store::openPage(files, store::kMainPageExtension);
  fs::rename(tree_.at("C/QUILL"), tree_.at("C/ELSEWHERE"));

  try {
    launchEntry(host, page, 1, edition::basic().errorSound);
    ADD_FAILURE() << "launchEntry returned";
  } catch (const platform::FileFailure& failure) {
    EXPECT_EQ(failure.name, "Path not found");
    EXPECT_EQ(failure.hostPath, tree_.at("C/QUILL"));
  }
  EXPECT_FALSE(fs::exists(tree_.at("C/QUILL")));
}

}  // namespace
}  // namespace shell
