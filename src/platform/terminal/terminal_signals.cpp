// The signal plumbing of a menu run. The only process-wide state is what
// the handlers need: the self-pipe, the stop flag, and for the crash
// handler the terminal's descriptor, saved modes and restore bytes.
#include "platform/terminal/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/terminal/ending_signals.h"

namespace platform {
namespace {

struct HandlerState {
  int ttyFd = -1;
  termios saved{};
  termios own{};  // the modes the program set; none before it sets them
  char restoreBytes[128] = {};
  size_t restoreLength = 0;
  int pipeRead = -1;
  int pipeWrite = -1;
  volatile sig_atomic_t stopPending = 0;
  volatile sig_atomic_t continues = 0;  // SIGCONTs that arrived, counted
  volatile sig_atomic_t ending = 0;     // a signal that ends the program arrived
};
HandlerState g_handlers;  // NOLINT: the one process-wide state, for the handlers

constexpr int kStopSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
constexpr int kLifeIgnored[] = {SIGINT, SIGQUIT, SIGPIPE, SIGXFSZ};

bool isStopSignal(int sig) { return sig == SIGTSTP || sig == SIGTTIN || sig == SIGTTOU; }

void onSignal(int sig) {
  const int savedErrno = errno;
  if (isStopSignal(sig)) g_handlers.stopPending = 1;
  if (sig == SIGCONT) g_handlers.continues = g_handlers.continues + 1;
  if (!isStopSignal(sig) && sig != SIGCONT && sig != SIGWINCH) g_handlers.ending = 1;
  const unsigned char byte = static_cast<unsigned char>(sig);
  if (g_handlers.pipeWrite >= 0) (void)!::write(g_handlers.pipeWrite, &byte, 1);
  errno = savedErrno;
}

// As the way out does: only a terminal that still holds the program's own
// modes is given back, also from the background.
void onCrash(int sig) {
  if (g_handlers.ttyFd >= 0 && terminalHolds(g_handlers.ttyFd, g_handlers.own)) {
    signal(SIGTTOU, SIG_IGN);
    (void)!::write(g_handlers.ttyFd, g_handlers.restoreBytes, g_handlers.restoreLength);
    tcsetattr(g_handlers.ttyFd, TCSADRAIN, &g_handlers.saved);
  }
  signal(sig, SIG_DFL);
  raise(sig);
}

void setAction(int sig, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(sig, &action, nullptr);
}

bool ignoredNow(int sig) {
  struct sigaction old {};
  return sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN;
}

}  // namespace

bool terminalHolds(int ttyFd, const termios& modes) {
  termios now{};
  if (tcgetattr(ttyFd, &now) != 0) return false;
  if (now.c_iflag != modes.c_iflag || now.c_oflag != modes.c_oflag ||
      now.c_cflag != modes.c_cflag || now.c_lflag != modes.c_lflag)
    return false;
  for (size_t i = 0; i < NCCS; ++i)
    if (now.c_cc[i] != modes.c_cc[i]) return false;
  return true;
}

OutputFromTheBackground::OutputFromTheBackground() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGTTOU, &ignore, &old_);
}

OutputFromTheBackground::~OutputFromTheBackground() { sigaction(SIGTTOU, &old_, nullptr); }

void ignoreSignalsForLife() {
  for (int sig : kLifeIgnored) setAction(sig, SIG_IGN, 0);
}

bool SignalWatch::start(int ttyFd, const termios& saved, std::string_view leaveBytes) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  g_handlers.ttyFd = ttyFd;
  g_handlers.saved = saved;
  g_handlers.restoreLength = std::min(leaveBytes.size(), sizeof g_handlers.restoreBytes);
  std::memcpy(g_handlers.restoreBytes, leaveBytes.data(), g_handlers.restoreLength);
  g_handlers.pipeRead = fds[0];
  g_handlers.pipeWrite = fds[1];
  const auto install = [this](int sig, void (*handler)(int), int flags) {
    setAction(sig, handler, flags);
    installed_.push_back(sig);
  };
  // The ending signals end the program through main(), with the terminal
  // given back.
  for (int sig : endingSignals())
    if (!ignoredNow(sig)) install(sig, onSignal, 0);
  // No restart for the stops: a read or write they interrupt returns, so
  // that the stop is acted on.
  for (int sig : kStopSignals) install(sig, onSignal, 0);
  install(SIGCONT, onSignal, SA_RESTART);
  install(SIGWINCH, onSignal, SA_RESTART);
  for (int sig : kCrashSignals) install(sig, onCrash, SA_RESETHAND);
  return true;
}

SignalWatch::~SignalWatch() {
  for (int sig : installed_) setAction(sig, SIG_DFL, 0);
  g_handlers.ttyFd = -1;
  if (g_handlers.pipeRead >= 0) ::close(g_handlers.pipeRead);
  if (g_handlers.pipeWrite >= 0) ::close(g_handlers.pipeWrite);
  g_handlers.pipeRead = g_handlers.pipeWrite = -1;
}

void SignalWatch::noteOwnModes(const termios& own) { g_handlers.own = own; }

int SignalWatch::fd() const { return g_handlers.pipeRead; }

PendingSignals SignalWatch::take() {
  PendingSignals pending;
  unsigned char byte = 0;
  while (g_handlers.pipeRead >= 0 && ::read(g_handlers.pipeRead, &byte, 1) == 1) {
    const int sig = byte;
    if (sig == SIGWINCH) {
      pending.resized = true;
    } else if (sig == SIGCONT) {
      pending.continued = true;
    } else if (isStopSignal(sig)) {
      pending.stop = sig;
    } else if (pending.ending == 0) {
      pending.ending = sig;
    }
  }
  return pending;
}

bool SignalWatch::stopPending() { return g_handlers.stopPending != 0; }

bool SignalWatch::endingArrived() { return g_handlers.ending != 0; }

// The whole process group stops, as for the terminal's own stop character:
// the shell that waits for the job may be waiting for another of its
// processes (a script that started the program). The continue's handler
// runs before kill() returns: a count that did not move means the stop was
// dropped.
bool SignalWatch::stopWith(int sig) {
  g_handlers.stopPending = 0;
  const sig_atomic_t continuesBefore = g_handlers.continues;
  setAction(sig, SIG_DFL, 0);
  sigset_t only{};
  sigemptyset(&only);
  sigaddset(&only, sig);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  kill(0, sig);
  setAction(sig, onSignal, 0);
  return g_handlers.continues != continuesBefore;
}

}  // namespace platform
