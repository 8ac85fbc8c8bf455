// Tests of batch line parsing: every line the menu writes, the same lines in
// lower case and with odd spacing, and program lines whose shell characters
// must stay plain arguments. Also the code page 437 text of ECHO lines.
#include "qlr/batch_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qlr {
namespace {

// One readable text per parsed line, so that a failing case shows what came out.
std::string describe(const BatchLine& line) {
  // Indexed by the numeric value of LineKind, so the names must stand in the order of the
  // enumerators; a kind added or moved there needs the same change here.
  static const char* const kNames[] = {"Blank",       "Comment",         "EchoOff",     "EchoOn",
                                       "EchoState",   "EchoText",        "ClearScreen", "Pause",
                                       "ChangeDrive", "ChangeDirectory", "RunMenu",     "Program"};
  std::string text = kNames[static_cast<int>(line.kind)];
  if (line.quiet) text += " quiet";
  // Text is shown for these two kinds alone, in brackets so that blanks at its ends and an empty
  // text can be seen: a bare CD gives "ChangeDirectory []".
  if (line.kind == LineKind::EchoText || line.kind == LineKind::ChangeDirectory)
    text += " [" + line.text + "]";
  // Starting from a std::string makes + append the drive; a bare literal plus a char would be
  // pointer arithmetic.
  if (line.kind == LineKind::ChangeDrive) text += std::string(" ") + line.drive;
  // Words are shown for every kind, so a command that left stray words behind fails its case.
  // Brackets around each word tell <two words> from <two> <words> and show an empty word as <>.
  for (const std::string& word : line.words) text += " <" + word + ">";
  return text;
}

struct LineCase {
  std::string input;
  std::string expected;  // describe() of the parsed line
};

void expectParses(const std::vector<LineCase>& cases) {
  for (const LineCase& c : cases) {
    // A failure is reported at this line whichever test called, so the message quotes the input;
    // EXPECT lets the remaining cases run.
    EXPECT_EQ(describe(parseBatchLine(c.input)), c.expected) << "line: [" << c.input << "]";
  }
}

TEST(BatchLineTest, CommandsTheMenuWrites) {
  expectParses({
      {"ECHO OFF", "EchoOff"},
      {"CLS", "ClearScreen"},
      {"ECHO Loading ......... Word Processor           ",
       "EchoText [Loading ......... Word Processor           ]"},
      {"C:", "ChangeDrive C"},
      {"CD\\WP", "ChangeDirectory [\\WP]"},
      {"CD\\", "ChangeDirectory [\\]"},
      {"CD\\GAMES\\CHESS", "ChangeDirectory [\\GAMES\\CHESS]"},
      {"PAUSE", "Pause"},
      {"CD\\QUILL", "ChangeDirectory [\\QUILL]"},
      {"QLR", "RunMenu"},
      {"WP ", "Program <WP>"},
      {"WP /S REPORT.TXT", "Program <WP> </S> <REPORT.TXT>"},
  });
}

// The drive letter comes out in upper case, while a directory keeps the case it was written in.
TEST(BatchLineTest, CommandsIgnoreCaseAndSpacing) {
  expectParses({
      {"echo off", "EchoOff"},
      {"Echo On", "EchoOn"},
      {"  ECHO   OFF  ", "EchoOff"},
      {"cls", "ClearScreen"},
      {"pause", "Pause"},
      {"qlr", "RunMenu"},
      {"d:", "ChangeDrive D"},
      {"  e:  ", "ChangeDrive E"},
      {"cd\\games", "ChangeDirectory [\\games]"},
      {"CD \\WP", "ChangeDirectory [\\WP]"},
      {"cd ..", "ChangeDirectory [..]"},
      {"CD..", "ChangeDirectory [..]"},
      {"chdir \\x", "ChangeDirectory [\\x]"},
      {"CD", "ChangeDirectory []"},
      {"rem a note", "Comment"},
      {"@ECHO OFF", "EchoOff quiet"},
  });
}

// One blank after ECHO is the separator and the rest is text, so of two blanks one stays. OFF
// switches echo only when it stands alone, and "ECHO." gives an empty text where a bare ECHO asks
// for the state.
TEST(BatchLineTest, EchoTextKeepsItsBlanksAndWords) {
  expectParses({
      {"ECHO", "EchoState"},
      {"ECHO   ", "EchoState"},
      {"ECHO hello world", "EchoText [hello world]"},
      {"ECHO  two blanks", "EchoText [ two blanks]"},
      {"ECHO OFF the wall", "EchoText [OFF the wall]"},
      {"ECHO.", "EchoText []"},
      {"ECHO; touch X", "Program <ECHO;> <touch> <X>"},
      {"ECHOES", "Program <ECHOES>"},
  });
}

TEST(BatchLineTest, BlankLinesDoNothing) {
  expectParses({{"", "Blank"}, {"   ", "Blank"}, {"\t", "Blank"}, {"@", "Blank quiet"}});
}

// A command name counts only as a whole word, except that CD may run straight into a backslash or
// dot, though not a slash. A drive change is one letter and a colon with nothing after it.
TEST(BatchLineTest, LookalikesAreProgramsNotCommands) {
  expectParses({
      {"CLSX", "Program <CLSX>"},
      {"CDROM", "Program <CDROM>"},
      {"QLRX", "Program <QLRX>"},
      {"PAUSED", "Program <PAUSED>"},
      {"C:X", "Program <C:X>"},
      {"1:", "Program <1:>"},
      {"CD/x", "Program <CD/x>"},
  });
}

// Only blanks split these lines; single quotes do not group, so 'a b' becomes two words that keep
// their quote marks.
TEST(BatchLineTest, ShellCharactersStayPlainArguments) {
  expectParses({
      {"prog ; touch X", "Program <prog> <;> <touch> <X>"},
      {"prog; touch X", "Program <prog;> <touch> <X>"},
      {"prog $(id)", "Program <prog> <$(id)>"},
      {"prog `id`", "Program <prog> <`id`>"},
      {"prog a|b", "Program <prog> <a|b>"},
      {"prog > out", "Program <prog> <>> <out>"},
      {"prog && rm -rf x", "Program <prog> <&&> <rm> <-rf> <x>"},
      {"prog * ~ $HOME", "Program <prog> <*> <~> <$HOME>"},
      {"prog 'a b'", "Program <prog> <'a> <b'>"},
  });
}

// A quote can open or close inside a word: a"b c"d is the one word ab cd. An empty pair still
// makes a word, and an unclosed quote runs to the end of the line.
TEST(BatchLineTest, DoubleQuotesGroupAndAreRemoved) {
  expectParses({
      {"prog \"two words\" x", "Program <prog> <two words> <x>"},
      {"\"my prog\" arg", "Program <my prog> <arg>"},
      {"prog a\"b c\"d", "Program <prog> <ab cd>"},
      {"prog \"\" end", "Program <prog> <> <end>"},
      {"prog \"open to the end", "Program <prog> <open to the end>"},
      {"prog \"; touch X\"", "Program <prog> <; touch X>"},
      {"prog\t tab", "Program <prog> <tab>"},
  });
}

TEST(BatchLineTest, CodePage437TextBecomesUtf8) {
  EXPECT_EQ(dosTextToUtf8("caf\x82"), "caf\xc3\xa9");                // e acute
  EXPECT_EQ(dosTextToUtf8("\xb0\xdb"), "\xe2\x96\x91\xe2\x96\x88");  // light shade, full block
  // The tab has to survive as a tab, since it separates words when converted text is parsed.
  EXPECT_EQ(dosTextToUtf8("plain\tASCII ; |"), "plain\tASCII ; |");
}

}  // namespace
}  // namespace qlr
