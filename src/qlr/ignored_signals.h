// The signals qlr ignores. Ctrl+C and Ctrl+\ (SIGINT, SIGQUIT) never act
// on qlr: they are ignored from its first instruction to its last, and in
// the secured cycle Ctrl+Z (SIGTSTP) too, so that no key leaves the cycle.
// The menu keeps them ignored (an ignored signal stays so across exec); a
// launched program gets their default actions back, so Ctrl+C ends it.
// Others are ignored for a while: SIGTTOU while qlr hands the terminal
// over. Their old dispositions come back at the end of the scope, and a
// child restores them before it starts its program.
#pragma once

#include <signal.h>

#include <initializer_list>
#include <utility>
#include <vector>

namespace qlr {

// Ignores the keys' signals for the rest of qlr's life.
void ignoreKeySignalsForLife(bool secured);
// In a child between fork and exec (async-signal-safe): the keys' signals
// get their default actions back.
void restoreKeySignals();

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
