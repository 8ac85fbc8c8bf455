// Scoped ignoring of signals, with the old dispositions kept for restoring.
#include "qlr/ignored_signals.h"

namespace qlr {

IgnoredSignals::IgnoredSignals(std::initializer_list<int> signals) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (const int number : signals) {
    struct sigaction old {};
    if (::sigaction(number, &ignore, &old) == 0) saved_.emplace_back(number, old);
  }
}

IgnoredSignals::~IgnoredSignals() { restore(); }

void IgnoredSignals::restore() const {
  for (const auto& [number, old] : saved_) ::sigaction(number, &old, nullptr);
}

}  // namespace qlr
