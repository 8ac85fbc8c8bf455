// The program's entry, shared by both editions: arguments, the terminal,
// the run, and the one place where the program ends.
#pragma once

#include "edition/edition.h"
#include "platform/host.h"
#include "shell/menu_state.h"
#include "shell/way_out.h"

namespace shell {

// Runs the program as the edition its main chose.
int programMain(int argc, char** argv, const edition::Edition& edition);

// What a run on the terminal does: the menu, or the change of the password.
using Run = void (*)(platform::Host& host, MenuState& state);

// Runs run on the terminal until an ending ends it, gives the terminal
// back and says the ending in the form; returns the exit status. Without
// a terminal the run is refused with status 1.
int runOnTerminal(const edition::Edition& edition, Run run, LineForm form);

}  // namespace shell
