// "Programs Menu": the entries of the main page, one level of page links
// into sub-pages, and the launch of the chosen entry.
#pragma once

#include "platform/host.h"
#include "shell/menu_state.h"

namespace shell {

// Returns to the main loop for Esc, the idle timeout, an empty or
// unlistable page and a cleared entry; a launch ends the program.
void browsePrograms(platform::Host& host, MenuState& state);

}  // namespace shell
