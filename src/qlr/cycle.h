// The cycle of the start command: change to the current drive's \QUILL,
// run the menu program, and when it wrote \QUILL\QUILL.BAT in this run
// (status 0), run that batch file; a QLR line in it starts over. The
// secured cycle is left only by the menu's own end (Quit, or the first
// run's setting of the owner password): after a failure it waits for a key
// and starts the menu again. A terminal that goes away ends either.
#pragma once

#include <string>
#include <vector>

#include "platform/files/drives.h"
#include "qlr/batch_console.h"
#include "qlr/program_runner.h"

namespace qlr {

struct CycleSetup {
  std::string menuPath;  // the menu program to run
  bool secured = false;  // the secured cycle: a failure does not end it
  platform::DriveTable drives;
  char startDrive = 'C';                 // the current drive when qlr started
  std::vector<std::string> helpSources;  // where the help document may come from
  std::string pathVariable;              // PATH for the batch file's programs
};

// Runs the cycle. Returns 0 when a batch file ended without QLR; the
// menu's own status when it ended otherwise (1 a failure, 2 the owner
// password set, 128 + a signal), its message left on the screen; 1 when
// \QUILL cannot be made, the menu cannot be started or its batch not read;
// 129 when the terminal went away; 128 + the signal when one came to end
// qlr while the menu ran (see ProgramRunner::endingSignal). In the secured
// cycle only 0, 2, 129 and such an end come back.
int runCycle(const CycleSetup& setup, ProgramRunner& runner, BatchConsole& console);

}  // namespace qlr
