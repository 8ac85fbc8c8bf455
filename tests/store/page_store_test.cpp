// Tests of the page files on a temporary drive C: under /tmp: creating a
// missing page, counting records from odd lengths, loading titles up to the
// limit of 15, reads past the end, field fitting, clearing, the flushed
// separate save, records whose bytes must survive unchanged, and the page
// closed as its holder lets it go.
#include "store/page_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_failure.h"
#include "support/open_descriptors.h"
#include "support/records.h"
#include "support/shown_bytes.h"
#include "support/temp_drive.h"

namespace store {
namespace {

namespace fs = std::filesystem;
using test_support::blanks;
using test_support::shown;
// NUL bytes, as against `blanks`: a field read past the end of the file comes back as zeros, while
// a short or cleared field is written as spaces, and the tests tell the two apart.
std::string zeros(size_t n) { return std::string(n, '\0'); }

// Fields are left at their natural length here and reach their fixed widths only in `toBytes`. A
// record read back has full-width fields, so the tests compare it with
// `fromBytes(entry(...).toBytes())`, not with `entry(...)` itself.
OptionRecord entry(const std::string& title) {
  return OptionRecord{title, "C", "APPS\\" + title, title + ".EXE", " ", "Y", blanks(8)};
}

// Whole records numbered from 1, so the result is always `records` * 101 bytes; `pageOf(3)` gives
// 303.
std::string pageOf(int records, const std::string& prefix = "Entry ") {
  std::string bytes;
  for (int i = 1; i <= records; ++i) bytes += entry(prefix + std::to_string(i)).toBytes();
  return bytes;
}

constexpr const char* kNoFailure = "no failure";

// The FileFailure an action throws; named kNoFailure when it throws none.
platform::FileFailure endOf(const std::function<void()>& action) {
  // Only a `FileFailure` is caught. Any other exception passes through and fails the test that
  // called.
  try {
    action();
  } catch (const platform::FileFailure& failure) {
    return failure;
  }
  return platform::FileFailure{-1, kNoFailure, ""};
}

using test_support::openDescriptors;

// GoogleTest builds a new fixture for each test, so each one starts with its own drive. `openWith`
// keeps at most one page open in `page_`; tests that watch the closing hold their own `OpenPage`
// instead.
class PageStoreTest : public ::testing::Test {
 protected:
  platform::Files& files() { return drive_.files(); }
  // Cuts the record out of the file's contents without going through the page code, so a write is
  // checked independently of `readRecord`. Numbers start at 1: record 2 begins at byte 101. A
  // start beyond the end of the file makes `substr` throw.
  std::string recordOnDisk(const std::string& name, int number) const {
    return drive_.contents(name).substr(static_cast<size_t>(number - 1) * kRecordLength,
                                        kRecordLength);
  }
  // Opens the main page with the given bytes, the page before let go.
  const OpenPage& openWith(const std::string& bytes) {
    // The old page must go before its file is replaced under it. This also ends the life of the
    // reference returned by the previous call, so a test may use only the latest one.
    page_.reset();
    drive_.put("QUILL.DAT", bytes);
    page_.emplace(openPage(files(), kMainPageExtension));
    return *page_;
  }

