// The real host. Waiting sleeps in poll() on the terminal and the signal
// self-pipe, with the timeout the caller names (the clock's next second,
// the saver's next move) or the key decoder's Esc deadline, whichever is
// sooner: an idle menu wakes about once a second.
#include "platform/terminal_host.h"

#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/named_files.h"
#include "platform/program_end.h"

namespace platform {
namespace {

int64_t steadyMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000LL + ts.tv_nsec / 1'000'000;
}

int escDelayFromEnvironment() {
  const char* value = std::getenv("ESCDELAY");
  if (value == nullptr || *value == '\0') return 25;
  const long ms = std::strtol(value, nullptr, 10);
  return ms >= 0 && ms <= 10000 ? static_cast<int>(ms) : 25;
}

}  // namespace

TerminalHost::TerminalHost(std::unique_ptr<Terminal> terminal, std::unique_ptr<Files> files)
    : terminal_(std::move(terminal)),
      files_(std::move(files)),
      encoder_(terminal_->colourMode(), terminal_->erasesCharacters(), terminal_->characterSet()),
      decoder_(terminal_->keyTable(), escDelayFromEnvironment(), terminal_->characterSet().encoding),
      random_(static_cast<std::mt19937::result_type>(steadyMs())) {
  if (terminal_->colourMode() == ColourMode::Monochrome) {
    video().bios.equipmentWord = 0x0030;
    video().bios.crtPort = 0x3B4;
  }
  checkSize();
}

void TerminalHost::queueDecoded() {
  for (auto& key : decoder_.take(steadyMs())) {
    // The Linux console sends plain arrows for Ctrl+Left and Ctrl+Right.
    if (isExtended(key) && (scanCodeOf(key) == kLeft || scanCodeOf(key) == kRight)) {
      const int shift = terminal_->linuxShiftState();
      if (shift > 0 && (shift & 4) != 0)
        key = extendedKey(scanCodeOf(key) == kLeft ? kCtrlLeft : kCtrlRight);
    }
    keys_.push_back(std::move(key));
  }
}

void TerminalHost::handleSignal(int sig) {
  if (sig == 0) return;
  if (sig == SIGWINCH) {
    checkSize();
    return;
  }
  throw ProgramEnd{128 + sig, ""};
}

void TerminalHost::checkSize() {
  const TerminalSize size = terminal_->size();
  const bool small = size.rows < kRows || size.columns < kColumns;
  if (small) {
    char text[120];
    std::snprintf(text, sizeof text,
                  "\x1b[0m\x1b[H\x1b[2JPlease make the window at least 80 x 25 (it is %d x %d).",
                  size.columns, size.rows);
    terminal_->write(text);
  }
  if (small || tooSmall_) encoder_.invalidate();
  tooSmall_ = small;
}

// Blocks until the window is large enough again; keys typed meanwhile are
// dropped, since nothing they would act on is visible.
void TerminalHost::waitForLargerWindow() {
  while (tooSmall_) {
    takeInput(true, -1, false);
    keys_.clear();
  }
}

// Reads what the terminal has (waiting up to timeoutMs when blocking) and
// acts on signals that arrived.
void TerminalHost::takeInput(bool blocking, int timeoutMs, bool wantKeys) {
  if (blocking) {
    pollfd fds[2] = {{terminal_->inputFd(), static_cast<short>(wantKeys ? POLLIN : 0), 0},
                     {terminal_->signalFd(), POLLIN, 0}};
    if (!wantKeys) fds[0].fd = -1;
    poll(fds, 2, timeoutMs);
  }
  handleSignal(terminal_->takeSignal());
  if (wantKeys || !blocking) {
    const std::string bytes = terminal_->readAvailable();
    if (!bytes.empty()) decoder_.feed(bytes, steadyMs());
  }
  queueDecoded();
}

std::string TerminalHost::readKey() {
  if (keys_.empty()) takeInput(false, 0, true);
  if (keys_.empty()) return "";
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

void TerminalHost::waitForKey(int maxMs) {
  if (!keys_.empty()) return;
  waitForLargerWindow();
  present();
  int timeout = std::max(maxMs, 0);
  if (auto deadline = decoder_.deadline())
    timeout = std::clamp(static_cast<int>(*deadline - steadyMs()), 0, timeout);
  takeInput(true, timeout, true);
}

void TerminalHost::pause(int ms) {
  waitForLargerWindow();
  present();
  const int64_t end = steadyMs() + ms;
  for (int64_t left = ms; left > 0; left = end - steadyMs())
    takeInput(true, static_cast<int>(left), false);
}

LocalTime TerminalHost::localTime() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm parts{};
  localtime_r(&ts.tv_sec, &parts);
  return LocalTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                   parts.tm_min,         parts.tm_sec,     static_cast<int>(ts.tv_nsec / 1'000'000)};
}

double TerminalHost::random() {
  return std::uniform_real_distribution<double>(0.0, 1.0)(random_);
}

// A terminal has one sound: each sound rings the bell once, with the next frame.
void TerminalHost::playTones(const std::vector<Tone>& tones, bool /*background*/) {
  if (!tones.empty()) bellPending_ = true;
}

void TerminalHost::present() {
  if (tooSmall_) return;
  std::string bytes = encoder_.encode(video(), console().cursor());
  if (bellPending_) bytes += '\a';
  bellPending_ = false;
  if (!bytes.empty()) terminal_->write(bytes);
}

std::unique_ptr<TerminalHost> openTerminalHost(std::string& error, std::string_view ownExecutable) {
  auto terminal = Terminal::open(error);
  if (!terminal) return nullptr;
  return std::make_unique<TerminalHost>(std::move(terminal), openWorkingFiles(ownExecutable));
}

void TerminalHost::shutdown() {
  if (!tooSmall_) present();
  terminal_->restore();
}

}  // namespace platform
