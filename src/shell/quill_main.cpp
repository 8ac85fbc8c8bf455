// The menu program, basic edition.
#include "edition/edition.h"
#include "shell/program_main.h"

int main(int argc, char** argv) { return shell::programMain(argc, argv, edition::basic()); }
