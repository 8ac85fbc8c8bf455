// The signals whose default action ends a program, besides those of a
// crash: the menu ends through its way out when one comes, and qlr passes
// one on to the menu it runs before it ends itself.
#pragma once

#include <signal.h>

#include <vector>

namespace platform {

inline std::vector<int> endingSignals() {
  std::vector<int> signals = {SIGHUP,    SIGTERM, SIGALRM, SIGUSR1, SIGUSR2,  SIGXCPU,
                              SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSTKFLT};
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) signals.push_back(sig);
  return signals;
}

}  // namespace platform
