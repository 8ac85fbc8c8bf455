// The start command's arguments: none for the basic cycle, --secured for
// the secured one (or the name qlrpw, since a login shell gets no
// arguments), -h/--help and -V/--version; anything else is a usage error
// that names what was wrong. Also where the menu programs and the help
// document are looked for.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qlr {

enum class Action { Run, Help, Version, Usage };

struct CommandLine {
  Action action = Action::Run;
  bool secured = false;
  std::string error;  // for Usage: what was wrong, "unknown option '--bogus'"

  bool operator==(const CommandLine&) const = default;
};

// The name qlr was started under as its messages give it: the last part of
// argv[0], without the "-" a login shell's name starts with.
std::string invokedName(std::string_view argv0);

// argv0 is the name qlr was started under ("qlrpw" and a login shell's
// "-qlrpw" choose the secured cycle), args the arguments after it.
CommandLine parseCommandLine(std::string_view argv0, const std::vector<std::string_view>& args);

// "usage: qlr [-h | -V | --secured]"
std::string usageLine(std::string_view name);
// The options, one line each, for the help text.
std::string optionsHelp();

// The menu program beside qlr: "quill", or "quillpw" for the secured edition.
std::string menuProgramPath(const std::string& qlrDirectory, bool secured);

// Where QUILL.HLP may be found, best first: beside qlr, in the share folder
// next to qlr's bin folder, in the share folder qlr was built for.
std::vector<std::string> helpSourcesFor(const std::string& qlrDirectory,
                                        const std::string& dataDirectory);

}  // namespace qlr
