// The command lines of the programs: each program lists its options in a
// table, and one parser reads any of them as users expect (-h and --help,
// --name=VALUE or --name VALUE, "-" as a value), one option at a time.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class OptionValue { None, Optional, Required };

struct OptionRule {
  std::string_view shortName;  // "-h"; empty when there is none
  std::string_view longName;   // "--help"
  OptionValue value = OptionValue::None;
  std::string_view valueName;  // "FILE", for the usage line
  std::string_view help;       // one line for the help text
};

// What the arguments ask: no option (option -1), one option of the table
// with its value, or a mistake in error ("unknown option '--bogus'").
struct ParsedOptions {
  int option = -1;
  std::optional<std::string> value;
  std::string error;
};

// args are the arguments after the program's name.
ParsedOptions parseOptions(const std::vector<OptionRule>& table,
                           const std::vector<std::string_view>& args);

// "usage: quill [-h | -V | --export [FILE]]"
std::string usageLine(std::string_view program, const std::vector<OptionRule>& table);
// One line per option, "  -h, --help          show this help", each ending in a line feed.
std::string optionsHelp(const std::vector<OptionRule>& table);

}  // namespace platform
