// A menu program whose run meets a refused file operation that no command
// catches: it draws the backdrop, waits for a key and throws the
// FileFailure a file service throws for a full disk. The run must end by
// the program's one way out, never by the crash handler.
#include <cerrno>

#include "edition/edition.h"
#include "platform/file_failure.h"
#include "platform/terminal/terminal_signals.h"
#include "screen/windows.h"
#include "shell/program_main.h"

namespace {

[[noreturn]] void failAfterAKey(platform::Host& host, shell::MenuState& /*state*/) {
  screen::drawBackdrop(host.console());
  host.nextInput();
  throw platform::FileFailure{ENOSPC, "Disk full", "/nowhere/QUILL/QUILL.BAT"};
}

}  // namespace

int main() {
  platform::ignoreSignalsForLife();
  return shell::runOnTerminal(edition::basic(), failAfterAKey, shell::LineForm::Menu);
}
