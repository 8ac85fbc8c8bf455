// Tests of the Move command on a temporary drive C: with a scripted
// console: exchanges on the main page carrying sub-page files (byte for
// byte), the parking name between the picks, Esc putting things back,
// exchanges inside a sub-page, a parked file left by an earlier move, and
// the screen given back as the command found it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/host_files.h"
#include "platform/program_end.h"
#include "platform/scripted_host.h"
#include "store/maintenance.h"

namespace store {
namespace {

namespace fs = std::filesystem;

using FileMap = std::map<std::string, std::string>;  // name in \QUILL -> bytes

std::string blanks(size_t n) { return std::string(n, ' '); }

OptionRecord program(const std::string& title) {
  return OptionRecord{title, "C", "APPS", "RUN.EXE", " ", "Y", blanks(8)};
}
OptionRecord link(const std::string& title) {
  return OptionRecord{title, "P", blanks(32), blanks(32), " ", " ", "\x01\x02pw\x7f\xfe  "};
}
OptionRecord cleared() {
  return OptionRecord{blanks(26), "*", blanks(32), blanks(32), " ", " ", blanks(8)};
}

std::string pageBytes(const std::vector<OptionRecord>& records) {
  std::string bytes;
  for (const auto& r : records) bytes += r.toBytes();
  return bytes;
}

// A sub-page whose entries say which page they were made for.
std::string subPage(const std::string& tag, int entries) {
  std::vector<OptionRecord> records;
  for (int i = 1; i <= entries; ++i)
    records.push_back(program("^" + std::string(1, static_cast<char>('A' + i - 1)) + " " + tag));
  return pageBytes(records);
}

std::string shown(const FileMap& files) {
  std::ostringstream out;
  for (const auto& [name, bytes] : files) out << name << " (" << bytes.size() << " bytes) ";
  return out.str();
}

// Calls onKey before each key of the script is handed to the program, with
// the number of keys handed over so far.
class ObservedHost : public platform::ScriptedHost {
 public:
  using ScriptedHost::ScriptedHost;
  std::function<void(int)> onKey;
  std::string readKey() override {
    if (onKey && !scriptDone()) onKey(delivered_);
    std::string key = ScriptedHost::readKey();
    if (!key.empty()) ++delivered_;
    return key;
  }

 private:
  int delivered_ = 0;
};

class MoveEntriesTest : public ::testing::Test {
 protected:
  MoveEntriesTest() {
    std::string pattern = "/tmp/quill-move-XXXXXX";
    base_ = fs::canonical(::mkdtemp(pattern.data())).string();
    fs::create_directory(quill());
    files_ = std::make_unique<platform::HostFiles>(platform::DriveTable({{'C', base_}}), quill());
    host_ = std::make_unique<ObservedHost>(files_.get());
    host_->setIdleAllowance(0);  // a list shown once too often stops the test
  }
  ~MoveEntriesTest() override {
    host_.reset();
    files_.reset();
    fs::remove_all(base_);
  }

