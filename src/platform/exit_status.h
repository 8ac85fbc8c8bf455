// The exit statuses of the programs, as scripts and the start command see
// them: the menu's status tells qlr whether to run the batch file, and
// qlr's own tells its shell how the cycle ended.
#pragma once

namespace platform {

// The run did what it was for: the menu wrote \QUILL\QUILL.BAT (a launch
// or Quit) for qlr to run, a command of the command line was done, or
// qlr's batch file ended without QLR.
inline constexpr int kSuccessStatus = 0;
// A failure or a refusal; its line has been said.
inline constexpr int kFailureStatus = 1;
// The secured edition's first run set the owner password: nothing to run.
inline constexpr int kFirstRunStatus = 2;

// A program that signal n ended, as a shell reports it: 128 + n.
constexpr int signalStatus(int signal) { return 128 + signal; }

// The terminal went away: as for SIGHUP (signal 1).
inline constexpr int kHangUpStatus = signalStatus(1);

}  // namespace platform
