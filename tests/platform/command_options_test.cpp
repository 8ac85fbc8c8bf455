// The one command-line parser on a table like the programs' own: short and
// long names, values after "=" or as the next word, "-" as a value, and
// each kind of mistake named in words.
#include "platform/cli/command_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace platform {
namespace {

// Feeds argument lists to parseOptions and checks the option chosen, its value and the words of
// the error; usageLine and optionsHelp then print the same table. The order of the rows matters,
// because an option comes back as its index here, 0 for -h up to 3 for --import, and the printed
// texts list the options in this order. An empty first name marks an option with a long form only.
const std::vector<OptionRule> kTable = {
    {"-h", "--help", OptionValue::None, "", "show this help"},
    {"-V", "--version", OptionValue::None, "", "show the version"},
    {"", "--export", OptionValue::Optional, "FILE", "write the menus"},
    {"", "--import", OptionValue::Required, "FILE", "read the menus"},
};

TEST(CommandOptions, ArgumentsGiveAnOptionItsValueOrAMistake) {
  const struct Case {
    // Views of string literals, so they stay valid for the whole test.
    std::vector<std::string_view> args;
    // -1 where no option is chosen: with an empty error for no arguments at all, with a text for a
    // mistake.
    int option;
    // No value and an empty value differ: "--export" expects nullopt, "--export=" expects "".
    std::optional<std::string> value;
    std::string error;
  } cases[] = {
      {{}, -1, std::nullopt, ""},
      {{"-h"}, 0, std::nullopt, ""},
      {{"--help"}, 0, std::nullopt, ""},
      {{"-V"}, 1, std::nullopt, ""},
      {{"--version"}, 1, std::nullopt, ""},
      {{"--export"}, 2, std::nullopt, ""},
      {{"--export", "menus.txt"}, 2, "menus.txt", ""},
      {{"--export=menus.txt"}, 2, "menus.txt", ""},
      {{"--export", "-"}, 2, "-", ""},
      {{"--export="}, 2, "", ""},
      {{"--import", "menus.txt"}, 3, "menus.txt", ""},
      {{"--import", "-"}, 3, "-", ""},
      {{"--import", "--odd-name"}, 3, "--odd-name", ""},  // a value it needs is taken as it is
      {{"--bogus"}, -1, std::nullopt, "unknown option '--bogus'"},
      {{"--bogus=1"}, -1, std::nullopt, "unknown option '--bogus'"},
      {{"-x"}, -1, std::nullopt, "unknown option '-x'"},
      {{"-help"}, -1, std::nullopt, "unknown option '-help'"},
      {{"file"}, -1, std::nullopt, "unexpected argument 'file'"},
      {{"--import"}, -1, std::nullopt, "option '--import' needs a FILE"},
      {{"--help=yes"}, -1, std::nullopt, "option '--help' takes no value"},
      {{"--export", "--bogus"}, -1, std::nullopt, "unknown option '--bogus'"},
      {{"--export", "a", "b"}, -1, std::nullopt, "unexpected argument 'b'"},
      {{"-h", "-V"}, -1, std::nullopt, "one option at a time: '-V' after '-h'"},
  };
  for (const Case& c : cases) {
    const ParsedOptions parsed = parseOptions(kTable, c.args);
    const std::string args = testing::PrintToString(c.args);
    EXPECT_EQ(parsed.option, c.option) << args;
    EXPECT_EQ(parsed.value, c.value) << args;
    EXPECT_EQ(parsed.error, c.error) << args;
  }
}

TEST(CommandOptions, UsageAndHelpComeFromTheTable) {
  // Brackets mark a value that may be left out, and a short name stands in for the long one where
  // there is one.
  EXPECT_EQ(usageLine("quill", kTable), "usage: quill [-h | -V | --export [FILE] | --import FILE]");
  // The descriptions start in one column, 24 characters in, whatever the length of the names.
  EXPECT_EQ(optionsHelp(kTable),
            "  -h, --help            show this help\n"
            "  -V, --version         show the version\n"
            "  --export [FILE]       write the menus\n"
            "  --import FILE         read the menus\n");
}

}  // namespace
}  // namespace platform
