// Regression cases the batch fuzzer found: NUL bytes in a batch line (a
// page record padded with zeros writes them) reached the program runner
// inside names, arguments and directories, where the host silently cut
// them short. A NUL reads as the blank it is on the DOS screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qlr/batch_interpreter.h"
#include "qlr_test_support.h"
#include "support/batch_lines.h"

namespace qlr {
namespace {

using namespace std::string_literals;

TEST(BatchFuzzRegression, NulIsABlankInBatchText) {
  EXPECT_EQ(dosTextToUtf8("a\0b"s), "a b");
  EXPECT_EQ(dosTextToUtf8("\0\0"s), "  ");
  EXPECT_EQ(parseBatchLine(dosTextToUtf8("tool\0\0\0"s)).words, std::vector<std::string>{"tool"});
}

TEST(BatchFuzzRegression, NoNulReachesTheRunner) {
  TempTree tree;
  const std::string tool = tree.script("c/tool", "");
  tree.dir("c/WP");
  struct Case {
    std::string line;
    std::vector<std::string> argv;
    std::string directory;  // relative to the tree
  };
  const std::vector<Case> cases = {
      {"tool arg\x04\0\0\0 x"s, {"tool", "arg\x04", "x"}, "c"},
      {"tool\0\0\0\0"s, {"tool"}, "c"},
      {"\"tool\" \"a\0b\""s, {"tool", "a b"}, "c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.line));
    DosLocation location(platform::DriveTable({{'C', tree.at("c")}}), 'C');
    RecordingConsole console;
    RecordingRunner runner;
    test_support::runLines(BatchInterpreter(location, console, runner, ""), {"@ECHO OFF", c.line});
    ASSERT_EQ(runner.runs.size(), 1u) << console.transcript;
    EXPECT_EQ(runner.runs[0].path, tool);
    EXPECT_EQ(runner.runs[0].argv, c.argv);
    EXPECT_EQ(runner.runs[0].directory, tree.at(c.directory));
  }
}

TEST(BatchFuzzRegression, NulAfterACdPathLeavesTheDirectoryClean) {
  TempTree tree;
  tree.script("c/WP/tool", "");
  DosLocation location(platform::DriveTable({{'C', tree.at("c")}}), 'C');
  RecordingConsole console;
  RecordingRunner runner;
  test_support::runLines(BatchInterpreter(location, console, runner, ""),
                         {"@ECHO OFF", "CD\\WP\0\0\0"s, "tool"});
  ASSERT_EQ(runner.runs.size(), 1u) << console.transcript;
  EXPECT_EQ(runner.runs[0].directory, tree.at("c/WP"));
  EXPECT_EQ(location.dosDirectory(), "C:\\WP");
}

}  // namespace
}  // namespace qlr
