// How qlr takes part in a shell's job control. It stops itself as a job
// does, with a stop signal at its default action, and learns whether it
// was stopped at all: the kernel discards such a stop in an orphaned
// process group (a login shell's cycle, a terminal window started on qlr),
// where no shell would ever continue it. While it waits for a program,
// the signals it waits for are blocked and taken one by one, so that none
// falls between a look and the wait.
#pragma once

#include <signal.h>

#include <vector>

namespace qlr {

// Stops qlr's process group with sig (SIGTSTP, SIGTTIN or SIGTTOU,
// whatever its disposition in qlr) until qlr is continued: the whole group,
// as the terminal stops its foreground group, since the shell may be
// waiting for another process of it (a script that started qlr). True when
// qlr was stopped and continued, false when the kernel discarded the stop.
bool stopUntilContinued(int sig);

class BlockedSignals {
 public:
  explicit BlockedSignals(const std::vector<int>& signals);
  ~BlockedSignals();
  BlockedSignals(const BlockedSignals&) = delete;
  BlockedSignals& operator=(const BlockedSignals&) = delete;

  // Waits for one of the blocked signals and returns its number.
  int next() const;
  // One of these (blocked) signals if it is pending, taken; 0 when none is.
  static int takePending(const std::vector<int>& signals);
  // Puts the old mask back; async-signal-safe, for a child between fork
  // and exec.
  void restore() const;

 private:
  sigset_t blocked_{};
  sigset_t old_{};
};

}  // namespace qlr
