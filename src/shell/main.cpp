// The menu program; the edition it is comes from the edition library it
// is linked with. Ctrl+C and Ctrl+\ are keys from its first instruction on.
#include "platform/terminal_signals.h"
#include "shell/program_main.h"

int main(int argc, char** argv) {
  platform::ignoreSignalsForLife();
  return shell::programMain(argc, argv);
}
