// The menu program, secured edition: the same program with the other
// edition chosen.
#include "edition/edition.h"
#include "shell/program_main.h"

int main(int argc, char** argv) { return shell::programMain(argc, argv, edition::secured()); }
