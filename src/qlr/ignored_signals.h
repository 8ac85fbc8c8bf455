// Signals ignored for a while: SIGINT and SIGQUIT while a program runs in
// the foreground (Ctrl+C ends that program, not qlr), SIGTTOU while qlr
// hands the terminal over. The old dispositions come back at the end of
// the scope, and a child restores them before it starts its program.
#pragma once

#include <signal.h>

#include <initializer_list>
#include <utility>
#include <vector>

namespace qlr {

class IgnoredSignals {
 public:
  explicit IgnoredSignals(std::initializer_list<int> signals);
  ~IgnoredSignals();
  IgnoredSignals(const IgnoredSignals&) = delete;
  IgnoredSignals& operator=(const IgnoredSignals&) = delete;

  // Puts the old dispositions back; only async-signal-safe calls, for use
  // in a child between fork and exec.
  void restore() const;

 private:
  std::vector<std::pair<int, struct sigaction>> saved_;
};

}  // namespace qlr
