// Tests of the Delete command of the basic edition on a temporary drive C:
// through a scripted console: program entries cleared at once, page links
// deleted with their sub-page file (in that order) or entered to clear one
// of their entries, every other answer changing nothing, and the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "maintenance/maintenance.h"
#include "maintenance/maintenance_fixture.h"
#include "platform/keys.h"
#include "platform/scripted/scripted_host.h"
#include "support/records.h"
#include "support/screen_watch.h"
#include "support/temp_drive.h"

namespace maintenance {
namespace {

using store::OptionRecord;

namespace fs = std::filesystem;
using test_support::blanks;
using test_support::pageOf;
using test_support::sameScreen;
using test_support::textAt;
using test_support::WatchingHost;

// The host's files, with a look at the disk just before each removal and
// a note of the writes that were not flushed before their file was closed
// or removed.
class WatchedFiles : public platform::Files {
 public:
  explicit WatchedFiles(platform::Files& inner) : inner_(inner) {}
  std::function<void(std::string_view)> beforeRemove;
  std::set<platform::FileHandle> unflushed;  // written since their last flush
  int closedUnflushed = 0;                   // closes of such files

  char currentDrive() override { return inner_.currentDrive(); }
  platform::FileHandle create(std::string_view p) override { return inner_.create(p); }
  platform::FileHandle open(std::string_view p) override { return inner_.open(p); }
  platform::FileHandle openRead(std::string_view p) override { return inner_.openRead(p); }
  std::string read(platform::FileHandle h, uint64_t at, size_t n) override {
    return inner_.read(h, at, n);
  }
  void write(platform::FileHandle h, uint64_t at, std::string_view bytes) override {
    inner_.write(h, at, bytes);
    unflushed.insert(h);
  }
  uint64_t length(platform::FileHandle h) override { return inner_.length(h); }
  void flush(platform::FileHandle h) override {
    inner_.flush(h);
    unflushed.erase(h);
  }
  void close(platform::FileHandle h) override {
    closedUnflushed += static_cast<int>(unflushed.erase(h));
    inner_.close(h);
  }
  void rename(std::string_view from, std::string_view to) override { inner_.rename(from, to); }
  void remove(std::string_view p) override {
    closedUnflushed += static_cast<int>(unflushed.size());  // a write still unflushed
    if (beforeRemove) beforeRemove(p);
    inner_.remove(p);
  }
  bool findFirst(std::string_view p) override { return inner_.findFirst(p); }
  void makeDirectory(std::string_view p) override { inner_.makeDirectory(p); }
  std::vector<std::string> namesIn(std::string_view p) override { return inner_.namesIn(p); }
  void replaceWhole(std::string_view p, std::string_view bytes) override {
    inner_.replaceWhole(p, bytes);
  }
  bool isFile(std::string_view p) override { return inner_.isFile(p); }
  void removeLeftovers(std::string_view p) override { inner_.removeLeftovers(p); }
  void reserve(platform::FileHandle h, uint64_t at, size_t n) override { inner_.reserve(h, at, n); }
  platform::FileHandle tryLock(std::string_view p) override { return inner_.tryLock(p); }
  void unlock(platform::FileHandle h) override { inner_.unlock(h); }
  std::string hostPath(std::string_view p) override { return inner_.hostPath(p); }
  bool mayReplace(std::string_view p) override { return inner_.mayReplace(p); }
  platform::FileHandle openLocked(std::string_view p) override { return inner_.openLocked(p); }
  bool tryLaunchLock() override { return inner_.tryLaunchLock(); }
  void copyPermissions(std::string_view from, std::string_view to) override {
    inner_.copyPermissions(from, to);
  }

