// Reading help documents into lines (line ends, the final line, the end-of-
// file mark, the cut at the capacity, blocks and long lines), fitting a
// line to the window with its tabs, and the shipped help document itself.
#include "help/text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "help_fixture.h"
#include "support/shown_bytes.h"
#include "support/temp_dir.h"

namespace help {
namespace {

using test_support::readFile;
using test_support::shown;

// Either CR LF or a bare LF ends a line, and just one CR is taken off before the LF, so "a\r\r\nb"
// keeps a CR in its first line; a CR with no LF after it is text. A final line without an end
// still counts, but nothing is counted after the last end. The 1Ah byte is dropped at the end of
// the file and kept inside a line. The runs of 4095 and 4096 letters put the CR just before and
// just after offset 4096.
TEST(LoadTextLines, LineEndsAndTheLastLine) {
  const std::string longer(300, 'w');
  struct Case {
    std::string content;
    int count;
    std::vector<std::string> lines;
  } cases[] = {
      {"", 0, {}},
      {"\x1a", 0, {}},
      {"\r\n", 1, {""}},
      {"one", 1, {"one"}},
      {"one\r\ntwo\r\n", 2, {"one", "two"}},
      {"one\ntwo", 2, {"one", "two"}},
      {"one\r\n\r\nthree\n\n", 4, {"one", "", "three", ""}},
      {"  kept as it is  \r\n", 1, {"  kept as it is  "}},
      {"a\rb\r\n", 1, {"a\rb"}},
      {"a\r", 1, {"a\r"}},
      {"a\r\r\nb", 2, {"a\r", "b"}},
      {"x\x1ay\r\n\x1a", 1, {"x\x1ay"}},
      {"tab\there\r\n", 1, {"tab\there"}},
      {std::string("nul\0byte", 8), 1, {std::string("nul\0byte", 8)}},
      {longer + "\r\nshort", 2, {longer.substr(0, kLineByteLimit), "short"}},
      {std::string(4095, 'b') + "\r\nc", 2, {std::string(kLineByteLimit, 'b'), "c"}},
      {std::string(4096, 'b') + "\r\n", 1, {std::string(kLineByteLimit, 'b')}},
  };
  for (const Case& c : cases) {
    help_test::TempDrive drive;
    drive.putHelp(c.content);
    TextLines lines(200);
    EXPECT_EQ(loadTextLines(drive.files(), "\\QUILL\\QUILL.HLP", lines), c.count)
        << shown(c.content.substr(0, 40));
    // Drops the entries past the expected ones, so that the vector comparison sees just the lines
    // of the document.
    lines.resize(c.lines.size());
    EXPECT_EQ(lines, c.lines) << shown(c.content.substr(0, 40));
  }
}

// The entries are filled beforehand because a count of 0 is also what an empty document gives; the
// first one must come back as it was.
TEST(LoadTextLines, MissingFileGivesZeroAndOpensNothing) {
  help_test::TempDrive drive;
  TextLines lines(200, "untouched");
  EXPECT_EQ(loadTextLines(drive.files(), "\\QUILL\\QUILL.HLP", lines), 0);
  EXPECT_EQ(lines.front(), "untouched");
}

// The size of the count is the number of lines stored, and a minus sign says that more followed.
// 200 lines into 200 give 200, 201 give -200; a fourth line without an end still counts as cut
// when there is room for 3.
TEST(LoadTextLines, ACapacityCutGivesTheNegativeCount) {
  struct Case {
    int lines;
    bool finalLineEnd;
    size_t capacity;
    int count;
  } cases[] = {
      {200, true, 200, 200},   {200, false, 200, 200}, {201, true, 200, -200},
      {250, true, 200, -200},  {3, true, 3, 3},        {4, false, 3, -3},
      {100000, true, 200, -200},
  };
  for (const Case& c : cases) {
    std::string content = help_test::numberedDocument(c.lines);
    if (!c.finalLineEnd) content.resize(content.size() - 2);
    help_test::TempDrive drive;
    drive.putHelp(content);
    TextLines lines(c.capacity);
    const std::string name =
        std::to_string(c.lines) + " lines" + (c.finalLineEnd ? "" : " without the last end") +
        " into " + std::to_string(c.capacity);
    EXPECT_EQ(loadTextLines(drive.files(), "\\QUILL\\QUILL.HLP", lines), c.count) << name;
    EXPECT_EQ(lines.back(), "Line " + std::string(c.capacity < 100 ? "00" : "") +
                                std::to_string(c.capacity))
        << name;
  }
}

// Only the first MiB of a document is read: what lies past it counts as
// cut (the negative count), however few lines came before; a document of
// exactly that size is whole, and its end-of-file mark still counts.
TEST(LoadTextLines, OnlyTheFirstMebibyteIsRead) {
  const std::string first = "first\r\n";
  // In the second case 7 bytes, the y's and their CR LF fill the limit exactly, so "last" begins
  // on the first byte past it. In the third the 1Ah is the last byte inside the limit.
  const struct Case {
    const char* name;
    std::string content;
    int count;
    std::string lastLine;
  } cases[] = {
      {"one long line past the limit",
       first + std::string(2 * kLargestTextBytes, 'x') + "\r\nlast\r\n", -2,
       std::string(kLineByteLimit, 'x')},
      {"a line that starts past the limit",
       first + std::string(kLargestTextBytes - first.size() - 2, 'y') + "\r\nlast\r\n", -2,
       std::string(kLineByteLimit, 'y')},
      {"exactly the limit, with the mark",
       first + std::string(kLargestTextBytes - first.size() - 1, 'z') + "\x1a", 2,
       std::string(kLineByteLimit, 'z')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    help_test::TempDrive drive;
    drive.putHelp(c.content);
    // Room for far more than two lines, so a negative count here can't come from the capacity.
    TextLines lines(200);
    const int count = loadTextLines(drive.files(), "\\QUILL\\QUILL.HLP", lines);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(lines[0], "first");
    EXPECT_EQ(lines[1], c.lastLine);
  }
}

TEST(LoadTextLines, TheFileIsClosedAgain) {
  help_test::TempDrive drive;
  drive.putHelp("a\r\nb\r\n");
  TextLines lines(200);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(loadTextLines(drive.files(), "\\QUILL\\QUILL.HLP", lines), 2);
  // Handles are taken from 1 up: a leaked one would push the next above 1.
  const platform::FileHandle next = drive.files().openRead("\\QUILL\\QUILL.HLP");
  EXPECT_EQ(next, 1);
  drive.files().close(next);
}

// The result has exactly the given width, and none at zero or below. A tab fills to the next
// multiple of 8: after 7 characters it is one blank, after 8 it is eight, and the right edge cuts
// it short. Control bytes pass through, one column each.
TEST(FitLine, TabsCutsAndFilling) {
  struct Case {
    std::string line;
    int width;
    std::string shownAs;
  } cases[] = {
      {"", 5, "     "},
      {"abc", 5, "abc  "},
      {"abcdefg", 5, "abcde"},
      {"\t", 10, std::string(10, ' ')},
      {"a\tb", 12, "a       b   "},
      {"1234567\tx", 10, "1234567 x "},
      {"12345678\tx", 20, "12345678        x   "},
      {"ab\t\tc", 20, "ab              c   "},
      {"x\ty", 4, "x   "},
      {std::string(69, 'z') + "\tq", 70, std::string(69, 'z') + " "},
      {"\x01\x1b\x7f\xff", 5, "\x01\x1b\x7f\xff "},
      {"abc", 0, ""},
      {"abc", -4, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fitLine(c.line, c.width), c.shownAs) << shown(c.line) << " in " << c.width;
}

// The help document that ships with the menu: at most 200 lines of at
// most 70 characters of text, every line ended by CR LF.
TEST(ShippedHelpDocument, FitsTheViewerAndHasDosLineEnds) {
  const std::string text = readFile(std::string(QUILL_SOURCE_DIR) + "/docs/QUILL.HLP");
  // Must stop on an empty text, where size() - 2 below would wrap round and substr would throw.
  ASSERT_FALSE(text.empty()) << "docs/QUILL.HLP is missing or empty";
  ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
  int lineNumber = 0;
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find("\r\n", start);
    ASSERT_NE(end, std::string::npos) << "line " << lineNumber + 1 << " has no CR LF";
    const std::string line = text.substr(start, end - start);
    ++lineNumber;
    EXPECT_LE(line.size(), 70u) << "line " << lineNumber << ": " << line;
    // Unsigned, so that bytes from 80h up pass as text. A tab, or a CR or LF outside a pair, stays
    // in the line and fails here.
    for (unsigned char c : line)
      EXPECT_TRUE(c >= 32 && c != 127) << "line " << lineNumber << " holds byte " << int(c);
    start = end + 2;
  }
  EXPECT_LE(lineNumber, 200);
  EXPECT_GE(lineNumber, 60) << "the guide is too thin to be of use";
}

}  // namespace
}  // namespace help
