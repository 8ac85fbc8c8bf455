// The menu program, basic edition. Ctrl+C and Ctrl+\ are keys from its
// first instruction on.
#include "edition/edition.h"
#include "platform/terminal/terminal_signals.h"
#include "shell/program_main.h"

int main(int argc, char** argv) {
  platform::ignoreSignalsForLife();
  return shell::programMain(argc, argv, edition::basic());
}
