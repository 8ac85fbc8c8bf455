// Tests of the Move command on a temporary drive C: with a scripted
// console: exchanges on the main page carrying sub-page files (byte for
// byte), the parking name between the picks, Esc putting things back,
// exchanges inside a sub-page, a parked file left by an earlier move, a
// read-only main page refused before the park, a refused step undoing the
// park at once, and the screen given back as the command found it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "faults/faulty_files.h"
#include "maintenance/maintenance.h"
#include "maintenance/maintenance_fixture.h"
#include "platform/file_failure.h"
#include "platform/scripted/scripted_host.h"
#include "support/records.h"
#include "support/temp_drive.h"

namespace maintenance {
namespace {

using store::OptionRecord;

namespace fs = std::filesystem;

using test_support::clearedRecord;
using test_support::describe;
using test_support::FileMap;
using test_support::pageOf;

OptionRecord program(const std::string& title) { return test_support::programRecord(title); }
OptionRecord link(const std::string& title) {
  return test_support::linkRecord(title, "\x01\x02pw\x7f\xfe  ");
}

// A sub-page whose entries say which page they were made for.
std::string subPage(const std::string& tag, int entries) {
  std::vector<OptionRecord> records;
  for (int i = 1; i <= entries; ++i)
    records.push_back(program("^" + std::string(1, static_cast<char>('A' + i - 1)) + " " + tag));
  return pageOf(records);
}

// Calls onKey before each key of the script is handed to the program, with
// the number of keys handed over so far.
class ObservedHost : public platform::ScriptedHost {
 public:
  using ScriptedHost::ScriptedHost;
  std::function<void(int)> onKey;
  platform::UserInput pendingInput() override {
    if (onKey && !scriptDone()) onKey(delivered_);
    platform::UserInput input = ScriptedHost::pendingInput();
    if (!input.none()) ++delivered_;
    return input;
  }

 private:
  int delivered_ = 0;
};

class MoveEntriesTest : public maintenance_test::MaintenanceTest {
 protected:
  MoveEntriesTest() {
    host_->setIdleAllowance(0);  // a list shown once too often stops the test
  }

  // A fresh \QUILL holding just these files.
  void startWith(const FileMap& files) {
    fs::remove_all(drive_.quill());
    fs::create_directory(drive_.quill());
    drive_.putAll(files);
  }
  // Every file of \QUILL as expected, byte for byte.
  void expectOnDisk(const FileMap& expected) const {
    const FileMap after = drive_.snapshot();
    EXPECT_EQ(after, expected) << describe(after);
  }

  // Runs the command with the keys typed; the script must be used up.
  void move(const std::string& keys) {
    host_->keys(keys);
    MaintenanceContext context = contextOn(*host_);
    const int open = test_support::openDescriptors();
    moveEntries(context);
    EXPECT_TRUE(host_->scriptDone()) << "keys left over of " << keys;
    EXPECT_EQ(test_support::openDescriptors(), open) << "a page was left open";
  }

