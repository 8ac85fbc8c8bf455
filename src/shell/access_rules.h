// Who may do what: the secured edition's start-up check and its owner and
// entry password checks. This is the one place where the shell asks
// whether its edition is the secured one; the basic edition lets
// everything pass without a prompt.
#pragma once

#include <string>
#include <string_view>

#include "platform/host.h"
#include "shell/menu_state.h"

namespace shell {

// Secured edition: reads and checks the password area (which may end the
// program). Basic edition: nothing.
void checkAtStartUp(platform::Host& host, MenuState& state);
// Before Edit, Add, Delete, Move and Quit.
bool ownerAllows(platform::Host& host, MenuState& state);
// Before launching (or opening the sub-page of) the chosen entry.
bool entryAllows(platform::Host& host, MenuState& state);

// Before a command of the command line that reads or changes the menus
// (what says which, "export the menus"). The secured edition reads its
// owner password from its executable (which may end the program as at
// start-up) and asks for it on the cleared screen. Empty when the command
// may go on, else why it may not.
std::string ownerRefusesCommand(platform::Host& host, const Edition& edition,
                                std::string_view what);

}  // namespace shell