 private:
  platform::Files& inner_;
};

const std::string kPassword = "pw\xC1\xC2\x01   ";

OptionRecord program(const std::string& title, const std::string& drive) {
  return test_support::programRecord(title, drive, kPassword);
}
OptionRecord link(const std::string& title) {
  return test_support::linkRecord(title, kPassword, "p");
}
const OptionRecord kCleared = test_support::clearedRecord();

// Main page: ^Alpha (C), ^Beta (page link at 2), a cleared entry, ^Delta
// (D); sub-page 002: ^One, ^Two, ^Xray.
const std::vector<OptionRecord> kMainRecords = {program("^Alpha", "C"), link("^Beta"),
                                                kCleared, program("^Delta", "D")};
const std::string kMain = pageOf(kMainRecords);
const std::vector<OptionRecord> kSubRecords = {program("^One", "E"), program("^Two", "F"),
                                               program("^Xray", "G")};
const std::string kSub = pageOf(kSubRecords);
const std::string kEsc(1, platform::kEscKey);

std::string mainWith(int position, const OptionRecord& record) {
  std::vector<OptionRecord> records = kMainRecords;
  records[static_cast<size_t>(position - 1)] = record;
  return pageOf(records);
}

class DeleteEntryTest : public maintenance_test::MaintenanceTest {
 protected:
  DeleteEntryTest() {
    drive_.put("QUILL.DAT", kMain);
    drive_.put("QUILL.002", kSub);
  }

  MaintenanceContext context() { return contextOn(*host_); }
  // The command as the main loop runs it for "Delete Option".
  void runDelete() {
    command_ = PageCommand::Delete;
    runEditMainPage(*host_);
  }
  WatchingHost& host() { return *host_; }

