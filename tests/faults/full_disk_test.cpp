// The menu on a real full disk: a small tmpfs the test mounts (as root;
// skipped with the reason where mounting is not allowed), filled up to a
// few free pages. A Move of two links with their sub-pages either completes
// or is refused with "Disk full", and the next start (on the still full
// disk) leaves the drive as before or after the Move as a whole: never the
// sub-pages exchanged under an old page. An import of pages larger than the
// room left is refused with "Disk full" and leaves the old pages and their
// backups, or completes. A record write that runs out of room part-way
// leaves the page as it was.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "faults/menu_run.h"
#include "maintenance/change_lock.h"
#include "maintenance/page_import.h"
#include "platform/file_failure.h"
#include "platform/files/host_files.h"
#include "support/temp_dir.h"

namespace faults {
namespace {

namespace fs = std::filesystem;

constexpr size_t kPage = 4096;

// A tmpfs of 256 KiB mounted on a fresh directory, with \QUILL on it and a
// filler file that takes the room the test does not leave free.
class SmallDisk {
 public:
  SmallDisk() {
    if (::mount("tmpfs", dir_.base().c_str(), "tmpfs", 0, "size=256k,mode=0755") != 0) {
      reason_ = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
      return;
    }
    mounted_ = true;
    fs::create_directory(quill());
  }
  ~SmallDisk() {
    if (filler_ >= 0) ::close(filler_);
    if (mounted_) ::umount2(dir_.base().c_str(), MNT_DETACH);
  }

  bool mounted() const { return mounted_; }
  const std::string& reason() const { return reason_; }
  std::string quill() const { return dir_.base() + "/QUILL"; }
  platform::DriveTable table() const { return platform::DriveTable({{'C', dir_.base()}}); }

