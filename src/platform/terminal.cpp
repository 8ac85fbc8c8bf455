// The terminal backend: /dev/tty in raw mode on the alternate screen, the
// terminal description from terminfo, and the signal plumbing. The only
// process-wide state is what the signal handlers need: the saved modes, the
// tty descriptor, the restore bytes and the self-pipe.
#include "platform/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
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

namespace platform {
namespace {

// Handler-visible state; written before the handlers are installed.
struct SignalState {
  int ttyFd = -1;
  termios saved{};
  // Filled in advance because the crash handler cannot build a string: allocating memory is not
  // async-signal-safe.
  char restoreBytes[128] = {};
  size_t restoreLength = 0;
  int pipeRead = -1;
  int pipeWrite = -1;
};
SignalState g_signal;  // NOLINT: the one process-wide state, for the handlers

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Only passes the signal number on as one byte through the self-pipe; takeSignal() reads it later
// in ordinary code. errno is put back because the handler may interrupt code between a failed call
// and its look at errno.
void onSignal(int sig) {
  const int savedErrno = errno;
  const unsigned char byte = static_cast<unsigned char>(sig);
  if (g_signal.pipeWrite >= 0) (void)!::write(g_signal.pipeWrite, &byte, 1);
  errno = savedErrno;
}

// A crash cannot reach main(): give the terminal back here, with
// async-signal-safe calls only, then die of the same signal.
void onCrash(int sig) {
  if (g_signal.ttyFd >= 0) {
    (void)!::write(g_signal.ttyFd, g_signal.restoreBytes, g_signal.restoreLength);
    tcsetattr(g_signal.ttyFd, TCSAFLUSH, &g_signal.saved);
  }
  // The signal is blocked while its own handler runs, so the raise stays pending and ends the
  // process with the default action once the handler returns.
  signal(sig, SIG_DFL);
  raise(sig);
}

void install(int sig, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(sig, &action, nullptr);
}

std::string capability(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  // tigetstr gives null for a capability the description lacks and -1 for a name that is no string
  // capability; both become the empty string.
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return "";
  return value;
}

// The character set of the user's locale. The process's own locale is left
// as it was: only the terminal's bytes follow the user's. Where the locale
// named is not installed, its name tells.
TextEncoding localeEncoding() {
  const char* current = setlocale(LC_CTYPE, nullptr);
  // Copied, since a later setlocale call may overwrite the string that the pointer refers to.
  const std::string saved = current != nullptr ? current : "C";
  TextEncoding encoding = TextEncoding::Ascii;
  if (setlocale(LC_CTYPE, "") != nullptr) {
    encoding = encodingOfCodeset(nl_langinfo(CODESET));
  } else {
    // The first variable that is set and not empty decides, in the order setlocale itself follows.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
      const char* value = std::getenv(name);
      if (value == nullptr || *value == '\0') continue;
      std::string_view locale(value);
      locale = locale.substr(0, locale.find('@'));
      // "de_DE.ISO-8859-1@euro" has lost its "@euro" by now and yields "ISO-8859-1". Without a
      // dot, find returns npos, npos + 1 wraps to 0 and the whole name is classified, so "C"
      // counts as ASCII.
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
  const char* colorterm = std::getenv("COLORTERM");
  const bool direct = colorterm != nullptr &&
                      (std::strstr(colorterm, "truecolor") || std::strstr(colorterm, "24bit"));
  int err = 0;
  int colours = 8;
  std::string acsc, smacs, rmacs;
  KeyTable descriptionKeys;
  // With a place for the error code, setupterm returns on failure instead of ending the process;
  // the defaults above then stand: 8 colours and no capabilities.
  if (!termName_.empty() && setupterm(termName_.c_str(), fd_, &err) == OK) {
    // Negative when the description names no colours, which selects Monochrome below; 88 would
    // give Ansi16 and 256 Palette256. A COLORTERM that promises direct colour outranks the number.
    colours = tigetnum(const_cast<char*>("colors"));
    keypadOn_ = capability("smkx");
    keypadOff_ = capability("rmkx");
    erasesCharacters_ = !capability("ech").empty() && tigetflag(const_cast<char*>("bce")) > 0;
    acsc = capability("acsc");
    smacs = capability("smacs");
    rmacs = capability("rmacs");
    enableLineDrawing_ = capability("enacs");
    // Must come before del_curterm, as the capability lookups read the description that is
    // current.
    descriptionKeys = loadedDescriptionKeyTable();
    del_curterm(cur_term);
  }
  charset_ = characterSetFor(localeEncoding(), termName_, acsc, smacs, rmacs);
  if (direct) colourMode_ = ColourMode::Direct;
  else if (colours >= 256) colourMode_ = ColourMode::Palette256;
  else if (colours >= 8) colourMode_ = ColourMode::Ansi16;
  else colourMode_ = ColourMode::Monochrome;
  keys_ = withBuiltinKeys(std::move(descriptionKeys));
}

// On false the caller drops the object, and the destructor closes whatever was opened; restore()
// does nothing then, because active_ is set only after raw mode is on.
bool Terminal::setUp(std::string& error) {
  fd_ = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd_ < 0 || !isatty(fd_)) {
    error = "no terminal: " + std::string(std::strerror(errno));
    return false;
  }
  termios saved{};
  if (tcgetattr(fd_, &saved) != 0) {
    error = "cannot read the terminal modes: " + std::string(std::strerror(errno));
    return false;
  }
  readDescription();

  int fds[2];
  // Non-blocking at both ends: a handler never hangs on a full pipe, and takeSignal() stops when
  // the pipe is empty.
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
    error = std::strerror(errno);
    return false;
  }
  // Needs the keypad strings and character set from readDescription(). The handler state is
  // complete before any handler is installed, and the handlers are in place before the modes
  // change, so a crash from then on finds what it must restore.
  const std::string leave = leaveSequence();
  g_signal.ttyFd = fd_;
  g_signal.saved = saved;
  g_signal.restoreLength = std::min(leave.size(), sizeof g_signal.restoreBytes);
  std::memcpy(g_signal.restoreBytes, leave.data(), g_signal.restoreLength);
  g_signal.pipeRead = fds[0];
  g_signal.pipeWrite = fds[1];
  for (int sig : kEndSignals) install(sig, onSignal, 0);
  install(SIGWINCH, onSignal, SA_RESTART);
  // SA_RESETHAND restores the default action on entry, so a second fault of the same kind inside
  // onCrash ends the process instead of looping.
  for (int sig : kCrashSignals) install(sig, onCrash, SA_RESETHAND);

