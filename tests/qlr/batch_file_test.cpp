// Tests of reading the batch file a line at a time: the lines as the whole
// file's split gives them, split at CR LF and LF, an over-long line cut and
// its rest passed over,
// a huge file read with a small, fixed amount of memory, and the file
// opened only on a drive and only when it is a regular file.
#include "qlr/batch_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "qlr_test_support.h"
#include "support/batch_lines.h"

namespace qlr {
namespace {

class BatchFileTest : public ::testing::Test {
 protected:
  std::vector<std::string> linesOf(const std::string& path) {
    BatchFile file(drives, path);
    EXPECT_EQ(file.failure(), "");
    std::vector<std::string> lines;
    while (std::optional<std::string> line = file.nextLine()) lines.push_back(*line);
    return lines;
  }

  TempTree tree;
  platform::DriveTable drives{{{'C', tree.dir("c")}}};
};

TEST_F(BatchFileTest, GivesTheLinesTheWholeFileSplitGives) {
  const std::string texts[] = {"ECHO OFF\r\nCLS\r\nQLR\r\n", "a\nb", "a\r\n\r\n\nb\r\n", "",
                               "\n", "one line", "cr\rinside\r\n", std::string("n\0ul\n", 5)};
  for (const std::string& text : texts) {
    SCOPED_TRACE("\"" + text + "\"");
    EXPECT_EQ(linesOf(tree.file("c/QUILL.BAT", text)), test_support::splitBatchLines(text));
  }
}

TEST_F(BatchFileTest, SplitsAtCrLfAndLf) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"ECHO OFF\r\nCD\\\r\n", {"ECHO OFF", "CD\\"}},
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb", {"a", "b"}},
      {"a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"", {}},
      {"a\rb\r\n", {"a\rb"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(linesOf(tree.file("c/QUILL.BAT", c.bytes)), c.lines) << "bytes: [" << c.bytes << "]";
  }
}

TEST_F(BatchFileTest, AnOverLongLineIsCutAndItsRestPassedOver) {
  const std::string longLine(3 * BatchFile::kLongestLine + 17, 'x');
  const std::vector<std::string> lines =
      linesOf(tree.file("c/QUILL.BAT", "first\r\n" + longLine + "\r\nlast\r\n"));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "first");
  EXPECT_EQ(lines[1], std::string(BatchFile::kLongestLine, 'x'));
  EXPECT_EQ(lines[2], "last");
}

// A 1 GiB file (sparse, so the test costs no disk) of one line without a
// line feed, then a last line: read through in a child whose peak memory
// is reported back; it stays far below the file's size.
TEST_F(BatchFileTest, AHugeFileIsReadWithLittleMemory) {
  const std::string path = tree.file("c/QUILL.BAT", "");
  const off_t huge = off_t{1} << 30;
  {
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, huge), 0);
    ASSERT_EQ(::pwrite(fd, "\nQLR\r\n", 6, huge), 6);
    ::close(fd);
  }
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    BatchFile file(drives, path);
    long lines = 0;
    std::string last;
    while (std::optional<std::string> line = file.nextLine()) last = *line, ++lines;
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const long result[3] = {lines, last == "QLR" ? 1L : 0L, usage.ru_maxrss};
    (void)!::write(report[1], result, sizeof result);
    ::_exit(0);
  }
  long result[3] = {};
  ASSERT_EQ(::read(report[0], result, sizeof result), static_cast<ssize_t>(sizeof result));
  ::waitpid(child, nullptr, 0);
  ::close(report[0]);
  ::close(report[1]);
  EXPECT_EQ(result[0], 2) << "the long line and the last";
  EXPECT_EQ(result[1], 1) << "the last line is QLR";
  EXPECT_LT(result[2], 256 * 1024) << "peak resident KiB";
  std::printf("[ batch ] 1 GiB batch file read with a peak of %ld KiB resident\n", result[2]);
}

TEST_F(BatchFileTest, OpensOnlyARegularFileOnADrive) {
  tree.file("elsewhere/QUILL.BAT", "ECHO from off the drive\r\n");
  fs::create_symlink(tree.at("elsewhere/QUILL.BAT"), tree.at("c/LINKED.BAT"));
  ASSERT_EQ(::mkfifo(tree.at("c/PIPE.BAT").c_str(), 0644), 0);
  fs::create_directory(tree.at("c/DIR.BAT"));
  const std::pair<std::string, std::string> cases[] = {
      {"c/LINKED.BAT", "Path not found"},
      {"c/PIPE.BAT", "File not found"},
      {"c/DIR.BAT", "File not found"},
      {"c/MISSING.BAT", "File not found"},
  };
  for (const auto& [name, failure] : cases) {
    SCOPED_TRACE(name);
    BatchFile file(drives, tree.at(name));
    EXPECT_EQ(file.failure(), failure);
    EXPECT_FALSE(file.nextLine());
  }
}

}  // namespace
}  // namespace qlr
