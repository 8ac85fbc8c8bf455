// The controlling terminal through /dev/tty. qlr changes the foreground
// group and the modes only while its job has the terminal, the program's
// group or its own; from outside the foreground group the change raises
// SIGTTOU, so it is ignored around each change.
#include "qlr/controlling_terminal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/encoder/output_capabilities.h"
#include "platform/terminal/full_screen.h"
#include "platform/keys/mouse_reporting.h"
#include "qlr/ignored_signals.h"
#include "qlr/job_signals.h"
#include "qlr/pause_key.h"

namespace qlr {
namespace {

// What the menu leaves behind is undone with the strings it would have
// sent itself, from TERM's description: the mouse reports off where it
// asked for them, the whole screen the scroll region, then as the menu
// leaves full screen: the colours reset, the cursor shown in its usual
// shape, the cursor keys and keypad in their ordinary mode, the alternate
// screen left (or, without one, the screen cleared).
std::string mendScreen(bool mouse) {
  const char* term = std::getenv("TERM");
  const std::string name = term != nullptr ? term : "";
  return (mouse ? platform::mouseReportingOff() : "") +
         platform::outputCapabilitiesFor(name).wholeScreenRegion() +
         platform::leaveFullScreen(platform::fullScreenStringsFor(name));
}

// Whether the menu asks this terminal for mouse reports; PAUSE then asks
// for them too, so that a click is its key.
bool menuTakesTheMouse() {
  const char* term = std::getenv("TERM");
  const std::string name = term != nullptr ? term : "";
  return platform::mouseReportingWanted(name, platform::descriptionHasMouse(name),
                                        std::getenv("QUILL_MOUSE"));
}

void writeAll(int fd, std::string_view bytes) { (void)!::write(fd, bytes.data(), bytes.size()); }

constexpr const char* kNeverForeground =
    "the terminal belongs to another job, and no job control can give it to qlr";

bool inForegroundOf(int fd, pid_t group) { return ::tcgetpgrp(fd) == group; }

// Stopped with SIGTTOU, as a shell's job waits for the terminal, until the
// shell brings qlr to the foreground; false when the stop was discarded.
bool foregroundAfterWaiting(int fd) {
  while (!inForegroundOf(fd, ::getpgrp()))
    if (!stopUntilContinued(SIGTTOU)) return false;
  return true;
}

}  // namespace

// The modes are read once qlr is in the foreground: in the background they
// are whatever the shell set for its own prompt.
std::unique_ptr<ControllingTerminal> ControllingTerminal::open(std::string& failure) {
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  if (!inForegroundOf(fd, ::getpgrp()) && !foregroundAfterWaiting(fd)) {
    failure = kNeverForeground;
    ::close(fd);
    return nullptr;
  }
  termios modes{};
  if (::tcgetattr(fd, &modes) != 0) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<ControllingTerminal>(new ControllingTerminal(fd, modes, menuTakesTheMouse()));
}

ControllingTerminal::~ControllingTerminal() { ::close(fd_); }

bool ControllingTerminal::waitForForeground() const {
  return inForegroundOf(fd_, ::getpgrp()) || foregroundAfterWaiting(fd_);
}

bool ControllingTerminal::inForeground(pid_t group) const { return inForegroundOf(fd_, group); }

void ControllingTerminal::handTo(pid_t group) const {
  const IgnoredSignals ignored({SIGTTOU});
  ::tcsetpgrp(fd_, group);
}

void ControllingTerminal::takeBackFrom(pid_t group) const {
  if (inForeground(group)) handTo(::getpgrp());
}

void ControllingTerminal::restoreModes() const {
  if (!inForeground(::getpgrp())) return;
  const IgnoredSignals ignored({SIGTTOU});
  ::tcsetattr(fd_, TCSADRAIN, &modes_);
}

void ControllingTerminal::mend() const {
  if (!waitForForeground()) return;
  restoreModes();
  const IgnoredSignals ignored({SIGTTOU});
  writeAll(fd_, mendScreen(mouse_));
}

// The single-key mode is set before the prompt shows: a key typed as soon
// as it shows, Ctrl+C too, is then a key, never a signal lost on qlr. A
// click (or wheel step) counts as a key as well, and the reports are off
// again before the next program reads the terminal. The key is read
// whole; what was typed after it stays for the next reader.
bool ControllingTerminal::askForKey(const std::function<void()>& prompt) const {
  termios before{};
  if (::tcgetattr(fd_, &before) != 0) return false;
  termios single = before;
  single.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
  single.c_cc[VMIN] = 1;
  single.c_cc[VTIME] = 0;
  ::tcsetattr(fd_, TCSANOW, &single);
  ::tcflush(fd_, TCIFLUSH);
  if (mouse_) writeAll(fd_, platform::mouseReportingOn());
  prompt();
  const bool got = readPauseKey(fd_, mouse_);
  if (mouse_) writeAll(fd_, platform::mouseReportingOff());
  ::tcsetattr(fd_, TCSANOW, &before);
  return got;
}

}  // namespace qlr
