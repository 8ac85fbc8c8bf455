// The terminal backend: /dev/tty in raw mode on the alternate screen and
// the terminal description from terminfo. Reads go through a second,
// non-blocking descriptor and only after poll() said there is something,
// so that they never hang on modes somebody else set, and a terminal that
// went away is told from one that has nothing to say.
#include "platform/terminal/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <curses.h>
#include <term.h>

#include "platform/terminal/colour_choice.h"
#include "platform/terminal/full_screen.h"
#include "platform/keys/mouse_reporting.h"
#include "platform/locale.h"
#include "platform/terminfo/terminfo_description.h"

namespace platform {
namespace {

constexpr short kGone = POLLHUP | POLLERR | POLLNVAL;

// The program's own modes: no echo, no line editing, no signals from keys,
// bytes as they come. A read of such a terminal gives at least one byte or
// fails with EAGAIN; 0 bytes means end of file.
termios rawModes(const termios& saved) {
  termios raw = saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON | INLCR | IGNCR);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_cflag |= CS8;
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

// The character set of the user's locale. The process's own locale is left
// as it was: only the terminal's bytes follow the user's. Where the locale
// named is not installed, its name tells.
TextEncoding localeEncoding() {
  const char* current = setlocale(LC_CTYPE, nullptr);
  const std::string saved = current != nullptr ? current : "C";
  TextEncoding encoding = TextEncoding::Ascii;
  if (setlocale(LC_CTYPE, "") != nullptr) {
    encoding = encodingOfCodeset(nl_langinfo(CODESET));
  } else {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
      const char* value = std::getenv(name);
      if (value == nullptr || *value == '\0') continue;
      std::string_view locale(value);
      locale = locale.substr(0, locale.find('@'));
      encoding = encodingOfCodeset(locale.substr(locale.find('.') + 1));
      break;
    }
  }
  setlocale(LC_CTYPE, saved.c_str());
  return encoding;
}

}  // namespace

std::unique_ptr<Terminal> Terminal::open(std::string& error) {
  std::unique_ptr<Terminal> terminal(new Terminal());
  if (!terminal->setUp(error)) return nullptr;
  return terminal;
}

void Terminal::readDescription() {
  const char* term = std::getenv("TERM");
  termName_ = term != nullptr ? term : "";
  int err = 0;
  int colours = 8;
  std::string acsc, smacs, rmacs;
  KeyTable descriptionKeys;
  bool describedMouse = false;
  if (!termName_.empty() && setupterm(termName_.c_str(), fd_, &err) == OK) {
    colours = tigetnum(const_cast<char*>("colors"));
    screenStrings_ = loadedFullScreenStrings(termName_);
    output_ = loadedOutputCapabilities();
    output_.cursorShape = screenStrings_.cursorShape;
    acsc = capabilityText("acsc");
    smacs = capabilityText("smacs");
    rmacs = capabilityText("rmacs");
    enableLineDrawing_ = capabilityText("enacs");
    descriptionKeys = loadedDescriptionKeyTable();
    describedMouse = loadedDescriptionHasMouse();
    del_curterm(cur_term);
  } else {
    assumedNote_ = assumedTerminalNote(termName_);
  }
  if (mouseReportingWanted(termName_, describedMouse, std::getenv("QUILL_MOUSE"))) {
    mouseOn_ = mouseReportingOn();
    mouseOff_ = mouseReportingOff();
  }
  charset_ = characterSetFor(localeEncoding(), termName_, acsc, smacs, rmacs);
  narrowCharset_ = characterSetFor(TextEncoding::Ascii, termName_, acsc, smacs, rmacs);
  // tmux (3.3 and before) repeats only ASCII, whatever TERM its panes claim.
  if (std::getenv("TMUX") != nullptr) output_.repeatsMultibyteCharacters = false;
  colourMode_ =
      colourModeFor(termName_, colours, [](const char* name) { return std::getenv(name); });
  keys_ = withBuiltinKeys(std::move(descriptionKeys));
}

bool Terminal::setUp(std::string& error) {
  const char* term = std::getenv("TERM");
  error = terminalRefusal(term != nullptr ? term : "");
  if (!error.empty()) return false;
  fd_ = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd_ < 0 || !isatty(fd_)) {
    error = "no terminal: " + std::string(std::strerror(errno));
    return false;
  }
  readFd_ = ::open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (readFd_ < 0) {
    error = "no terminal: " + std::string(std::strerror(errno));
    return false;
  }
  if (tcgetattr(fd_, &saved_) != 0) {
    error = "cannot read the terminal modes: " + std::string(std::strerror(errno));
    return false;
  }
  readDescription();
  if (!signals_.start(fd_, saved_, leaveSequence())) {
    error = std::strerror(errno);
    return false;
  }
  // Started in the background: wait, stopped, until the terminal is ours.
  waitForForeground(SIGTTOU);
  if (!inForeground()) {
    error = "the terminal belongs to another job";
    return false;
  }
  if (!takeScreen(TCSAFLUSH)) {
    error = "cannot set the terminal modes: " + std::string(std::strerror(errno));
    return false;
  }
  return true;
}

// The modes are noted as the terminal took them: they tell at the way out
// whether the terminal is still the program's.
bool Terminal::takeScreen(int when) {
  const termios raw = rawModes(saved_);
  if (tcsetattr(fd_, when, &raw) != 0 || tcgetattr(fd_, &own_) != 0) return false;
  signals_.noteOwnModes(own_);
  active_ = true;
  write(enterSequence());
  return true;
}

