// Stopping as a job, and waiting on blocked signals. SIGCONT is blocked
// around a stop: blocked, it still continues the process, and it stays
// pending, which tells a stop that happened from one the kernel dropped.
#include "qlr/job_signals.h"

#include <cerrno>
#include <ctime>
#include <initializer_list>

namespace qlr {
namespace {

template <typename Signals>
sigset_t setOf(const Signals& signals) {
  sigset_t set;
  sigemptyset(&set);
  for (const int number : signals) sigaddset(&set, number);
  return set;
}

sigset_t setOf(std::initializer_list<int> signals) {
  return setOf<std::initializer_list<int>>(signals);
}

// Takes a pending SIGCONT; true when there was one.
bool tookContinue(const sigset_t& continueOnly) {
  const timespec now{0, 0};
  bool took = false;
  while (sigtimedwait(&continueOnly, nullptr, &now) == SIGCONT) took = true;
  return took;
}

}  // namespace

bool stopUntilContinued(int sig) {
  const sigset_t continueOnly = setOf({SIGCONT});
  sigset_t before;
  sigprocmask(SIG_BLOCK, &continueOnly, &before);
  tookContinue(continueOnly);  // an old continue says nothing of this stop
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  struct sigaction old {};
  sigaction(sig, &standard, &old);
  kill(0, sig);
  // Blocked or not before, the stop is taken here.
  const sigset_t stopOnly = setOf({sig});
  sigprocmask(SIG_UNBLOCK, &stopOnly, nullptr);
  const bool continued = tookContinue(continueOnly);
  sigaction(sig, &old, nullptr);
  sigprocmask(SIG_SETMASK, &before, nullptr);
  return continued;
}

BlockedSignals::BlockedSignals(const std::vector<int>& signals) : blocked_(setOf(signals)) {
  sigprocmask(SIG_BLOCK, &blocked_, &old_);
}

BlockedSignals::~BlockedSignals() { restore(); }

int BlockedSignals::takePending(const std::vector<int>& signals) {
  if (signals.empty()) return 0;
  const sigset_t set = setOf(signals);
  const timespec now{0, 0};
  const int number = sigtimedwait(&set, nullptr, &now);
  return number > 0 ? number : 0;
}

int BlockedSignals::next() const {
  int number = -1;
  while ((number = sigwaitinfo(&blocked_, nullptr)) < 0 && errno == EINTR) {
  }
  return number;
}

void BlockedSignals::restore() const { sigprocmask(SIG_SETMASK, &old_, nullptr); }

}  // namespace qlr