  termios raw = saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON | INLCR | IGNCR);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_cflag |= CS8;
  // Without ISIG, Ctrl+C arrives as a byte to be decoded like other keys and raises no SIGINT;
  // without ICANON, input is there before Enter is pressed.
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
  // VMIN and VTIME both 0 make read return at once, with 0 when nothing is waiting;
  // readAvailable() relies on this.
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(fd_, TCSAFLUSH, &raw) != 0) {
    error = "cannot set the terminal modes: " + std::string(std::strerror(errno));
    return false;
  }
  active_ = true;
  write(enterSequence());
  return true;
}

std::string Terminal::enterSequence() const {
  if (charset_.encoding == TextEncoding::Utf8) return enterFullScreen(keypadOn_);
  return enterFullScreen(keypadOn_, charset_.hasLineDrawing() ? enableLineDrawing_ : "");
}

std::string Terminal::leaveSequence() const {
  if (charset_.encoding == TextEncoding::Utf8) return leaveFullScreen(keypadOff_);
  return leaveFullScreen(keypadOff_, charset_.leaveLineDrawing);
}

void Terminal::restore() {
  if (!active_) return;
  // Cleared first, so a second call, such as the destructor's after an explicit restore(), writes
  // nothing.
  active_ = false;
  write(leaveSequence());
  tcsetattr(fd_, TCSAFLUSH, &g_signal.saved);
}

Terminal::~Terminal() {
  restore();
  // The default actions return before the pipe is closed, so no handler can write to a descriptor
  // that is closed or already reused.
  for (int sig : kEndSignals) install(sig, SIG_DFL, 0);
  for (int sig : kCrashSignals) install(sig, SIG_DFL, 0);
  install(SIGWINCH, SIG_DFL, 0);
  g_signal.ttyFd = -1;
  if (g_signal.pipeRead >= 0) ::close(g_signal.pipeRead);
  if (g_signal.pipeWrite >= 0) ::close(g_signal.pipeWrite);
  g_signal.pipeRead = g_signal.pipeWrite = -1;
  if (fd_ >= 0) ::close(fd_);
}

int Terminal::signalFd() const { return g_signal.pipeRead; }

// Empties the pipe and reports one signal. The first ending signal read wins: SIGWINCH, SIGTERM,
// SIGHUP gives SIGTERM.
int Terminal::takeSignal() {
  unsigned char byte = 0;
  int last = 0;
  // An ending signal outranks a resize that came with it.
  while (::read(g_signal.pipeRead, &byte, 1) == 1)
    if (last == 0 || last == SIGWINCH) last = byte;
  return last;
}

void Terminal::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return;  // the terminal went away; nothing sensible is left to do
    }
    // A write may take only part of the bytes; the loop goes on with the rest.
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

std::string Terminal::readAvailable() {
  std::string bytes;
  char buffer[256];
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
    // A short read means the input is drained, which spares one more call; exactly 256 bytes lead
    // to another read.
    if (static_cast<size_t>(n) < sizeof buffer) break;
  }
  return bytes;
}

TerminalSize Terminal::size() const {
  winsize ws{};
  // A terminal that reports no rows, or refuses the request, is taken to have the program's own
  // screen size.
  if (ioctl(fd_, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0) return {kRows, kColumns};
  return {ws.ws_row, ws.ws_col};
}

int Terminal::linuxShiftState() const {
  if (termName_ != "linux") return -1;
  char arg = 6;  // TIOCLINUX subcode 6: the shift state
  // The kernel reads the subcode from arg and writes the shift state back into the same byte.
  if (ioctl(fd_, TIOCLINUX, &arg) != 0) return -1;
  return static_cast<unsigned char>(arg);
}

}  // namespace platform