  test_support::TempDrive drive_{"move"};
  std::unique_ptr<ObservedHost> host_ = std::make_unique<ObservedHost>(&drive_.files());
};

const OptionRecord kAlpha = program("^Alpha");
const OptionRecord kBravo = program("^Bravo");
const OptionRecord kCharlie = link("^Charlie");
const OptionRecord kDelta = program("^Delta");
const OptionRecord kEcho = link("^Echo");

struct Case {
  std::string name;
  FileMap before;
  std::string keys;
  FileMap after;
};

// Exchanges on the main page: records and sub-page files afterwards,
// every file of \QUILL byte for byte.
TEST_F(MoveEntriesTest, ExchangesOnTheMainPageCarrySubPageFiles) {
  const std::string sub2 = subPage("two", 3), sub3 = subPage("three", 2),
                    sub5 = subPage("five", 4), stray1 = subPage("stray", 1);
  const std::vector<Case> cases = {
      {"link at 3 moved to program entry at 1",
       {{"QUILL.DAT", pageOf({kAlpha, kBravo, kCharlie})}, {"QUILL.003", sub3}},
       "CMA",
       {{"QUILL.DAT", pageOf({kCharlie, kBravo, kAlpha})}, {"QUILL.001", sub3}}},
      {"links at 2 and 5 exchange their files",
       {{"QUILL.DAT", pageOf({kAlpha, kCharlie, kBravo, kDelta, kEcho})},
        {"QUILL.002", sub2},
        {"QUILL.005", sub5}},
       "CME",
       {{"QUILL.DAT", pageOf({kAlpha, kEcho, kBravo, kDelta, kCharlie})},
        {"QUILL.002", sub5},
        {"QUILL.005", sub2}}},
      {"the same link twice changes nothing",
       {{"QUILL.DAT", pageOf({kAlpha, kBravo, kCharlie})}, {"QUILL.003", sub3}},
       "CMC",
       {{"QUILL.DAT", pageOf({kAlpha, kBravo, kCharlie})}, {"QUILL.003", sub3}}},
      {"the same program entry twice changes nothing",
       {{"QUILL.DAT", pageOf({kAlpha, kBravo})}},
       "BB",
       {{"QUILL.DAT", pageOf({kAlpha, kBravo})}}},
      {"a program entry carries the file of its number along",
       {{"QUILL.DAT", pageOf({kAlpha, kBravo})}, {"QUILL.001", stray1}},
       "AB",
       {{"QUILL.DAT", pageOf({kBravo, kAlpha})}, {"QUILL.002", stray1}}},
      {"an entry moved onto a cleared slot leaves the gap behind",
       {{"QUILL.DAT", pageOf({kAlpha, clearedRecord(), kBravo})}},
       "Av\r",
       {{"QUILL.DAT", pageOf({clearedRecord(), kAlpha, kBravo})}}},
      {"a link moved onto a cleared slot takes its file along",
       {{"QUILL.DAT", pageOf({clearedRecord(), kCharlie})}, {"QUILL.002", sub2}},
       "CM\r",
       {{"QUILL.DAT", pageOf({kCharlie, clearedRecord()})}, {"QUILL.001", sub2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + ", keys " + c.keys);
    startWith(c.before);
    // "v" stands for the Down key, which moves the bar to a cleared slot.
    for (char k : c.keys) {
      if (k == 'v') host_->extended(80);
      else host_->key(std::string(1, k));
    }
    move("");
    expectOnDisk(c.after);
  }
}

// Between the picks the first entry's file exists only under the parking
// name, beside the intent that says so, and the records are not touched
// before the second pick.
TEST_F(MoveEntriesTest, ParksTheFirstFileUntilTheSecondPick) {
  const std::string main = pageOf({kAlpha, kBravo, kCharlie});
  const std::string sub3 = subPage("three", 2);
  drive_.putAll({{"QUILL.DAT", main}, {"QUILL.003", sub3}});
  FileMap betweenPicks;
  host_->onKey = [&](int delivered) {
    if (delivered == 2) betweenPicks = drive_.snapshot();  // before the second pick
  };
  move("CMA");
  MoveIntent intent;
  intent.first = 3;
  intent.parked = true;
  EXPECT_EQ(betweenPicks, (FileMap{{"QUILL.DAT", main},
                                   {"QUILL.JNL", intentText(intent)},
                                   {"QUILL.TMP", sub3}}))
      << describe(betweenPicks);
}

// Leaving a list puts everything back as it was.
TEST_F(MoveEntriesTest, LeavingAListChangesNothingOnDisk) {
  const FileMap withLink = {{"QUILL.DAT", pageOf({kAlpha, kBravo, kCharlie})},
                            {"QUILL.003", subPage("three", 2)}};
  const std::vector<Case> cases = {
      {"Esc on the first list", withLink, "\x1b", withLink},
      {"Esc after picking a page link", withLink, "CM\x1b", withLink},
      {"Esc after picking a program entry", withLink, "A\x1b", withLink},
      {"Esc on the two-line list of a link", withLink, "C\x1b", withLink},
      {"Esc in a sub-page after one pick", withLink, "CPA\x1b", withLink},
      {"an empty main page ends the command", {}, "", {{"QUILL.DAT", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startWith(c.before);
    move(c.keys);
    expectOnDisk(c.after);
  }
}

// "Proceed to Page": two entries of the sub-page exchange places, no file
// changes its name, and the command ends after one exchange.
TEST_F(MoveEntriesTest, ExchangesInsideASubPageRenameNothing) {
  const std::string main = pageOf({kAlpha, kCharlie});
  std::vector<OptionRecord> entries;
  for (const char* title : {"^One", "^Two", "T^hree", "^Four", "Fi^ve"})
    entries.push_back(program(title));
  const std::string stale = subPage("stale", 1);
  drive_.putAll({{"QUILL.DAT", main}, {"QUILL.002", pageOf(entries)}, {"QUILL.TMP", stale}});
  move("CPOF");
  std::swap(entries[0], entries[3]);
  const FileMap expected = {
      {"QUILL.DAT", main}, {"QUILL.002", pageOf(entries)}, {"QUILL.TMP", stale}};
  expectOnDisk(expected);
}

TEST_F(MoveEntriesTest, ProceedingToAMissingSubPageCreatesItEmpty) {
  const std::string main = pageOf({kAlpha, kCharlie});
  drive_.putAll({{"QUILL.DAT", main}});
  move("CP");  // the empty list returns at once and the command ends
  expectOnDisk({{"QUILL.DAT", main}, {"QUILL.002", ""}});
}

// A parked file left from an interrupted move is never lost: a new park
// onto it is refused (the program ends), and leaving the first list moves
// it to the first free rescue name, after which parking works again.
TEST_F(MoveEntriesTest, AParkOntoAnEarlierParkedFileIsRefused) {
  const FileMap before = {{"QUILL.DAT", pageOf({kAlpha, kBravo, kCharlie})},
                          {"QUILL.003", subPage("three", 2)},
                          {"QUILL.TMP", subPage("earlier", 3)}};
  drive_.putAll(before);
  host_->keys("CM");
  MaintenanceContext context = contextOn(*host_);
  try {
    moveEntries(context);
    ADD_FAILURE() << "the park was not refused";
  } catch (const platform::FileFailure& failure) {
    EXPECT_EQ(failure.name, "File already exists");
    EXPECT_EQ(failure.hostPath, drive_.path("QUILL.TMP"));
  }
  expectOnDisk(before);
}

TEST_F(MoveEntriesTest, LeavingTheFirstListRescuesAnEarlierParkedFile) {
  const std::string main = pageOf({kAlpha, kBravo, kCharlie});
  const std::string earlier = subPage("earlier", 3), taken = subPage("taken", 1);
  const std::vector<Case> cases = {
      {"first rescue name free", {{"QUILL.DAT", main}, {"QUILL.TMP", earlier}}, "\x1b",
       {{"QUILL.DAT", main}, {"QUILL.T01", earlier}}},
      {"first rescue names taken",
       {{"QUILL.DAT", main}, {"QUILL.TMP", earlier}, {"QUILL.T01", taken}, {"quill.t02", taken}},
       "\x1b",
       {{"QUILL.DAT", main}, {"QUILL.T01", taken}, {"quill.t02", taken}, {"QUILL.T03", earlier}}},
      {"Esc after a pick that parked nothing",
       {{"QUILL.DAT", main}, {"QUILL.TMP", earlier}}, "A\x1b",
       {{"QUILL.DAT", main}, {"QUILL.T01", earlier}}},
      {"an exchange that parked nothing leaves it alone",
       {{"QUILL.DAT", main}, {"QUILL.TMP", earlier}}, "AB",
       {{"QUILL.DAT", pageOf({kBravo, kAlpha, kCharlie})}, {"QUILL.TMP", earlier}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startWith(c.before);
    move(c.keys);
    expectOnDisk(c.after);
  }
}

TEST_F(MoveEntriesTest, AfterTheRescueALinkMovesAgain) {
  const std::string sub3 = subPage("three", 2), earlier = subPage("earlier", 3);
  drive_.putAll({{"QUILL.DAT", pageOf({kAlpha, kBravo, kCharlie})},
       {"QUILL.003", sub3},
       {"QUILL.TMP", earlier}});
  move("\x1b");
  move("CMA");
  const FileMap expected = {{"QUILL.DAT", pageOf({kCharlie, kBravo, kAlpha})},
                            {"QUILL.001", sub3},
                            {"QUILL.T01", earlier}};
  expectOnDisk(expected);
}

// A main page its user may only read (0444) cannot take the exchange: the
// Move is refused at the first pick with the page's path, before anything
// is parked or put on record, so every page stays where it was. Root may
// write the page, so this runs as an ordinary user.
TEST_F(MoveEntriesTest, AReadOnlyMainPageIsRefusedBeforeThePark) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write a read-only page; run as an ordinary user";
  const FileMap before = {
      {"QUILL.DAT", pageOf({kAlpha, link("^Business"), program("^Tools"), link("^Docs")})},
      {"QUILL.002", subPage("business", 2)},
      {"QUILL.004", subPage("docs", 3)}};
  for (const std::string keys : {"BMD", "BMA", "AB"}) {
    SCOPED_TRACE("keys " + keys);
    startWith(before);
    fs::permissions(drive_.path("QUILL.DAT"), fs::perms(0444));
    host_->keys(keys);
    MaintenanceContext context = contextOn(*host_);
    const int open = test_support::openDescriptors();
    try {
      moveEntries(context);
      ADD_FAILURE() << "the Move was not refused";
    } catch (const platform::FileFailure& failure) {
      EXPECT_EQ(failure.name, "Permission denied");
      EXPECT_EQ(failure.hostPath, drive_.path("QUILL.DAT"));
    }
    expectOnDisk(before);
    EXPECT_EQ(test_support::openDescriptors(), open) << "the refusal left the page open";
  }
}

// Any step refused from the park until the exchange is on record undoes
// the park at once, before the refusal ends the program: the drive is then
// as it was, with nothing parked and no intent left for the next start.
TEST_F(MoveEntriesTest, AStepRefusedAfterTheParkGivesTheParkedPageBackAtOnce) {
  const FileMap before = {
      {"QUILL.DAT", pageOf({kAlpha, link("^Business"), program("^Tools"), link("^Docs")})},
      {"QUILL.002", subPage("business", 2)},
      {"QUILL.004", subPage("docs", 3)}};
  // The Move of the two links with each one operation refused; the log of
  // its operations and the name of the refusal that ended it.
  const auto runWith = [&](const faults::Fault& fault) {
    startWith(before);
    platform::HostFiles real(drive_.table(), drive_.quill());
    faults::FaultyFiles files(real, fault);
    platform::ScriptedHost host(&files);
    host.setIdleAllowance(0);
    host.keys("BMD");
    MaintenanceContext context = contextOn(host);
    std::string refusal;
    try {
      moveEntries(context);
    } catch (const platform::FileFailure& failure) {
      refusal = failure.name;
    }
    return std::make_pair(files.log(), refusal);
  };
  const std::vector<faults::LoggedOperation> operations = runWith({}).first;
  using faults::FileOperation;
  const auto isPark = [](const faults::LoggedOperation& op) {
    return op.kind == FileOperation::Rename && op.ordinal == 1;
  };
  const auto isExchangeIntent = [](const faults::LoggedOperation& op) {
    return op.kind == FileOperation::ReplaceWhole && op.ordinal == 2;
  };
  const auto park = std::find_if(operations.begin(), operations.end(), isPark);
  const auto exchange = std::find_if(operations.begin(), operations.end(), isExchangeIntent);
  ASSERT_TRUE(park != operations.end() && exchange != operations.end() && park < exchange);
  ASSERT_GE(exchange - park, 3) << "the second pick's steps lie between";
  for (auto op = park; op <= exchange; ++op) {
    SCOPED_TRACE(op->what + " refused");
    const std::string refusal = runWith({op->kind, op->ordinal, "Disk full"}).second;
    EXPECT_EQ(refusal, "Disk full") << "the Move went on";
    EXPECT_EQ(drive_.snapshot(), before) << describe(drive_.snapshot());
  }
}

// A main page that is a link to a file elsewhere on the drive is written
// through in place, as Edit writes it: the link stays a link.
TEST_F(MoveEntriesTest, AMainPageThatIsALinkStaysALink) {
  const std::string target = drive_.quill() + "/../main.dat";
  std::ofstream(target, std::ios::binary) << pageOf({kAlpha, kBravo});
  fs::create_symlink("../main.dat", drive_.path("QUILL.DAT"));
  move("AB");
  EXPECT_TRUE(fs::is_symlink(drive_.path("QUILL.DAT")));
  EXPECT_EQ(test_support::readFile(target), pageOf({kBravo, kAlpha}));
}

// A page of 100 GiB (sparse: three records, then a hole) costs the Move
// what it uses: two records are written in place, the length stays and
// the hole stays a hole.
TEST_F(MoveEntriesTest, AHugeSparsePageCostsOnlyTheRecordsItUses) {
  drive_.put("QUILL.DAT", pageOf({kAlpha, kBravo, kDelta}));
  const uintmax_t huge = uintmax_t{100} << 30;
  fs::resize_file(drive_.path("QUILL.DAT"), huge);
  move("AB");
  EXPECT_EQ(fs::file_size(drive_.path("QUILL.DAT")), huge);
  std::ifstream in(drive_.path("QUILL.DAT"), std::ios::binary);
  std::string head(3 * store::kRecordLength, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  EXPECT_EQ(head, pageOf({kBravo, kAlpha, kDelta}));
  struct stat info {};
  ASSERT_EQ(::stat(drive_.path("QUILL.DAT").c_str(), &info), 0);
  EXPECT_LT(info.st_blocks * 512, 1 << 20) << "bytes on the disk";
}

// The lists stand where they belong: the main page at column 20, the
// two-line list at column 26 of row 11, a sub-page at column 32.
TEST_F(MoveEntriesTest, ListsStandAtTheirPlacesInTheirColours) {
  drive_.putAll({{"QUILL.DAT", pageOf({kAlpha, kCharlie})}, {"QUILL.002", subPage("two", 2)}});
  std::vector<std::string> seen;
  host_->onKey = [&](int delivered) {
    const platform::VideoMemory& video = host_->video();
    if (delivered == 0)
      seen.push_back(host_->rowText(4, 20, 24) + host_->rowText(5, 20, 26) + "|" +
                     std::to_string(video.attrAt(4, 20)) + "," +
                     std::to_string(video.attrAt(5, 20)));
    if (delivered == 1) seen.push_back(host_->rowText(11, 26, 50) + host_->rowText(12, 26, 50));
    if (delivered == 2) seen.push_back(host_->rowText(4, 32, 38));
  };
  move("CPA\x1b");
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], "AlphaCharlie|112,46");  // bar 0 on 7; hot letter 14 on 2
  EXPECT_EQ(seen[1], "  Move Option and Page   " + std::string("  Proceed to Page        "));
  EXPECT_EQ(seen[2], "A two  ");
}

// Every way through the command gives rows 1 to 25 back exactly.
TEST_F(MoveEntriesTest, GivesTheScreenBackAsItFoundIt) {
  const std::vector<std::string> scripts = {"CMA", "CM\x1b", "C\x1b", "CPAB", "AB", "\x1b"};
  for (const std::string& keys : scripts) {
    SCOPED_TRACE("keys " + keys);
    startWith({{"QUILL.DAT", pageOf({kAlpha, kBravo, kCharlie})}, {"QUILL.003", subPage("t", 2)}});
    platform::VideoMemory& video = host_->video();
    for (int row = 1; row <= 25; ++row)
      for (int column = 1; column <= 80; ++column)
        video.setCell(row, column, static_cast<uint8_t>(row * 7 + column),
                      static_cast<uint8_t>(row + column * 3));
    const platform::VideoMemory before = video;
    move(keys);
    for (int offset = 0; offset < 4000; ++offset)
      ASSERT_EQ(video.peek(offset), before.peek(offset)) << "offset " << offset;
  }
}

}  // namespace
}  // namespace maintenance
