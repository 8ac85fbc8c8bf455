// The menu program; the edition it is comes from the edition library it
// is linked with.
#include "shell/program_main.h"

int main(int argc, char** argv) { return shell::programMain(argc, argv); }
