// How many colours the terminal shows: its description's count, raised
// where the terminal announces more in the environment than its
// description says (xterm under TERM=xterm describes 8 colours and shows
// 256).
#pragma once

#include <functional>
#include <string_view>

#include "platform/encoder/terminal_writer.h"

namespace platform {

// An environment variable's value; null where it is not set.
using VariableLookup = std::function<const char*(const char*)>;

// The colour mode for a terminal named term whose description gives
// describedColours (below 8: none). A terminal's own announcement counts
// only under its own family of names, since the variables are inherited
// by what runs inside it: tmux and GNU screen under xterm keep
// XTERM_VERSION while TERM names them.
//   COLORTERM truecolor or 24bit     direct colour, except under GNU screen
//   XTERM_VERSION                    256 colours under xterm*
//   VTE_VERSION                      256 colours under xterm*, vte*, gnome*
//   KONSOLE_VERSION                  256 colours under xterm*, konsole*
//   KITTY_WINDOW_ID                  256 colours under xterm*, kitty*
// A description without colours stays monochrome whatever is announced.
ColourMode colourModeFor(std::string_view term, int describedColours,
                         const VariableLookup& variable);

}  // namespace platform