  // Members are destroyed in reverse order, so `page_`, declared after the drive, is closed before
  // the drive goes.
  test_support::TempDrive drive_{"pages"};
  std::optional<OpenPage> page_;
};

TEST_F(PageStoreTest, MissingPageIsCreatedEmptyAndExistingPageIsKept) {
  const int before = openDescriptors();
  {
    const OpenPage page = openPage(files(), "007");
    ASSERT_TRUE(fs::exists(drive_.path("QUILL.007")));
    EXPECT_EQ(fs::file_size(drive_.path("QUILL.007")), 0u);
    EXPECT_EQ(page.extension(), "007");
    EXPECT_EQ(page.countEntries(false), 0);
    // With `true` the count includes the free slot after the last entry, which is why even an
    // empty page gives 1.
    EXPECT_EQ(page.countEntries(true), 1);
    EXPECT_EQ(loadTitles(page), std::vector<std::string>{zeros(26)})
        << "an empty page lists one empty title";
    EXPECT_EQ(page.loadRecords().size(), 1u);
    EXPECT_EQ(fs::file_size(drive_.path("QUILL.007")), 0u);
    // Exactly one more than before: counting and loading work on the page's own descriptor and
    // leave no second one open.
    EXPECT_EQ(openDescriptors(), before + 1);
  }
  EXPECT_EQ(openDescriptors(), before) << "the page is closed as it goes";

  // A page copied in lower case is found and opened, never emptied.
  drive_.put("quill.dat", pageOf(3));
  const OpenPage page = openPage(files(), "DAT");
  EXPECT_EQ(page.countEntries(false), 3);
  EXPECT_EQ(drive_.contents("quill.dat"), pageOf(3));
  // The page was found under its lower-case name, so no second file in capitals may appear beside
  // it.
  EXPECT_FALSE(fs::exists(drive_.path("QUILL.DAT")));
}

TEST_F(PageStoreTest, CountsRecordsRoundedToNearest) {
  struct Case {
    size_t length;
    int count, withSlot;
  };
  // Lengths sit on both sides of each half record. 50 / 101 is just under one half and counts 0,
  // 51 is just over and counts 1; likewise 151 gives 1 and 152 gives 2. 1616 is 16 whole records,
  // showing that the count does not stop at 15 as loading does.
  const std::vector<Case> cases = {{0, 0, 1},   {50, 0, 1},  {51, 1, 2},  {101, 1, 2},
                                   {150, 1, 2}, {151, 1, 2}, {152, 2, 3}, {252, 2, 3},
                                   {253, 3, 4}, {303, 3, 4}, {1616, 16, 17}};
  for (const Case& c : cases) {
    const OpenPage& page = openWith(std::string(c.length, 'x'));
    EXPECT_EQ(page.countEntries(false), c.count) << "length " << c.length;
    EXPECT_EQ(page.countEntries(true), c.withSlot) << "length " << c.length;
  }
}

TEST_F(PageStoreTest, ThreeRecordsLoadWithAnEmptyFourthSlot) {
  const OpenPage& page = openWith(pageOf(3));
  const std::vector<std::string> titles = loadTitles(page);
  // Three whole records and the empty read that ends the loading.
  ASSERT_EQ(titles.size(), 4u) << "no title past the last read";
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(titles[i], fitToWidth("Entry " + std::to_string(i + 1), 26)) << i + 1;
  }
  EXPECT_EQ(titles[3], zeros(26)) << shown(titles[3]);
  const std::vector<OptionRecord> records = page.loadRecords();
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[3], OptionRecord::fromBytes("")) << "the last record read is the empty one";
}

TEST_F(PageStoreTest, ReadingPastTheEndChangesNothingUntilWritten) {
  const OpenPage& page = openWith(pageOf(3));
  // Record 4 would start at byte 303, exactly the end of the file, so nothing is read and all 101
  // bytes stay zero.
  const OptionRecord past = page.readRecord(4);
  EXPECT_EQ(past.toBytes(), zeros(101)) << shown(past.toBytes());
  EXPECT_EQ(page.loadRecords().size(), 4u) << "the short read of record 4 ends the list";
  EXPECT_EQ(fs::file_size(drive_.path("QUILL.DAT")), 303u);

  page.writeRecord(4, entry("Fourth"));
  EXPECT_EQ(fs::file_size(drive_.path("QUILL.DAT")), 404u);
  EXPECT_EQ(recordOnDisk("QUILL.DAT", 4), entry("Fourth").toBytes());
  // Now record 4 is complete, and the empty read that ends the list moves on to record 5.
  EXPECT_EQ(page.loadRecords().size(), 5u) << "a whole record 4 lets the list go on";
  EXPECT_EQ(page.readRecord(2), OptionRecord::fromBytes(entry("Entry 2").toBytes()));
}

