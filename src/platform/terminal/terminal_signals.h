// The signals of a menu run. Their handlers only note what came (a byte
// with the signal's number into a self-pipe, a flag for a stop); the run
// acts on it where it waits. The one exception is a crash, which cannot
// reach main(): its handler gives the terminal back with async-signal-safe
// calls (where it still holds the program's modes) and dies of the same
// signal.
#pragma once

#include <signal.h>
#include <termios.h>

#include <string_view>
#include <vector>

namespace platform {

// The first thing a menu program does. Ctrl+C and Ctrl+\ are keys, never a
// way out: SIGINT and SIGQUIT are ignored from here to the program's last
// instruction, also before the terminal is in raw mode and after it has
// been given back. SIGPIPE and SIGXFSZ are ignored too, so that a write
// that cannot be made fails ("Disk full") instead of killing the program
// half-way through it.
void ignoreSignalsForLife();

// True when the terminal holds exactly these modes (async-signal-safe).
bool terminalHolds(int ttyFd, const termios& modes);

// For its lifetime SIGTTOU is ignored: a write to the terminal and a change
// of its modes then go through from the background too, instead of
// stopping the program.
class OutputFromTheBackground {
 public:
  OutputFromTheBackground();
  ~OutputFromTheBackground();
  OutputFromTheBackground(const OutputFromTheBackground&) = delete;
  OutputFromTheBackground& operator=(const OutputFromTheBackground&) = delete;

 private:
  struct sigaction old_ {};
};

// What arrived since the last look.
struct PendingSignals {
  int ending = 0;          // a signal whose default action ends the program
  int stop = 0;            // SIGTSTP, SIGTTIN or SIGTTOU: give the terminal back, stop
  bool continued = false;  // SIGCONT: take the terminal again, redraw
  bool resized = false;    // SIGWINCH
};

class SignalWatch {
 public:
  SignalWatch() = default;
  ~SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  // Installs the handlers for a terminal whose own modes are saved and
  // which leaveBytes put back. An ending signal that was ignored when the
  // program started (SIGHUP under nohup) stays ignored: the terminal's own
  // end of file tells of a hang-up then. False, with errno, when the
  // self-pipe cannot be made.
  bool start(int ttyFd, const termios& saved, std::string_view leaveBytes);
  // The modes the program has set: the crash handler gives back only a
  // terminal that still holds them.
  void noteOwnModes(const termios& own);

  int fd() const;  // readable when a signal arrived
  PendingSignals take();
  // True from a stop signal's arrival until the process has stopped for it:
  // an interrupted write to the terminal is then given up, not retried.
  static bool stopPending();
  // True once a signal that ends the program has arrived.
  static bool endingArrived();
  // Stops the process, and the rest of its process group, with sig's
  // default action and returns once it is continued: true then. False at once in an orphaned process group,
  // whose stops the kernel drops (nobody would continue it).
  bool stopWith(int sig);

 private:
  std::vector<int> installed_;  // the signals whose handlers are ours
};

}  // namespace platform
