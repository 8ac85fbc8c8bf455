// The one way out: whatever ends the run (a command, a refused file
// operation, a signal) arrives here as ProgramEnd; the terminal is given
// back first, then the message is printed and the status returned.
#include "shell/program_main.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "platform/program_end.h"
#include "platform/terminal_host.h"
#include "shell/change_password.h"
#include "shell/main_loop.h"

namespace shell {
namespace {

constexpr const char* kVersion = "0.1.0";

constexpr std::string_view kChangePassword = "--change-password";

void printUsage(std::FILE* to, const char* name) {
  std::fprintf(to, "usage: %s [--help | --version]\n", name);
}

void printHelp(const edition::Edition& edition) {
  const char* name = edition.programName.data();
  printUsage(stdout, name);
  if (edition.secured) std::printf("       %s --change-password\n", name);
  std::printf(
      "\nA full-screen program menu for the terminal. Pick an entry by its hot key\n"
      "or with the cursor keys and Enter; the menu writes \\QUILL\\QUILL.BAT and\n"
      "ends, and the start command qlr runs it and brings the menu back.\n\n"
      "Drives: QUILL_DRIVE_<L> sets the directory of drive L:; drive C: is your\n"
      "home directory unless QUILL_DRIVE_C is set.\n\n"
      "Exit status: 0 the batch file was written, 1 a failure, 2 the owner\n"
      "password was set (secured edition).\n");
  if (edition.secured)
    std::printf(
        "\n--change-password asks for the current owner password, then for the new\n"
        "one twice, and stores it in this program's own file: status 0 when it was\n"
        "changed, 1 when it was refused and nothing changed.\n");
}

// What a run on the terminal does: the menu, or the change of the password.
using Run = void (*)(platform::Host& host, MenuState& state);

int runOnTerminal(const edition::Edition& edition, Run run = runMenu) {
  std::string error;
  auto opened = platform::openTerminalHost(error, edition.ownExecutable);
  if (!opened) {
    std::fprintf(stderr, "%s: %s\n", edition.programName.data(), error.c_str());
    return 1;
  }
  platform::TerminalHost& host = *opened;
  platform::ProgramEnd end{1, ""};
  try {
    MenuState state(edition);
    run(host, state);
  } catch (const platform::ProgramEnd& e) {
    end = e;
  } catch (const std::exception& e) {
    end = {1, e.what()};
  }
  host.shutdown();
  if (!end.message.empty()) std::fprintf(end.status == 1 ? stderr : stdout, "%s\n", end.message.c_str());
  return end.status;
}

}  // namespace

int programMain(int argc, char** argv, const edition::Edition& edition) {
  const char* name = edition.programName.data();
  if (argc == 2 && edition.secured && argv[1] == kChangePassword)
    return runOnTerminal(edition, runPasswordChange);
  if (argc == 2 && std::string(argv[1]) == "--help") {
    printHelp(edition);
    return 0;
  }
  if (argc == 2 && std::string(argv[1]) == "--version") {
    std::printf("%s %s\n", name, kVersion);
    return 0;
  }
  if (argc > 1) {
    std::fprintf(stderr, "%s: unknown argument '%s'\n", name, argv[1]);
    printUsage(stderr, name);
    return 1;
  }
  return runOnTerminal(edition);
}

}  // namespace shell
