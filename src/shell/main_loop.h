// Start-up and the main menu loop: the backdrop, the credits box once per
// run, the seven-item main menu and its dispatch.
#pragma once

#include "platform/host.h"
#include "shell/menu_state.h"

namespace shell {

// The main menu's item numbers.
enum MainMenuItem { kPrograms = 1, kEdit, kAdd, kDelete, kMove, kHelp, kQuit };

// Runs the menu until an ending ends the run (it throws a
// platform::ProgramEnd: a launch, Quit, a refusal at start-up, a signal,
// a file operation the host refused): the start-up steps, then the main
// loop.
void runMenu(platform::Host& host, MenuState& state);
// The main loop alone, for a state whose start-up is done (tests of the
// secured edition give the owner password here instead of reading it from
// the executable).
void runMainLoop(platform::Host& host, MenuState& state);

}  // namespace shell
