// Who may do what: the secured edition's start-up check and its owner and
// entry password checks. This is the one place where the shell asks
// whether its edition is the secured one; the basic edition lets
// everything pass without a prompt.
#pragma once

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

}  // namespace shell
