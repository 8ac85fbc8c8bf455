// Command-line parsing and the places qlr finds its companions.
#include "qlr/command_line.h"

#include "platform/cli/command_options.h"

namespace qlr {
namespace {

// The name that runs the secured cycle without arguments, for a login shell.
constexpr std::string_view kSecuredName = "qlrpw";

// In the order of the actions they choose.
const std::vector<platform::OptionRule>& options() {
  using platform::OptionValue;
  // Built on the first call and kept for the life of the program, so the reference handed out
  // stays valid.
  static const std::vector<platform::OptionRule> table = {
      {"-h", "--help", OptionValue::None, "", "show this help and end"},
      {"-V", "--version", OptionValue::None, "", "show the version and end"},
      {"", "--secured", OptionValue::None, "", "run the secured cycle (quillpw)"},
  };
  return table;
}

}  // namespace

std::string invokedName(std::string_view argv0) {
  const size_t slash = argv0.rfind('/');
  std::string_view name = slash == std::string_view::npos ? argv0 : argv0.substr(slash + 1);
  // Login programs put a dash before a login shell's name, so "-qlrpw" must become "qlrpw" to
  // match. The dash goes after the path: "/bin/-qlrpw" gives "qlrpw" too.
  if (name.starts_with('-')) name.remove_prefix(1);
  return std::string(name);
}

CommandLine parseCommandLine(std::string_view argv0, const std::vector<std::string_view>& args) {
  const bool securedByName = invokedName(argv0) == kSecuredName;
  const platform::ParsedOptions parsed = platform::parseOptions(options(), args);
  if (!parsed.error.empty()) return {Action::Usage, securedByName, parsed.error};
  // The cases are row numbers in the options() table, so a row inserted or moved there must be
  // renumbered here.
  switch (parsed.option) {
    case 0: return {Action::Help, securedByName, ""};
    case 1: return {Action::Version, securedByName, ""};
    // The option asks for the secured cycle whatever the invoked name; without it the name
    // decides.
    case 2: return {Action::Run, true, ""};
    default: return {Action::Run, securedByName, ""};
  }
}

std::string usageLine(std::string_view name) { return platform::usageLine(name, options()); }

std::string optionsHelp() { return platform::optionsHelp(options()); }

std::string menuProgramPath(const std::string& qlrDirectory, bool secured) {
  return qlrDirectory + (secured ? "/quillpw" : "/quill");
}

std::vector<std::string> helpSourcesFor(const std::string& qlrDirectory,
                                        const std::string& dataDirectory) {
  // The second path serves an installed tree: from "/usr/bin" it reaches
  // "/usr/share/quill/QUILL.HLP".
  std::vector<std::string> sources{qlrDirectory + "/QUILL.HLP",
                                   qlrDirectory + "/../share/quill/QUILL.HLP"};
  // An empty directory would turn into "/quill/QUILL.HLP" at the file system's root, so it adds no
  // entry.
  if (!dataDirectory.empty()) sources.push_back(dataDirectory + "/quill/QUILL.HLP");
  return sources;
}

}  // namespace qlr
