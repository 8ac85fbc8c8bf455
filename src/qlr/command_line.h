// The start command's arguments: none for the basic edition, --secured for
// the secured one, --help and --version; anything else is a usage error.
// Also where the menu programs and the help document are looked for.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qlr {

enum class Action { Run, Help, Version, Usage };

struct CommandLine {
  Action action = Action::Run;
  bool secured = false;

  bool operator==(const CommandLine&) const = default;
};

// args are the arguments after the program's name.
CommandLine parseCommandLine(const std::vector<std::string_view>& args);

// The menu program beside qlr: "quill", or "quillpw" for the secured edition.
std::string menuProgramPath(const std::string& qlrDirectory, bool secured);

// Where QUILL.HLP may be found, best first: beside qlr, in the share folder
// next to qlr's bin folder, in the share folder qlr was built for.
std::vector<std::string> helpSourcesFor(const std::string& qlrDirectory,
                                        const std::string& dataDirectory);

}  // namespace qlr
