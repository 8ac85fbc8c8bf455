// Tests of the files and locks their owner holds, on the host's file
// services over a temporary drive: closed and let go as they leave their
// scope, on a throw too, passed on by a move, and a close the host refuses
// at the end passed over.
#include "platform/open_file.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>

#include "platform/file_failure.h"
#include "platform/files/host_files.h"
#include "support/temp_drive.h"

namespace platform {
namespace {

// The host's file services, with the number of their files and locks held
// open, and closes that can be made to fail once the file is closed.
class CountedFiles : public HostFiles {
 public:
  using HostFiles::HostFiles;
  FileHandle create(std::string_view dosPath) override {
    return counted(HostFiles::create(dosPath));
  }
  FileHandle open(std::string_view dosPath) override { return counted(HostFiles::open(dosPath)); }
  FileHandle openRead(std::string_view dosPath) override {
    return counted(HostFiles::openRead(dosPath));
  }
  FileHandle openLocked(std::string_view dosPath) override {
    return counted(HostFiles::openLocked(dosPath));
  }
  FileHandle tryLock(std::string_view dosPath) override {
    return counted(HostFiles::tryLock(dosPath));
  }
  void close(FileHandle h) override {
    HostFiles::close(h);
    --held;
    if (refuseCloses) throw FileFailure{5, "Input/output error", ""};
  }
  void unlock(FileHandle h) override {
    HostFiles::unlock(h);
    --held;
  }

  int held = 0;
  bool refuseCloses = false;

 private:
  FileHandle counted(FileHandle h) {
    if (h != 0) ++held;
    return h;
  }
};

class OpenFileTest : public ::testing::Test {
 protected:
  test_support::TempDrive drive_{"open-file"};
  CountedFiles files_{drive_.table(), drive_.quill()};
};

TEST_F(OpenFileTest, AFileIsClosedAsItsOwnerLeavesEvenByAThrow) {
  drive_.put("QUILL.DAT", "page bytes");
  {
    const OpenFile page = OpenFile::open(files_, "\\QUILL\\QUILL.DAT");
    EXPECT_TRUE(page.isOpen());
    EXPECT_EQ(page.read(5, 5), "bytes");
    EXPECT_EQ(files_.held, 1);
  }
  EXPECT_EQ(files_.held, 0);
  EXPECT_THROW(
      {
        const OpenFile page = OpenFile::openRead(files_, "\\QUILL\\QUILL.DAT");
        throw std::runtime_error("the owner gives up");
      },
      std::runtime_error);
  EXPECT_EQ(files_.held, 0) << "the throw closed the file on its way";
  {
    const OpenFile created = OpenFile::create(files_, "\\QUILL\\QUILL.007");
    created.write(0, "new");
    created.flush();
    EXPECT_EQ(created.length(), 3u);
  }
  EXPECT_EQ(files_.held, 0);
  EXPECT_EQ(drive_.contents("QUILL.007"), "new");
}

TEST_F(OpenFileTest, AMovePassesTheFileOnAndLeavesNothingBehind) {
  drive_.put("QUILL.DAT", "page bytes");
  OpenFile first = OpenFile::openRead(files_, "\\QUILL\\QUILL.DAT");
  OpenFile second = std::move(first);
  EXPECT_FALSE(first.isOpen());  // NOLINT(bugprone-use-after-move): what a move leaves
  EXPECT_TRUE(second.isOpen());
  EXPECT_EQ(files_.held, 1);
  second = OpenFile::openRead(files_, "\\QUILL\\QUILL.DAT");
  EXPECT_EQ(files_.held, 1) << "the file it held is closed as it takes another";
  second = OpenFile();
  EXPECT_EQ(files_.held, 0);
  EXPECT_FALSE(OpenFile().isOpen());
}

TEST_F(OpenFileTest, ARefusedCloseAtTheEndIsPassedOver) {
  drive_.put("QUILL.DAT", "page bytes");
  files_.refuseCloses = true;
  EXPECT_NO_THROW({ const OpenFile page = OpenFile::open(files_, "\\QUILL\\QUILL.DAT"); });
  EXPECT_EQ(files_.held, 0);
}

TEST_F(OpenFileTest, ALockIsLetGoAsItsOwnerLeavesOrAtOnce) {
  {
    const HeldLock lock(files_, "\\QUILL\\QUILL.LCK");
    EXPECT_TRUE(lock.held());
    const HeldLock second(files_, "\\QUILL\\QUILL.LCK");
    EXPECT_FALSE(second.held()) << "one holder at a time";
    EXPECT_EQ(files_.held, 1);
  }
  EXPECT_EQ(files_.held, 0);
  HeldLock lock(files_, "\\QUILL\\QUILL.LCK");
  ASSERT_TRUE(lock.held());
  lock.release();
  EXPECT_FALSE(lock.held());
  EXPECT_EQ(files_.held, 0);
  EXPECT_TRUE(HeldLock(files_, "\\QUILL\\QUILL.LCK").held()) << "free for the next taker";
  lock.release();  // harmless when not held
  EXPECT_EQ(files_.held, 0);

  // A file opened under its lock gives the lock up with the file: the next
  // taker has it at once rather than after the five seconds' wait.
  drive_.put("QUILLPW.EXE", "executable");
  for (int taker = 1; taker <= 2; ++taker) {
    const OpenFile locked = OpenFile::openLocked(files_, "\\QUILL\\QUILLPW.EXE");
    EXPECT_TRUE(locked.isOpen()) << "taker " << taker;
    EXPECT_EQ(locked.read(0, 4), "exec");
  }
  EXPECT_EQ(files_.held, 0);
}

}  // namespace
}  // namespace platform