bool Terminal::inForeground() const { return tcgetpgrp(fd_) == getpgrp(); }

std::string Terminal::enterSequence() const {
  if (charset_.encoding == TextEncoding::Utf8) return enterFullScreen(screenStrings_) + mouseOn_;
  return enterFullScreen(screenStrings_, charset_.hasLineDrawing() ? enableLineDrawing_ : "") +
         mouseOn_;
}

// The mouse goes first: a click made while the screen is given back is the
// terminal's own again. The whole screen is the scroll region again, also
// where a frame was cut between setting a region and resetting it.
std::string Terminal::leaveSequence() const {
  const std::string first = mouseOff_ + output_.wholeScreenRegion();
  if (charset_.encoding == TextEncoding::Utf8) return first + leaveFullScreen(screenStrings_);
  return first + leaveFullScreen(screenStrings_, charset_.leaveLineDrawing);
}

// Also from the background (a job that lost the terminal to its shell,
// one hung up while stopped): the screen and modes are given back as long
// as the terminal still holds the program's modes. Once another program
// has set its own (an editor, the shell's line editor), it is that
// program's terminal, and nothing of it is touched.
void Terminal::restore() {
  if (!active_) return;
  active_ = false;
  if (!terminalHolds(fd_, own_)) return;
  const OutputFromTheBackground anywhere;
  write(leaveSequence());
  tcsetattr(fd_, TCSADRAIN, &saved_);
}

void Terminal::suspend(int sig) {
  restore();
  signals_.stopWith(sig);
}

bool Terminal::lostForeground() const { return active_ && !inForeground(); }

bool Terminal::resume() {
  waitForForeground(SIGTTIN);
  return inForeground() && takeScreen(TCSADRAIN);
}

// Continued in the background, the program stops again: only the shell's
// fg gives it the terminal. A signal that ends it ends the wait (qlr hangs
// up a menu that can never have the terminal).
void Terminal::waitForForeground(int sig) {
  while (!inForeground() && !SignalWatch::endingArrived() && signals_.stopWith(sig)) {
  }
}

Terminal::~Terminal() {
  restore();
  if (readFd_ >= 0) ::close(readFd_);
  if (fd_ >= 0) ::close(fd_);
}

bool Terminal::wentAwayWhileWaiting(int timeoutMs, bool watchInput) {
  pollfd fds[2] = {{watchInput ? readFd_ : -1, POLLIN, 0}, {signals_.fd(), POLLIN, 0}};
  return poll(fds, 2, timeoutMs) > 0 && (fds[0].revents & kGone) != 0;
}

// A stop that interrupts a write drops the rest of the frame: the whole
// screen is drawn again when the program goes on. Any other failure means
// the terminal is gone.
void Terminal::write(std::string_view bytes) {
  while (!bytes.empty() && !hungUp_) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR && !SignalWatch::stopPending()) continue;
      if (errno != EINTR) hungUp_ = true;
      return;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

TerminalInput Terminal::read(size_t limit) {
  pollfd ready{readFd_, POLLIN, 0};
  if (poll(&ready, 1, 0) <= 0) return {};
  if ((ready.revents & kGone) != 0) return {"", true};
  if ((ready.revents & POLLIN) == 0) return {};
  std::string bytes(limit, '\0');
  const ssize_t n = ::read(readFd_, bytes.data(), limit);
  if (n < 0) return {"", errno != EAGAIN && errno != EINTR};
  if (n == 0) return {"", true};  // readable, yet nothing: end of file
  bytes.resize(static_cast<size_t>(n));
  return {std::move(bytes), false};
}

// Only the terminal is watched: a signal cuts the wait short, as a
// terminal that went away does.
std::optional<char> Terminal::readByte(int waitMs) {
  pollfd ready{readFd_, POLLIN, 0};
  if (poll(&ready, 1, waitMs) <= 0 || (ready.revents & kGone) != 0) return std::nullopt;
  const TerminalInput input = read(1);
  if (input.bytes.empty()) return std::nullopt;
  return input.bytes[0];
}

size_t Terminal::bytesWaiting() const {
  int count = 0;
  if (ioctl(readFd_, FIONREAD, &count) != 0 || count < 0) return 0;
  return static_cast<size_t>(count);
}

void Terminal::setMouseReports(bool on) {
  if (active_ && !mouseOn_.empty()) write(on ? mouseOn_ : mouseOff_);
}

TerminalSize Terminal::size() const {
  winsize ws{};
  if (ioctl(fd_, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0) return {kRows, kColumns};
  return {ws.ws_row, ws.ws_col};
}

int Terminal::linuxShiftState() const {
  if (termName_ != "linux") return -1;
  char arg = 6;  // TIOCLINUX subcode 6: the shift state
  if (ioctl(fd_, TIOCLINUX, &arg) != 0) return -1;
  return static_cast<unsigned char>(arg);
}

bool Terminal::correctDescription(const ProbeFindings& found) {
  bool changed = false;
  if (found.noRepeats && !output_.repeatCharacter.empty()) {
    output_.repeatCharacter.clear();
    changed = true;
  }
  if ((found.noRepeats || found.noBoxRepeats) && output_.repeatsMultibyteCharacters) {
    output_.repeatsMultibyteCharacters = false;
    changed = true;
  }
  if (found.wideBoxes && charset_.encoding == TextEncoding::Utf8) {
    charset_ = narrowCharset_;
    if (active_ && charset_.hasLineDrawing()) write(enableLineDrawing_);
    changed = true;
  }
  return changed;
}

}  // namespace platform