  test_support::TempDrive drive_{"delete"};
  std::unique_ptr<WatchedFiles> files_ = std::make_unique<WatchedFiles>(drive_.files());
  std::unique_ptr<WatchingHost> host_ = std::make_unique<WatchingHost>(files_.get(), 5000);
};

// A program entry, or a cleared one, is cleared at once without a
// question; the file keeps its length and a sub-page file left over at
// that position stays.
TEST_F(DeleteEntryTest, EntriesThatAreNoLinksAreClearedAtOnce) {
  struct Case {
    std::vector<std::string> keys;
    int position;
  };
  const std::string down{'\0', static_cast<char>(platform::kDown)};
  const std::vector<Case> cases = {
      {{"a"}, 1}, {{"D"}, 4}, {{down, down, "\r"}, 3}};
  for (const Case& c : cases) {
    drive_.put("QUILL.DAT", kMain);
    drive_.put("QUILL.001", "left over");
    drive_.put("QUILL.004", "left over");
    host().waits.clear();
    for (const std::string& k : c.keys) host().key(k);
    runDelete();
    EXPECT_TRUE(host().waits.empty()) << "no question, position " << c.position;
    EXPECT_EQ(drive_.contents("QUILL.DAT"), mainWith(c.position, kCleared))
        << "position " << c.position;
    EXPECT_TRUE(drive_.exists("QUILL.001") && drive_.exists("QUILL.004"))
        << "position " << c.position;
    EXPECT_EQ(drive_.contents("QUILL.002"), kSub);
  }
}

TEST_F(DeleteEntryTest, YesDeletesTheLinkFirstAndThenItsPage) {
  std::string mainWhenRemoved;
  files_->beforeRemove = [&](std::string_view) { mainWhenRemoved = drive_.contents("QUILL.DAT"); };
  host().keys("bD");
  host().idle(1);
  host().key("y");
  runDelete();
  ASSERT_FALSE(host().waits.empty());
  const platform::VideoMemory& question = host().waits.back();
  EXPECT_EQ(textAt(question, 11, 15, 65), "Are you sure you want to delete a page option ? [ ]");
  EXPECT_EQ(question.charAt(10, 12), 201);
  EXPECT_EQ(question.charAt(12, 69), 188);
  EXPECT_EQ(question.attrAt(11, 15), 0x47) << "white on red";
  EXPECT_FALSE(drive_.exists("QUILL.002"));
  EXPECT_EQ(mainWhenRemoved, mainWith(2, kCleared)) << "the link was on disk cleared first";
  EXPECT_EQ(drive_.contents("QUILL.DAT"), mainWith(2, kCleared));
}

// Every cleared record is on the disk before the command goes on: before
// the page is closed, before a sub-page file is removed, and at the end.
TEST_F(DeleteEntryTest, EveryClearedRecordIsFlushedBeforeTheCommandGoesOn) {
  const std::vector<std::string> ways = {"a", "bdy", "bp", "bdn"};
  for (const std::string& way : ways) {
    SCOPED_TRACE(way);
    drive_.put("QUILL.DAT", kMain);
    drive_.put("QUILL.002", kSub);
    files_->closedUnflushed = 0;
    host().keys(way);
    if (way.size() > 1 && way != "bdy") {
      host().idle(1);
      host().key("t");  // ^Two of the sub-page
    }
    runDelete();
    EXPECT_NE(drive_.contents("QUILL.DAT") + drive_.contents("QUILL.002"), kMain + kSub)
        << "nothing was cleared";
    EXPECT_EQ(files_->closedUnflushed, 0);
    EXPECT_TRUE(files_->unflushed.empty());
  }
}

TEST_F(DeleteEntryTest, DeletingALinkWithoutAPageFileClearsOnlyTheLink) {
  fs::remove(drive_.path("QUILL.002"));
  bool removed = false;
  files_->beforeRemove = [&](std::string_view) { removed = true; };
  host().keys("bdY");
  runDelete();
  EXPECT_FALSE(removed);
  EXPECT_EQ(drive_.contents("QUILL.DAT"), mainWith(2, kCleared));
}

TEST_F(DeleteEntryTest, TwoLineListOfALink) {
  host().key("b");
  host().idle(1);
  host().key(kEsc);
  runDelete();
  ASSERT_EQ(host().waits.size(), 1u);
  const platform::VideoMemory& list = host().waits[0];
  EXPECT_EQ(list.charAt(10, 24), 201);
  EXPECT_EQ(list.charAt(13, 24), 200) << "two lines from row 11, column 26";
  EXPECT_EQ(textAt(list, 11, 26, 51), "  Delete Option and Page  ");
  EXPECT_EQ(textAt(list, 12, 26, 51), "  Proceed to Page         ");
  EXPECT_EQ(list.attrAt(11, 26), 0x70);
  EXPECT_EQ(list.attrAt(12, 26), 0x67);
  EXPECT_EQ(list.attrAt(12, 28), 0x6E);
}

// "No" to the question, or "Proceed to Page", leads into the sub-page,
// where the picked entry is cleared at once.
TEST_F(DeleteEntryTest, NoOrProceedClearsThePickedEntryOfTheSubPage) {
  const std::vector<std::string> ways = {"dn", "DN", "p"};
  for (const std::string& way : ways) {
    drive_.put("QUILL.DAT", kMain);
    drive_.put("QUILL.002", kSub);
    host().waits.clear();
    host().key("b");
    host().keys(way);
    host().idle(1);
    host().key("t");  // ^Two
    runDelete();
    ASSERT_FALSE(host().waits.empty()) << way;
    const platform::VideoMemory& list = host().waits.back();
    EXPECT_EQ(list.charAt(4, 30), 201) << way;
    EXPECT_EQ(list.charAt(8, 30), 200) << "three lines from row 5, column 32: " << way;
    EXPECT_EQ(textAt(list, 5, 32, 34), "One") << way;
    EXPECT_EQ(drive_.contents("QUILL.002"), pageOf({kSubRecords[0], kCleared, kSubRecords[2]}))
        << way;
    EXPECT_EQ(drive_.contents("QUILL.DAT"), kMain) << way;
  }
}

TEST_F(DeleteEntryTest, EverythingElseChangesNothing) {
  const std::vector<std::vector<std::string>> ways = {
      {kEsc}, {"d", "x"}, {"d", "Q"}, {"d", "1"}, {"p", kEsc}, {"d", "n", kEsc}};
  for (const std::vector<std::string>& way : ways) {
    host().key("b");
    for (const std::string& k : way) host().key(k);
    runDelete();
    EXPECT_EQ(drive_.contents("QUILL.DAT"), kMain) << way.size() << " keys, first " << way[0];
    EXPECT_EQ(drive_.contents("QUILL.002"), kSub) << way.size() << " keys, first " << way[0];
  }
}

// Clicks on the entry (row 5 of the list from row 4) and on the first line
// of the two-line list (row 11) lead to the question; a right click there
// is its other key and deletes nothing, a Y still deletes.
TEST_F(DeleteEntryTest, ClicksLeadToTheQuestionWhereARightClickDeletesNothing) {
  using platform::MouseButton;
  host().mouse(MouseButton::Left, 5, 22);
  host().mouse(MouseButton::Left, 11, 30);
  host().mouse(MouseButton::Right, 11, 50);
  runDelete();
  EXPECT_TRUE(host().scriptDone());
  EXPECT_EQ(drive_.contents("QUILL.DAT"), kMain);
  EXPECT_EQ(drive_.contents("QUILL.002"), kSub);
  host().mouse(MouseButton::Left, 5, 22);
  host().mouse(MouseButton::Left, 11, 30);
  host().key("y");
  runDelete();
  EXPECT_EQ(drive_.contents("QUILL.DAT"), mainWith(2, kCleared));
  EXPECT_FALSE(drive_.exists("QUILL.002"));
}

TEST_F(DeleteEntryTest, ProceedingToAMissingPageDeletesNothing) {
  fs::remove(drive_.path("QUILL.002"));
  host().keys("bp");
  runDelete();
  EXPECT_EQ(drive_.contents("QUILL.DAT"), kMain);
  ASSERT_TRUE(drive_.exists("QUILL.002"));
  EXPECT_EQ(fs::file_size(drive_.path("QUILL.002")), 0u);
}

// deleteEntry on its own, over a screen of its caller: after the list and
// after the question rows 1 to 25 are as they were, except when the
// question was answered with a key that leaves it standing.
TEST_F(DeleteEntryTest, ScreenRowsAreGivenBack) {
  struct Case {
    std::vector<std::string> keys;
    bool restored;
  };
  const std::vector<Case> cases = {
      {{kEsc}, true}, {{"d", "y"}, true}, {{"d", "x"}, false}};
  for (const Case& c : cases) {
    drive_.put("QUILL.DAT", kMain);
    drive_.put("QUILL.002", kSub);
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        host().video().setCell(row, column, static_cast<uint8_t>('A' + (row + column) % 26),
                               static_cast<uint8_t>(row * 3 + column));
      }
    }
    const platform::VideoMemory before = host().video();
    store::OpenPage mainPage = store::openPage(host().files(), store::kMainPageExtension);
    const store::OptionRecord entry = mainPage.readRecord(2);
    for (const std::string& k : c.keys) host().key(k);
    command_ = PageCommand::Delete;
    MaintenanceContext ctx = context();
    deleteEntry(ctx, std::move(mainPage), 2, entry);
    EXPECT_EQ(sameScreen(host().video(), before), c.restored) << "keys from " << c.keys[0];
    if (!c.restored) {
      EXPECT_EQ(textAt(host().video(), 11, 15, 26), "Are you sure");
    }
  }
}

TEST_F(DeleteEntryTest, ALinkMadeLaterAtTheSamePlaceGetsANewPage) {
  host().keys("bdy");
  runDelete();
  ASSERT_FALSE(drive_.exists("QUILL.002"));
  command_ = PageCommand::Edit;
  host().extended(platform::kDown);  // the cleared line has no hot key
  host().key("\r");
  host().keys("^New\rP\r");
  host().idle(1);
  host().key("s");
  MaintenanceContext c = context();
  editMainPage(c);
  EXPECT_EQ(textAt(host().waits.back(), 8, 42, 59), "PAGE 002 now open!");
  ASSERT_TRUE(drive_.exists("QUILL.002"));
  EXPECT_EQ(fs::file_size(drive_.path("QUILL.002")), 0u);
  const OptionRecord made{"^New", "P", blanks(32), blanks(32), " ", " ", blanks(8)};
  EXPECT_EQ(drive_.contents("QUILL.DAT"), mainWith(2, made));
}

}  // namespace
}  // namespace maintenance
