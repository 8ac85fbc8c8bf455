// The real program runner: fork and execve, never a shell. The program gets
// a process group of its own, made the terminal's foreground group, so
// Ctrl+C reaches it and not qlr, which ignores it; qlr takes the terminal
// back afterwards. Without a terminal the hand-over is left out. As a
// shell does after cd, the program finds its directory in PWD and the one
// before in OLDPWD. The menu, and only the menu, finds the start command's
// mark in its environment (and from the second menu on, the mark that its
// notes have been said), and inherits the launch lock's descriptor.
//
// qlr and its child are one job for the shell that started qlr. In the
// background qlr waits, stopped, before it hands the terminal on. Where stops
// are relayed (the basic cycle), a stop of the child (Ctrl+Z) stops qlr too,
// and a stop of qlr's own group is passed on to the child; once the shell
// continues qlr in the foreground, the child gets the terminal back and is
// continued. The secured cycle continues a stopped child at once.
//
// No menu outlives its qlr: a signal that would end qlr while the menu
// runs (SIGTERM, a hang-up) goes on to the menu's process group, and qlr
// ends by it only once the menu has ended and given the terminal back. A
// launched program is left to the signals it gets itself.
#pragma once

#include <string>
#include <vector>

#include "qlr/controlling_terminal.h"
#include "qlr/job_signals.h"
#include "qlr/program_runner.h"

namespace qlr {

class ForegroundRunner : public ProgramRunner {
 public:
  ForegroundRunner(const ControllingTerminal* terminal, bool relayStops);

  RunResult run(const std::string& path, const std::vector<std::string>& argv,
                const std::string& directory) override;
  RunResult runMenu(const std::string& path, const std::string& directory,
                    int launchLock) override;
  int endingSignal() const override { return ending_; }

 private:
  RunResult start(const std::string& path, const std::vector<std::string>& argv,
                  const std::string& directory, bool keySignalsIgnored, int launchLock = -1);
  // The signals qlr blocks while it waits for a program: for the menu also
  // the ending ones, which it passes on.
  std::vector<int> waitedSignals(bool menu) const;
  RunResult waitFor(pid_t child, const BlockedSignals& waited, bool menu);
  // Continues a child that stopped with sig, first stopping along with it
  // where stops are relayed; the menu is instead given an ending signal
  // that came for qlr meanwhile.
  void continueStopped(pid_t child, int sig, bool menu);
  // Sends qlr's own end to the menu's process group, continued so that it
  // can act on it even when stopped, and notes it.
  void passOn(pid_t child, int sig);
  // qlr's environment with PWD and OLDPWD for a program run in directory,
  // with the start command's mark for the menu and without it otherwise;
  // the launch lock's descriptor named when it has one.
  std::vector<std::string> environmentFor(const std::string& directory, bool menu,
                                          int launchLock);

  const ControllingTerminal* terminal_;  // may be null
  bool relayStops_;
  std::vector<int> endings_;  // the ending signals not ignored when qlr started
  int ending_ = 0;            // the first of them that came while the menu ran
  std::string pwd_;     // the directory of the last run, as a shell's PWD
  std::string oldPwd_;  // the one before it
  bool menuStarted_ = false;  // a menu has run in this cycle
};

}  // namespace qlr