  std::string quill() const { return base_ + "/QUILL"; }
  void put(const FileMap& files) const {
    for (const auto& [name, bytes] : files)
      std::ofstream(quill() + "/" + name, std::ios::binary) << bytes;
  }
  FileMap onDisk() const {
    FileMap files;
    for (const auto& entry : fs::directory_iterator(quill())) {
      std::ifstream in(entry.path(), std::ios::binary);
      files[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
  }

  // Runs the command with the keys typed; the script must be used up.
  void move(const std::string& keys) {
    host_->keys(keys);
    MaintenanceContext context{*host_, page_, items_, buffer_, addMode_, deleteMode_};
    moveEntries(context, state_);
    EXPECT_TRUE(host_->scriptDone()) << "keys left over of " << keys;
    EXPECT_EQ(page_.pageExtension, "DAT");
    EXPECT_EQ(page_.openPage, 0) << "a page was left open";
  }

  std::string base_;
  std::unique_ptr<platform::HostFiles> files_;
  std::unique_ptr<ObservedHost> host_;
  PageState page_;
  screen::ItemTexts items_;
  screen::ScreenBuffer buffer_;
  bool addMode_ = false, deleteMode_ = false;
  MoveState state_;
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
       {{"QUILL.DAT", pageBytes({kAlpha, kBravo, kCharlie})}, {"QUILL.003", sub3}},
       "CMA",
       {{"QUILL.DAT", pageBytes({kCharlie, kBravo, kAlpha})}, {"QUILL.001", sub3}}},
      {"links at 2 and 5 exchange their files",
       {{"QUILL.DAT", pageBytes({kAlpha, kCharlie, kBravo, kDelta, kEcho})},
        {"QUILL.002", sub2},
        {"QUILL.005", sub5}},
       "CME",
       {{"QUILL.DAT", pageBytes({kAlpha, kEcho, kBravo, kDelta, kCharlie})},
        {"QUILL.002", sub5},
        {"QUILL.005", sub2}}},
      {"the same link twice changes nothing",
       {{"QUILL.DAT", pageBytes({kAlpha, kBravo, kCharlie})}, {"QUILL.003", sub3}},
       "CMC",
       {{"QUILL.DAT", pageBytes({kAlpha, kBravo, kCharlie})}, {"QUILL.003", sub3}}},
      {"the same program entry twice changes nothing",
       {{"QUILL.DAT", pageBytes({kAlpha, kBravo})}},
       "BB",
       {{"QUILL.DAT", pageBytes({kAlpha, kBravo})}}},
      {"a program entry carries the file of its number along",
       {{"QUILL.DAT", pageBytes({kAlpha, kBravo})}, {"QUILL.001", stray1}},
       "AB",
       {{"QUILL.DAT", pageBytes({kBravo, kAlpha})}, {"QUILL.002", stray1}}},
      {"an entry moved onto a cleared slot leaves the gap behind",
       {{"QUILL.DAT", pageBytes({kAlpha, cleared(), kBravo})}},
       "Av\r",
       {{"QUILL.DAT", pageBytes({cleared(), kAlpha, kBravo})}}},
      {"a link moved onto a cleared slot takes its file along",
       {{"QUILL.DAT", pageBytes({cleared(), kCharlie})}, {"QUILL.002", sub2}},
       "CM\r",
       {{"QUILL.DAT", pageBytes({kCharlie, cleared()})}, {"QUILL.001", sub2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + ", keys " + c.keys);
    fs::remove_all(quill());
    fs::create_directory(quill());
    put(c.before);
    state_.reset();
    // "v" stands for the Down key, which moves the bar to a cleared slot.
    for (char k : c.keys) {
      if (k == 'v') host_->extended(80);
      else host_->key(std::string(1, k));
    }
    move("");
    const FileMap after = onDisk();
    EXPECT_EQ(after, c.after) << shown(after);
  }
}

// Between the picks the first entry's file exists only under the parking
// name, and the records are not touched before the second pick.
TEST_F(MoveEntriesTest, ParksTheFirstFileUntilTheSecondPick) {
  const std::string main = pageBytes({kAlpha, kBravo, kCharlie});
  const std::string sub3 = subPage("three", 2);
  put({{"QUILL.DAT", main}, {"QUILL.003", sub3}});
  FileMap betweenPicks;
  host_->onKey = [&](int delivered) {
    if (delivered == 2) betweenPicks = onDisk();  // before the second pick
  };
  move("CMA");
  EXPECT_EQ(betweenPicks, (FileMap{{"QUILL.DAT", main}, {"QUILL.TMP", sub3}}))
      << shown(betweenPicks);
}

// Leaving a list puts everything back as it was.
TEST_F(MoveEntriesTest, LeavingAListChangesNothingOnDisk) {
  const FileMap withLink = {{"QUILL.DAT", pageBytes({kAlpha, kBravo, kCharlie})},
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
    fs::remove_all(quill());
    fs::create_directory(quill());
    put(c.before);
    state_.reset();
    move(c.keys);
    const FileMap after = onDisk();
    EXPECT_EQ(after, c.after) << shown(after);
  }
}

// "Proceed to Page": two entries of the sub-page exchange places, no file
// changes its name, and the command ends after one exchange.
TEST_F(MoveEntriesTest, ExchangesInsideASubPageRenameNothing) {
  const std::string main = pageBytes({kAlpha, kCharlie});
  std::vector<OptionRecord> entries;
  for (const char* title : {"^One", "^Two", "T^hree", "^Four", "Fi^ve"})
    entries.push_back(program(title));
  const std::string stale = subPage("stale", 1);
  put({{"QUILL.DAT", main}, {"QUILL.002", pageBytes(entries)}, {"QUILL.TMP", stale}});
  move("CPOF");
  std::swap(entries[0], entries[3]);
  const FileMap expected = {
      {"QUILL.DAT", main}, {"QUILL.002", pageBytes(entries)}, {"QUILL.TMP", stale}};
  EXPECT_EQ(onDisk(), expected) << shown(onDisk());
}

TEST_F(MoveEntriesTest, ProceedingToAMissingSubPageCreatesItEmpty) {
  const std::string main = pageBytes({kAlpha, kCharlie});
  put({{"QUILL.DAT", main}});
  move("CP");  // the empty list returns at once and the command ends
  EXPECT_EQ(onDisk(), (FileMap{{"QUILL.DAT", main}, {"QUILL.002", ""}}));
}

// A parked file left from an interrupted move is never lost: a new park
// onto it is refused (the program ends), and leaving the first list moves
// it to the first free rescue name, after which parking works again.
TEST_F(MoveEntriesTest, AParkOntoAnEarlierParkedFileIsRefused) {
  const FileMap before = {{"QUILL.DAT", pageBytes({kAlpha, kBravo, kCharlie})},
                          {"QUILL.003", subPage("three", 2)},
                          {"QUILL.TMP", subPage("earlier", 3)}};
  put(before);
  host_->keys("CM");
  MaintenanceContext context{*host_, page_, items_, buffer_, addMode_, deleteMode_};
  try {
    moveEntries(context, state_);
    ADD_FAILURE() << "the park was not refused";
  } catch (const platform::ProgramEnd& end) {
    EXPECT_EQ(end.status, 1);
    EXPECT_EQ(end.message, "File already exists");
  }
  EXPECT_EQ(onDisk(), before) << shown(onDisk());
}

TEST_F(MoveEntriesTest, LeavingTheFirstListRescuesAnEarlierParkedFile) {
  const std::string main = pageBytes({kAlpha, kBravo, kCharlie});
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
       {{"QUILL.DAT", pageBytes({kBravo, kAlpha, kCharlie})}, {"QUILL.TMP", earlier}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(quill());
    fs::create_directory(quill());
    put(c.before);
    state_.reset();
    move(c.keys);
    const FileMap after = onDisk();
    EXPECT_EQ(after, c.after) << shown(after);
  }
}

TEST_F(MoveEntriesTest, AfterTheRescueALinkMovesAgain) {
  const std::string sub3 = subPage("three", 2), earlier = subPage("earlier", 3);
  put({{"QUILL.DAT", pageBytes({kAlpha, kBravo, kCharlie})},
       {"QUILL.003", sub3},
       {"QUILL.TMP", earlier}});
  move("\x1b");
  state_.reset();
  move("CMA");
  const FileMap expected = {{"QUILL.DAT", pageBytes({kCharlie, kBravo, kAlpha})},
                            {"QUILL.001", sub3},
                            {"QUILL.T01", earlier}};
  EXPECT_EQ(onDisk(), expected) << shown(onDisk());
}

// The lists stand where they belong: the main page at column 20, the
// two-line list at column 26 of row 11, a sub-page at column 32.
TEST_F(MoveEntriesTest, ListsStandAtTheirPlacesInTheirColours) {
  put({{"QUILL.DAT", pageBytes({kAlpha, kCharlie})}, {"QUILL.002", subPage("two", 2)}});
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
    fs::remove_all(quill());
    fs::create_directory(quill());
    put({{"QUILL.DAT", pageBytes({kAlpha, kBravo, kCharlie})}, {"QUILL.003", subPage("t", 2)}});
    platform::VideoMemory& video = host_->video();
    for (int row = 1; row <= 25; ++row)
      for (int column = 1; column <= 80; ++column)
        video.setCell(row, column, static_cast<uint8_t>(row * 7 + column),
                      static_cast<uint8_t>(row + column * 3));
    const platform::VideoMemory before = video;
    state_.reset();
    move(keys);
    for (int offset = 0; offset < 4000; ++offset)
      ASSERT_EQ(video.peek(offset), before.peek(offset)) << "offset " << offset;
  }
}

}  // namespace
}  // namespace store
