// The program's entry, shared by both editions: arguments, the terminal,
// the run, and the one place where the program ends.
#pragma once

#include "edition/edition.h"

namespace shell {

// Runs the program as the edition its main chose.
int programMain(int argc, char** argv, const edition::Edition& edition);

}  // namespace shell