TEST_F(PageStoreTest, ShortLastRecordIsReadFilledWithZeros) {
  // 101 + 49 = 150 bytes, below the rounding point of 151.5, so counting and loading disagree
  // about this tail.
  const std::string tail(49, 'x');
  const OpenPage& page = openWith(pageOf(1) + tail);
  EXPECT_EQ(page.countEntries(false), 1) << "150 bytes count one record";
  const std::vector<std::string> titles = loadTitles(page);
  const std::vector<OptionRecord> records = page.loadRecords();
  EXPECT_EQ(records.size(), 2u) << "yet two records are read";
  ASSERT_EQ(titles.size(), 2u);
  EXPECT_EQ(titles[1], std::string(26, 'x'));
  const OptionRecord& w = records.back();
  EXPECT_EQ(w.driveSpec, "x");
  // The 49 bytes fill the title (26) and the drive (1), which leaves 22 for the path; its last 10
  // bytes and all later fields are zeros.
  EXPECT_EQ(w.pathSpec, std::string(22, 'x') + zeros(10)) << shown(w.pathSpec);
  EXPECT_EQ(w.runName, zeros(32));
  EXPECT_EQ(w.optionFlag + w.pauseFlag + w.password, zeros(10));
  EXPECT_EQ(fs::file_size(drive_.path("QUILL.DAT")), 150u);
}

// 14 records read 15, the 15th the empty one; 15 or more read 15, the
// limit stopping the reading before record 16.
TEST_F(PageStoreTest, LoadTitlesStopsAtFifteen) {
  struct Case {
    int records, read;
    std::string lastTitle, slot15;
  };
  const std::vector<Case> cases = {
      {14, 15, "", zeros(26)},
      {15, 15, "Entry 15", fitToWidth("Entry 15", 26)},
      {16, 15, "Entry 15", fitToWidth("Entry 15", 26)},
  };
  for (const Case& c : cases) {
    std::string bytes = pageOf(c.records);
    // Record 16 starts at byte 15 * 101 = 1515. Its distinct title would show up if loading went
    // one record too far.
    if (c.records == 16) bytes.replace(15 * 101, 101, entry("SIXTEEN").toBytes());
    const OpenPage& page = openWith(bytes);
    const std::vector<std::string> titles = loadTitles(page);
    const std::vector<OptionRecord> records = page.loadRecords();
    EXPECT_EQ(static_cast<int>(records.size()), c.read) << c.records << " records";
    ASSERT_EQ(titles.size(), 15u) << c.records << " records";
    EXPECT_EQ(titles[14], c.slot15) << c.records << " records: " << shown(titles[14]);
    // `trimRight` strips blanks but not zeros, so the empty record's title stays 26 zeros.
    EXPECT_EQ(trimRight(records.back().programTitle), c.lastTitle.empty() ? zeros(26) : c.lastTitle)
        << c.records << " records: record 16 is never read";
    EXPECT_EQ(drive_.contents("QUILL.DAT"), bytes) << c.records << " records";
  }
}

