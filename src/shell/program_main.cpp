// The program's entry: the options of the command line, and the run on the
// terminal. Whatever ends the run (a command, a refused file operation, a
// signal) arrives here as a platform::ProgramEnd; the terminal is given
// back first, then the ending is said (way_out.h) and its status returned.
#include "shell/program_main.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cli/command_options.h"
#include "platform/cli/start_command.h"
#include "platform/exit_status.h"
#include "platform/program_end.h"
#include "platform/terminal/background_start.h"
#include "platform/terminal/terminal_host.h"
#include "screen/text_output.h"
#include "shell/change_password.h"
#include "shell/main_loop.h"
#include "shell/text_commands.h"
#include "shell/way_out.h"

namespace shell {
namespace {

// The version is the one project() names in the top CMakeLists.txt.
constexpr const char* kVersion = QUILL_VERSION;
// Outside qlr nothing runs the batch file, so choosing an entry would seem
// to do nothing.
constexpr const char* kNotUnderQlr =
    "QUILL.BAT written; start the menu with qlr to run programs from it";

int showHelp(const edition::Edition& edition, const std::optional<std::string>&);
int showVersion(const edition::Edition& edition, const std::optional<std::string>&);
int changePassword(const edition::Edition& edition, const std::optional<std::string>&);

// A command of the command line: its option, whether only the secured
// edition has it, and what runs it (returning the exit status).
struct MenuCommand {
  platform::OptionRule option;
  bool securedOnly;
  int (*run)(const edition::Edition&, const std::optional<std::string>& value);
};

// One row per option; the help text and the usage line list them in
// this order.
using Takes = platform::OptionValue;
const MenuCommand kCommands[] = {
    {{"-h", "--help", Takes::None, "", "show this help and end"}, false, showHelp},
    {{"-V", "--version", Takes::None, "", "show the version and end"}, false, showVersion},
    {{"", "--export", Takes::Optional, "FILE", "write the menus as text"}, false, exportCommand},
    {{"", "--import", Takes::Required, "FILE", "put in place the pages FILE names"}, false, importCommand},
    {{"", "--change-password", Takes::None, "", "change the owner password"}, true, changePassword},
};

// The commands this edition has, in the table's order.
std::vector<const MenuCommand*> commandsOf(const edition::Edition& edition) {
  std::vector<const MenuCommand*> commands;
  for (const MenuCommand& command : kCommands)
    if (edition.secured || !command.securedOnly) commands.push_back(&command);
  return commands;
}

std::vector<platform::OptionRule> optionsOf(const edition::Edition& edition) {
  std::vector<platform::OptionRule> options;
  for (const MenuCommand* command : commandsOf(edition)) options.push_back(command->option);
  return options;
}

int showHelp(const edition::Edition& edition, const std::optional<std::string>&) {
  const std::vector<platform::OptionRule> options = optionsOf(edition);
  std::printf("%s\n", platform::usageLine(edition.programName, options).c_str());
  std::printf(
      "\nA full-screen program menu for the terminal. Pick an entry by its hot key\n"
      "or with the cursor keys and Enter; the menu writes \\QUILL\\QUILL.BAT and\n"
      "ends, and the start command qlr runs it and brings the menu back.\n\n"
      "%s\n"
      "Drives: QUILL_DRIVE_<L> sets the directory of drive L:; drive C: is your\n"
      "home directory unless QUILL_DRIVE_C is set.\n\n"
      "Exit status: 0 the batch file was written (or the command was done), 1 a\n"
      "failure, 2 the owner password was set (secured edition).\n",
      platform::optionsHelp(options).c_str());
  if (edition.secured)
    std::printf(
        "\n--change-password asks for the current owner password, then for the new\n"
        "one twice, and stores it in this program's own file: status 0 when it was\n"
        "changed, 1 when it was refused and nothing changed.\n");
  return platform::kSuccessStatus;
}

int showVersion(const edition::Edition& edition, const std::optional<std::string>&) {
  std::printf("%s %s\n", edition.programName.data(), kVersion);
  return platform::kSuccessStatus;
}

int changePassword(const edition::Edition& edition, const std::optional<std::string>&) {
  return runOnTerminal(edition, runPasswordChange, LineForm::PasswordChange);
}

// What the host has to say of the run once the terminal is given back.
void sayHostNotes(const edition::Edition& edition, const platform::TerminalHost& host) {
  if (!host.settingNotice().empty())
    std::fprintf(stderr, "%s: %s\n", edition.programName.data(), host.settingNotice().c_str());
  if (!host.assumedTerminalNote().empty() && !platform::terminalNoted())
    std::fprintf(stderr, "%s: %s\n", edition.programName.data(),
                 host.assumedTerminalNote().c_str());
}

}  // namespace

int runOnTerminal(const edition::Edition& edition, Run run, LineForm form) {
  const std::string_view name = edition.programName;
  // qlr has asked this already, before it set its own dispositions.
  std::string error = platform::startedByStartCommand() ? "" : platform::backgroundStartRefusal();
  auto opened = error.empty() ? platform::openTerminalHost(error, edition.ownExecutable,
                                                           edition.ctrlZStops)
                              : nullptr;
  if (!opened) return sayEnding(name, platform::TerminalRefused(error).ending(), form);
  platform::TerminalHost& host = *opened;
  // Wherever keys are read, a character the page cannot hold is refused aloud.
  host.setRefusalTones(screen::errorToneList(edition.errorSound));
  // A run returns only by an ending; one that came back all the same failed.
  const platform::Ending end = endingOf([&] {
                                 MenuState state(edition);
                                 run(host, state);
                               }).value_or(platform::Ending{});
  host.shutdown();
  sayHostNotes(edition, host);
  const int status = sayEnding(name, end, form);
  if (end.kind == platform::EndingKind::Launched && !platform::startedByStartCommand())
    std::fprintf(stderr, "%s\n", kNotUnderQlr);
  return status;
}

int programMain(int argc, char** argv, const edition::Edition& edition) {
  const std::vector<platform::OptionRule> options = optionsOf(edition);
  const platform::ParsedOptions parsed =
      platform::parseOptions(options, std::vector<std::string_view>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    const char* name = edition.programName.data();
    std::fprintf(stderr, "%s: %s\n%s\n", name, parsed.error.c_str(),
                 platform::usageLine(name, options).c_str());
    return platform::kFailureStatus;
  }
  if (parsed.option >= 0)
    return commandsOf(edition)[static_cast<size_t>(parsed.option)]->run(edition, parsed.value);
  return runOnTerminal(edition, runMenu, LineForm::Menu);
}

}  // namespace shell
