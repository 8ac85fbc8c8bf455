// Who may do what: the secured edition's start-up check and its owner and
// entry password checks. The menu's commands ask here whether the edition
// is the secured one, and the basic edition lets everything pass without
// a prompt. Outside the running menu, the usage text and the options
// offered (program_main.cpp), the gate of the command-line options
// (text_commands.cpp) and the password area (password_area.cpp) read
// Edition::secured themselves.
#pragma once

#include <string>
#include <string_view>

#include "platform/host.h"
#include "shell/menu_state.h"
#include "store/option_record.h"

namespace shell {

// Secured edition: reads and checks the password area (which may end the
// program). Basic edition: nothing.
void checkAtStartUp(platform::Host& host, MenuState& state);
// Before Edit, Add, Delete, Move and Quit.
bool ownerAllows(platform::Host& host, MenuState& state);
// Before launching (or opening the sub-page of) the chosen entry, as read.
bool entryAllows(platform::Host& host, const MenuState& state, const store::OptionRecord& entry);

// Before a command of the command line that reads or changes the menus
// (what says which, "export the menus"). The secured edition reads its
// owner password from its executable (which may end the program as at
// start-up) and asks for it on the cleared screen. Empty when the command
// may go on, else why it may not.
std::string ownerRefusesCommand(platform::Host& host, const Edition& edition,
                                std::string_view what);

}  // namespace shell
