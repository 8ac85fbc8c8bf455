// The program's entry, shared by both editions: arguments, the terminal,
// the run, and the one place where the program ends.
#pragma once

namespace shell {

int programMain(int argc, char** argv);

}  // namespace shell
