// Ignoring signals: the keys' signals for qlr's life, others for a scope
// with the old dispositions kept for restoring.
#include "qlr/ignored_signals.h"

namespace qlr {
namespace {

constexpr int kKeySignals[] = {SIGINT, SIGQUIT, SIGTSTP};

void setAction(int number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  ::sigaction(number, &action, nullptr);
}

}  // namespace

void ignoreKeySignalsForLife(bool secured) {
  for (const int number : kKeySignals)
    if (number != SIGTSTP || secured) setAction(number, SIG_IGN);
}

void restoreKeySignals() {
  for (const int number : kKeySignals) setAction(number, SIG_DFL);
}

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
