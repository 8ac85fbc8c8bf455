// Command-line parsing and the places qlr finds its companions.
#include "qlr/command_line.h"

namespace qlr {

CommandLine parseCommandLine(const std::vector<std::string_view>& args) {
  if (args.empty()) return {};
  if (args.size() > 1) return {Action::Usage, false};
  if (args[0] == "--secured") return {Action::Run, true};
  if (args[0] == "--help") return {Action::Help, false};
  if (args[0] == "--version") return {Action::Version, false};
  return {Action::Usage, false};
}

std::string menuProgramPath(const std::string& qlrDirectory, bool secured) {
  return qlrDirectory + (secured ? "/quillpw" : "/quill");
}

std::vector<std::string> helpSourcesFor(const std::string& qlrDirectory,
                                        const std::string& dataDirectory) {
  std::vector<std::string> sources{qlrDirectory + "/QUILL.HLP",
                                   qlrDirectory + "/../share/quill/QUILL.HLP"};
  if (!dataDirectory.empty()) sources.push_back(dataDirectory + "/quill/QUILL.HLP");
  return sources;
}

}  // namespace qlr
