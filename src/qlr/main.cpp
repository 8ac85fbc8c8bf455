// The start command qlr: runs the menu program, then the batch file it
// wrote, again and again, until a batch file ends without QLR or the menu
// ends without writing one. See the cycle for the rules.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/exit_status.h"
#include "platform/files/named_files.h"
#include "platform/terminal/background_start.h"
#include "platform/terminal/full_screen.h"
#include "qlr/command_line.h"
#include "qlr/controlling_terminal.h"
#include "qlr/cycle.h"
#include "qlr/foreground_runner.h"
#include "qlr/ignored_signals.h"
#include "qlr/terminal_console.h"

namespace {

// The version is the one project() names in the top CMakeLists.txt.
constexpr const char* kVersion = QUILL_VERSION;

// The directory of qlr's own executable file.
std::string selfDirectory() {
  std::string self(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
  if (n <= 0) return ".";
  self.resize(static_cast<size_t>(n));
  return self.substr(0, self.rfind('/'));
}

void printHelp(const std::string& name) {
  std::printf("%s\n", qlr::usageLine(name).c_str());
  std::printf(
      "\nRuns the menu (quill, or quillpw with --secured) in \\QUILL of the current\n"
      "drive and then the batch file \\QUILL\\QUILL.BAT it wrote; the batch file's\n"
      "QLR line brings the menu back. Programs are started directly, not through\n"
      "a shell. On first use on a drive, \\QUILL is made with the help document.\n\n"
      "%s\n"
      "Started under the name qlrpw (a link to qlr, as a login shell too), it\n"
      "runs the secured cycle without --secured.\n\n"
      "Drives: QUILL_DRIVE_<L> sets the directory of drive L:; drive C: is your\n"
      "home directory unless QUILL_DRIVE_C is set.\n",
      qlr::optionsHelp().c_str());
}

// A relative drive root was taken against the directory qlr started in;
// the menu and the programs run elsewhere, so they are given it absolute.
void passRootsOnAbsolute(const platform::DriveTable& drives) {
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::string name = std::string("QUILL_DRIVE_") + letter;
    const char* given = std::getenv(name.c_str());
    const std::optional<std::string> root = drives.root(letter);
    if (given != nullptr && *given != '\0' && root) ::setenv(name.c_str(), root->c_str(), 1);
  }
}

qlr::CycleSetup setupFor(bool secured) {
  const std::string here = selfDirectory();
  qlr::CycleSetup setup;
  setup.menuPath = qlr::menuProgramPath(here, secured);
  setup.secured = secured;
  setup.drives = platform::DriveTable::fromEnvironment();
  passRootsOnAbsolute(setup.drives);
  const std::string cwd = platform::currentDirectory();
  setup.startDrive = setup.drives.driveOf(cwd.empty() ? "/" : cwd);
  setup.helpSources = qlr::helpSourcesFor(here, QLR_DATA_DIRECTORY);
  const char* path = std::getenv("PATH");
  setup.pathVariable = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  return setup;
}

// qlr ends by the signal that came to end it, as it would have at once
// had no menu been running: its parent (a shell, timeout) sees that.
void endBy(int sig) {
  std::fflush(nullptr);
  ::signal(sig, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(sig);
}

}  // namespace

int main(int argc, char** argv) {
  // Asked of the dispositions qlr was started with, before it sets its own.
  const std::string backgroundRefusal = platform::backgroundStartRefusal();
  qlr::ignoreKeySignalsForLife(false);
  const std::string name = qlr::invokedName(argc > 0 ? argv[0] : "qlr");
  const qlr::CommandLine line = qlr::parseCommandLine(
      argc > 0 ? argv[0] : "qlr", std::vector<std::string_view>(argv + std::min(argc, 1), argv + argc));
  if (line.secured) qlr::ignoreKeySignalsForLife(true);
  switch (line.action) {
    case qlr::Action::Help: printHelp(name); return platform::kSuccessStatus;
    case qlr::Action::Version: std::printf("qlr %s\n", kVersion); return platform::kSuccessStatus;
    case qlr::Action::Usage:
      std::fprintf(stderr, "%s: %s\n%s\n", name.c_str(), line.error.c_str(),
                   qlr::usageLine(name).c_str());
      return platform::kFailureStatus;
    case qlr::Action::Run: break;
  }
  // A terminal the menu would refuse is refused before the cycle, which
  // would otherwise start the menu again and again (the secured one).
  const char* term = std::getenv("TERM");
  if (const std::string refusal = platform::terminalRefusal(term != nullptr ? term : "");
      !refusal.empty()) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), refusal.c_str());
    return platform::kFailureStatus;
  }
  if (!backgroundRefusal.empty()) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), backgroundRefusal.c_str());
    return platform::kFailureStatus;
  }
  std::string failure;
  const std::unique_ptr<qlr::ControllingTerminal> terminal =
      qlr::ControllingTerminal::open(failure);
  if (!failure.empty()) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), failure.c_str());
    return platform::kFailureStatus;
  }
  // The secured cycle keeps its child going: no key stops it.
  qlr::ForegroundRunner runner(terminal.get(), !line.secured);
  qlr::TerminalConsole console(terminal.get());
  const int status = qlr::runCycle(setupFor(line.secured), runner, console);
  if (const int sig = runner.endingSignal()) endBy(sig);
  return status;
}