TEST_F(PageStoreTest, FieldsAreFittedToTheirWidths) {
  struct Case {
    std::string what;
    OptionRecord record;
    std::string bytes;
  };
  // Cut at 32 characters, this path ends right after `VERSION5\`; `BIN\X64W` is lost.
  const std::string path40 = "TOOLS\\EDITORS\\WORDPROC\\VERSION5\\BIN\\X64W";
  ASSERT_EQ(path40.size(), 40u);
  const std::vector<Case> cases = {
      {"15-character title with marker",
       {"^Word Processor", "c", "WP", "WP.EXE", "y", " ", blanks(8)},
       "^Word Processor" + blanks(11) + "c" + fitToWidth("WP", 32) + fitToWidth("WP.EXE", 32) +
           "y " + blanks(8)},
      {"40-character path",
       {"Tools", "D", path40, "T", "", "", ""},
       fitToWidth("Tools", 26) + "D" + path40.substr(0, 32) + fitToWidth("T", 32) + blanks(10)},
      {"every field too long",
       {std::string(30, 't'), "AB", std::string(33, 'p'), std::string(33, 'r'), "YN", "NY",
        "123456789"},
       std::string(26, 't') + "A" + std::string(32, 'p') + std::string(32, 'r') + "YN12345678"},
  };
  // One page serves all cases. Each writes record 1 over the last, so a field not filled to its
  // width would let bytes of the previous case show through.
  const OpenPage& page = openWith("");
  for (const Case& c : cases) {
    ASSERT_EQ(c.bytes.size(), 101u) << c.what;
    EXPECT_EQ(c.record.toBytes(), c.bytes) << c.what;
    page.writeRecord(1, c.record);
    EXPECT_EQ(recordOnDisk("QUILL.DAT", 1), c.bytes) << c.what;
    const OptionRecord read = page.readRecord(1);
    EXPECT_EQ(read, OptionRecord::fromBytes(c.bytes)) << c.what;
    EXPECT_EQ(read.pathSpec.size(), 32u) << c.what;
  }
  // Only trailing blanks go; the double blank inside stays.
  EXPECT_EQ(trimRight("CD  DOS   "), "CD  DOS");
  EXPECT_EQ(trimRight(blanks(5)), "");
}

TEST_F(PageStoreTest, ClearRecordWritesABlankEntryAndClosesThePage) {
  const int before = openDescriptors();
  drive_.put("QUILL.DAT", pageOf(3));
  OpenPage page = openPage(files(), kMainPageExtension);
  // The page is handed over and closed by the call, so `page` must not be used afterwards. That is
  // why this test opens its own page instead of using `openWith`.
  clearRecord(std::move(page), 2);
  EXPECT_EQ(openDescriptors(), before) << "the page is closed";
  // A cleared entry keeps its place in the file: blanks throughout, with `*` in the drive field at
  // offset 26.
  const std::string cleared = blanks(26) + "*" + blanks(32) + blanks(32) + " " + " " + blanks(8);
  EXPECT_EQ(recordOnDisk("QUILL.DAT", 2), cleared) << shown(recordOnDisk("QUILL.DAT", 2));
  EXPECT_EQ(recordOnDisk("QUILL.DAT", 1), entry("Entry 1").toBytes());
  EXPECT_EQ(recordOnDisk("QUILL.DAT", 3), entry("Entry 3").toBytes());
  EXPECT_EQ(fs::file_size(drive_.path("QUILL.DAT")), 303u);
}

TEST_F(PageStoreTest, SaveRecordIsOnDiskWhileThePageStaysOpen) {
  const OpenPage& page = openWith(pageOf(3));
  const int open = openDescriptors();
  saveRecord(files(), {"DAT", 2}, entry("Saved"));
  EXPECT_EQ(openDescriptors(), open) << "the save's own open is closed, the page's stays";
  EXPECT_EQ(recordOnDisk("QUILL.DAT", 2), entry("Saved").toBytes());
  // The page was opened before the save, so this read shows that it does not hold on to older
  // record contents.
  EXPECT_EQ(page.readRecord(2), OptionRecord::fromBytes(entry("Saved").toBytes()))
      << "the open page reads it";
  saveRecord(files(), {"DAT", 4}, entry("Saved"));
  EXPECT_EQ(fs::file_size(drive_.path("QUILL.DAT")), 404u) << "one past the end appends";
  EXPECT_EQ(page.readRecord(4), OptionRecord::fromBytes(entry("Saved").toBytes()));

  // The save goes to the picked entry's page, not the open one.
  saveRecord(files(), {"012", 1}, entry("Saved"));
  EXPECT_EQ(drive_.contents("QUILL.012"), entry("Saved").toBytes());
  EXPECT_EQ(fs::file_size(drive_.path("QUILL.DAT")), 404u);
}

