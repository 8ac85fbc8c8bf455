// Whether the program was started as an asynchronous list (`qlr &`) of a
// shell without job control: a script, a subshell. Such a shell goes on
// with the terminal, and when its job ends an interactive shell above it
// takes the terminal back with the modes that stand then as its own; a
// full-screen program there would leave the terminal raw for whatever the
// shell runs next. POSIX marks such a list: its standard input is
// /dev/null, SIGINT and SIGQUIT are ignored in it.
#pragma once

#include <string>

namespace platform {

// The line the program is refused with, before it touches the terminal,
// where it was started that way; empty otherwise. Read before the program
// sets any disposition of its own.
std::string backgroundStartRefusal();

}  // namespace platform