  // \QUILL holds just these files; the room is given back first.
  void startWith(const FileMap& files) {
    leaveFree(SIZE_MAX);
    for (const auto& entry : fs::directory_iterator(quill())) fs::remove(entry.path());
    for (const auto& [name, bytes] : files)
      std::ofstream(quill() + "/" + name, std::ios::binary) << bytes;
  }
  // Fills the disk, then frees pages pages of it (all of it for SIZE_MAX).
  void leaveFree(size_t pages) {
    if (filler_ < 0) filler_ = ::open((dir_.base() + "/filler").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(filler_, 0);
    ASSERT_EQ(::ftruncate(filler_, 0), 0);
    if (pages == SIZE_MAX) return;
    const std::string block(kPage, 'f');
    off_t size = 0;
    while (::pwrite(filler_, block.data(), block.size(), size) == static_cast<ssize_t>(kPage))
      size += kPage;
    const off_t freed = static_cast<off_t>(pages * kPage);
    ASSERT_EQ(::ftruncate(filler_, size > freed ? size - freed : 0), 0);
  }
  FileMap snapshot() const { return test_support::filesIn(quill()); }

 private:
  test_support::TempDir dir_{"fulldisk"};
  bool mounted_ = false;
  std::string reason_;
  int filler_ = -1;
};

FileMap startingFiles() {
  return {
      {"QUILL.DAT", program("^Editor", "C", "EDIT", "EDIT.EXE") + link("^Games") +
                        program("^Tools", "D", "TOOLS", "T.EXE") + link("^Docs")},
      {"QUILL.002",
       program("^Chess", "C", "CHESS", "CHESS.EXE") + program("^Go", "C", "GO", "GO.EXE")},
      {"QUILL.004", program("^Reader", "C", "READ", "R.EXE")},
  };
}

TEST(FullDisk, AMoveOfTwoLinksCompletesOrIsRefusedAsAWhole) {
  SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << disk.reason();
  const Script moveTwoLinks = {"m", "g", "m", "d"};
  disk.startWith(startingFiles());
  const FileMap before = disk.snapshot();
  {
    platform::HostFiles files(disk.table(), disk.quill());
    ASSERT_FALSE(runMenuWith(files, moveTwoLinks).ended);
  }
  const FileMap after = disk.snapshot();
  ASSERT_NE(after, before);

  int refused = 0, completed = 0;
  for (size_t pages = 0; pages <= 4; ++pages) {
    SCOPED_TRACE(std::to_string(pages) + " pages free");
    disk.startWith(startingFiles());
    disk.leaveFree(pages);
    RunResult run;
    {
      platform::HostFiles files(disk.table(), disk.quill());
      run = runMenuWith(files, moveTwoLinks);
    }
    if (run.ended) {
      EXPECT_EQ(run.end.status, 1);
      EXPECT_EQ(run.end.message, "Disk full");
      ++refused;
    } else {
      ++completed;
    }
    const RunResult restart = restartOn(disk.table(), disk.quill());
    EXPECT_FALSE(restart.ended) << "the restart on the full disk: " << restart.end.message;
    const FileMap now = disk.snapshot();
    EXPECT_TRUE(now == before || now == after)
        << "before:" << describe(before) << "\nafter:" << describe(after)
        << "\nnow:" << describe(now);
    if (run.ended) {
      EXPECT_EQ(now, before) << "a refused Move is undone";
    }
  }
  EXPECT_GT(refused, 0) << "the disk was never full enough to refuse the Move";
  EXPECT_GT(completed, 0) << "the Move never had room enough";
  std::printf("[ full disk ] Move of two links: %d refused with Disk full, %d completed\n",
              refused, completed);
}

// Pages of about 10 KiB each, three of them replacing pages of the drive.
std::vector<menu_text::PageBytes> largePages() {
  std::vector<menu_text::PageBytes> pages;
  for (const char* extension : {"DAT", "002", "004", "007"}) {
    std::string bytes;
    for (int i = 0; i < 100; ++i)
      bytes += program("^Entry " + std::to_string(i), "C", "DIR", std::string(extension) + ".EXE");
    pages.push_back({extension, bytes});
  }
  return pages;
}

FileMap importOnto(SmallDisk& disk, bool& refused) {
  platform::HostFiles files(disk.table(), disk.quill());
  refused = false;
  try {
    const maintenance::ChangeLock lock(files);
    EXPECT_TRUE(lock.held());
    maintenance::importPages(files, largePages());
  } catch (const platform::FileFailure& failure) {
    EXPECT_EQ(failure.name, "Disk full");
    refused = true;
  }
  return disk.snapshot();
}

TEST(FullDisk, AnImportCompletesOrIsRefusedLeavingTheOldPagesAndBackups) {
  SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << disk.reason();
  FileMap start = startingFiles();
  start["QUILL.002.bak"] = program("^Older", "C", "OLD", "OLD.EXE");
  disk.startWith(start);
  const FileMap before = disk.snapshot();
  bool refused = false;
  const FileMap after = importOnto(disk, refused);
  ASSERT_FALSE(refused);

  int refusals = 0, completions = 0;
  for (size_t pages = 0; pages <= 16; ++pages) {
    SCOPED_TRACE(std::to_string(pages) + " pages free");
    disk.startWith(start);
    disk.leaveFree(pages);
    importOnto(disk, refused);
    (refused ? refusals : completions)++;
    const RunResult restart = restartOn(disk.table(), disk.quill());
    EXPECT_FALSE(restart.ended) << "the restart on the full disk: " << restart.end.message;
    const FileMap now = disk.snapshot();
    EXPECT_EQ(now, refused ? before : after)
        << "before:" << describe(before) << "\nafter:" << describe(after);
  }
  EXPECT_GT(refusals, 0) << "the disk was never full enough to refuse the import";
  EXPECT_GT(completions, 0) << "the import never had room enough";
  std::printf("[ full disk ] import of four pages: %d refused with Disk full, %d completed\n",
              refusals, completions);
}

// A record that crosses into a page the disk has no room for is written in
// part before the write fails: the page is put back as it was.
TEST(FullDisk, ARecordWriteThatRunsOutOfRoomLeavesThePageAsItWas) {
  SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << disk.reason();
  const std::string page(kPage - 50, 'r');  // the record's last 51 bytes need a new page
  disk.startWith({{"QUILL.DAT", page}});
  disk.leaveFree(0);
  platform::HostFiles files(disk.table(), disk.quill());
  const platform::FileHandle handle = files.open("\\QUILL\\QUILL.DAT");
  const std::string record(101, 'n');
  try {
    files.write(handle, page.size(), record);
    FAIL() << "the write did not fail";
  } catch (const platform::FileFailure& failure) {
    EXPECT_EQ(failure.name, "Disk full");
  }
  files.close(handle);
  const std::string now = disk.snapshot().at("QUILL.DAT");
  EXPECT_EQ(now.size(), page.size());
  EXPECT_TRUE(now == page) << "the page's bytes changed";
}

}  // namespace
}  // namespace faults