TEST_F(PageStoreTest, SubPageExtensions) {
  const std::vector<std::pair<int, std::string>> cases = {
      {1, "001"}, {3, "003"}, {7, "007"}, {10, "010"}, {12, "012"}, {15, "015"}};
  for (const auto& [number, extension] : cases) {
    EXPECT_EQ(pageExtensionFor(number), extension) << number;
  }
  EXPECT_EQ(pageFileName(pageExtensionFor(7)), "\\QUILL\\QUILL.007");
  EXPECT_EQ(pageFileName("DAT"), "\\QUILL\\QUILL.DAT");
}

TEST_F(PageStoreTest, RefusedOpensEndTheProgramWithOneLine) {
  // A directory under the page's name makes the open fail. The wording is left open here; only a
  // non-empty single line is required.
  fs::create_directory(drive_.path("QUILL.DAT"));
  platform::FileFailure end = endOf([&] { openPage(files(), kMainPageExtension); });
  EXPECT_NE(end.name, kNoFailure);
  EXPECT_FALSE(end.name.empty());
  EXPECT_EQ(end.name.find('\n'), std::string::npos) << end.name;

  // With the whole directory gone the page cannot be created either, and this time the exact text
  // is checked.
  fs::remove_all(drive_.quill());
  end = endOf([&] { openPage(files(), kMainPageExtension); });
  EXPECT_NE(end.name, kNoFailure);
  EXPECT_EQ(end.name, "Path not found");
}

TEST_F(PageStoreTest, RecordBytesSurviveReadAndWrite) {
  // Arbitrary bytes, zeros and high codes among them, read as records of
  // those bytes and are written back unchanged.
  std::string noise;
  // 151 is odd, so stepping by it modulo 256 meets every byte value once in the first 256 steps:
  // 7, 158, 53 and so on. 303 bytes make three whole records.
  for (int i = 0; i < 303; ++i) noise += static_cast<char>((i * 151 + 7) % 256);
  const OpenPage& page = openWith(noise);
  for (int n = 1; n <= 3; ++n) {
    const OptionRecord read = page.readRecord(n);
    EXPECT_EQ(read.toBytes(), noise.substr(static_cast<size_t>(n - 1) * 101, 101)) << n;
    page.writeRecord(n, read);
  }
  EXPECT_EQ(drive_.contents("QUILL.DAT"), noise);
}

TEST_F(PageStoreTest, ScrambledPasswordSurvivesEditing) {
  // Eight bytes, the full width of the password field, so no padding is added and any change to
  // them would show.
  const std::string scrambled = "\xE1\x9B\xF4\x80\xC7\xA2\xFE\xB5";
  OptionRecord secured = entry("Ledger");
  secured.password = scrambled;
  const OpenPage& page = openWith(pageOf(1) + secured.toBytes());
  OptionRecord working = page.readRecord(2);
  ASSERT_EQ(working.password, scrambled);
  working.programTitle = "^Ledger 2";
  // The same record is written both ways, through the open page and through the separate save.
  page.writeRecord(2, working);
  saveRecord(files(), {"DAT", 2}, working);
  // The password is the last field, starting at 101 - 8 = 93.
  EXPECT_EQ(recordOnDisk("QUILL.DAT", 2).substr(93), scrambled);
  EXPECT_EQ(recordOnDisk("QUILL.DAT", 2).substr(0, 26), fitToWidth("^Ledger 2", 26));
  EXPECT_EQ(recordOnDisk("QUILL.DAT", 1), entry("Entry 1").toBytes());
}

}  // namespace
}  // namespace store
