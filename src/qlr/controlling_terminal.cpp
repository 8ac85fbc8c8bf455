// The controlling terminal through /dev/tty. Changing the foreground group
// or the modes from a process that may be in the background raises
// SIGTTOU, so it is ignored around each change.
#include "qlr/controlling_terminal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/terminal/full_screen.h"
#include "platform/keys/mouse_reporting.h"
#include "qlr/ignored_signals.h"

namespace qlr {
namespace {

// What a full-screen program leaves behind is undone: the mouse reports
// off, the whole screen the scroll region, then as the menu leaves full
// screen: the colours reset, the cursor shown in its usual shape, the
// cursor keys and keypad in their ordinary mode, the alternate screen left.
std::string mendScreen() {
  return platform::mouseReportingOff() + "\x1b[r" + platform::leaveFullScreen("\x1b[?1l\x1b>");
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

}  // namespace

std::unique_ptr<ControllingTerminal> ControllingTerminal::open() {
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  termios modes{};
  if (::tcgetpgrp(fd) != ::getpgrp() || ::tcgetattr(fd, &modes) != 0) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<ControllingTerminal>(new ControllingTerminal(fd, modes, menuTakesTheMouse()));
}

ControllingTerminal::~ControllingTerminal() { ::close(fd_); }

void ControllingTerminal::handTo(pid_t group) const {
  const IgnoredSignals ignored({SIGTTOU});
  ::tcsetpgrp(fd_, group);
}

void ControllingTerminal::takeBack() const { handTo(::getpgrp()); }

void ControllingTerminal::restoreModes() const {
  const IgnoredSignals ignored({SIGTTOU});
  ::tcsetattr(fd_, TCSADRAIN, &modes_);
}

void ControllingTerminal::mend() const {
  restoreModes();
  const IgnoredSignals ignored({SIGTTOU});
  writeAll(fd_, mendScreen());
}

// The single-key mode is set before the prompt shows: a key typed as soon
// as it shows, Ctrl+C too, is then a key, never a signal lost on qlr. A
// mouse report's first byte is a key as well: the click (or wheel step)
// counts, the rest of its report is dropped with what follows, and the
// reports are off again before the next program reads the terminal.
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
  char key = 0;
  ssize_t got = 0;
  do {
    got = ::read(fd_, &key, 1);
  } while (got < 0 && errno == EINTR);
  if (mouse_) writeAll(fd_, platform::mouseReportingOff());
  ::tcflush(fd_, TCIFLUSH);
  ::tcsetattr(fd_, TCSANOW, &before);
  return got == 1;
}

}  // namespace qlr
