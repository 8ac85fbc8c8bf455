// The real host. Waiting sleeps in poll() on the terminal and the signal
// self-pipe, with the timeout the caller names (the clock's next second,
// the saver's next move) or the key decoder's Esc deadline, whichever is
// sooner: an idle menu wakes about once a second. Bytes are read only as
// far as the next key needs, so that keys typed after the one that ends
// the run stay in the terminal for whatever runs next. Behind the first
// frame the terminal is asked what it can do (capability_check.h); its
// answers are no keys.
#include "platform/terminal/terminal_host.h"

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/files/named_files.h"
#include "platform/keys/mouse_drain.h"
#include "platform/program_end.h"

namespace platform {
namespace {

int64_t steadyMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000LL + ts.tv_nsec / 1'000'000;
}

// While the window is too small, what is typed is read in pieces of this
// size and dropped; so is a sequence grown too long, whose bytes no key
// needs (a key typed right after its final byte may come with the piece).
constexpr size_t kDroppedChunk = 256;

[[noreturn]] void hangUp() { throw HungUp(); }

constexpr std::string_view kCtrlZ = "\x1a";

// A cell of the screen outside the view; a cell beside the screen (in a
// larger window) is not.
bool leftOut(const ScreenView& view, int row, int column) {
  const bool onScreen = row >= 1 && row <= kRows && column >= 1 && column <= kColumns;
  return onScreen && !view.shows(row, column);
}

// The request for a larger window, its parts on one row where they fit,
// else each on a row of its own while the window has rows (so that the
// size asked for is never split); the cursor rests on its first character.
std::string largerWindowRequest(const TerminalSize& size) {
  char least[32], now[32];
  std::snprintf(least, sizeof least, "at least %d x %d", kLeastViewColumns, kLeastViewRows);
  std::snprintf(now, sizeof now, "(it is %d x %d).", size.columns, size.rows);
  std::string text = "\x1b[0m\x1b[H\x1b[2J";
  int used = 0, row = 1;
  for (const std::string_view part : {std::string_view("Please make the window"),
                                      std::string_view(least), std::string_view(now)}) {
    const int length = static_cast<int>(part.size());
    if (used > 0 && used + 1 + length > size.columns && row < size.rows) {
      text += "\r\n";
      used = 0;
      ++row;
    } else if (used > 0) {
      text += ' ';
      ++used;
    }
    text += part;
    used += length;
  }
  return text + "\x1b[H";
}

// The longest sleep of a wait for a key: each wake-up looks whether the
// terminal is still the program's.
constexpr int kForegroundCheckMs = 1000;

}  // namespace

TerminalHost::TerminalHost(std::unique_ptr<Terminal> terminal, std::unique_ptr<Files> files,
                           bool ctrlZStops)
    : terminal_(std::move(terminal)),
      files_(std::move(files)),
      encoder_(terminal_->colourMode(), terminal_->outputCapabilities(), terminal_->characterSet()),
      decoder_(terminal_->keyTable(), escDelayFrom(std::getenv("ESCDELAY")),
               terminal_->characterSet().encoding),
      random_(static_cast<std::mt19937::result_type>(steadyMs())),
      ctrlZStops_(ctrlZStops),
      alignment_(alignmentFrom(std::getenv("QUILL_ALIGN"))) {
  video().monochrome = terminal_->colourMode() == ColourMode::Monochrome;
  escDelayMs_ = decoder_.escDelayMs();
  takeClockSetting();
  checkSize();
}

// QUILL_CLOCK as the lists show the clock; a value that names no face
// leaves the clock to the second, and a line says so after the run (the
// value itself is not echoed: it may hold anything).
void TerminalHost::takeClockSetting() {
  if (const std::optional<ClockFace> face = clockFaceFrom(std::getenv("QUILL_CLOCK"))) {
    setClockFace(*face);
    return;
  }
  settingNotice_ = "QUILL_CLOCK is not seconds, minutes or off: the clock showed seconds";
}

void TerminalHost::queueDecoded(std::vector<UserInput> decoded, int64_t arrivedMs) {
  for (UserInput& input : decoded) {
    // Ctrl+Z stops the program as the terminal's own suspend character
    // would; the keys typed after it wait for the program to go on.
    if (ctrlZStops_ && !input.mouse && input.key == kCtrlZ) {
      stopAndResume(SIGTSTP);
      continue;
    }
    if (input.mouse) {
      // Reports the terminal was not asked for (QUILL_MOUSE=0) are nobody's.
      if (!terminal_->reportsMouse()) continue;
      // Clicked where the window showed the screen when it was read.
      input.mouse->row -= encoder_.origin().rows;
      input.mouse->column -= encoder_.origin().columns;
      // A cell of the screen the window leaves out shows nothing to click on.
      if (leftOut(encoder_.view(), input.mouse->row, input.mouse->column)) continue;
    }
    std::string& key = input.key;
    // The Linux console sends plain arrows for Ctrl+Left and Ctrl+Right.
    if (isExtended(key) && (scanCodeOf(key) == kLeft || scanCodeOf(key) == kRight)) {
      const int shift = terminal_->linuxShiftState();
      if (shift > 0 && (shift & 4) != 0)
        key = extendedKey(scanCodeOf(key) == kLeft ? kCtrlLeft : kCtrlRight);
    }
    keys_.push_back({std::move(input), arrivedMs});
  }
}

// An ending signal ends the run; a stop gives the terminal back and, once
// the program is continued, takes it again with a full redraw; a continue
// alone (after a SIGSTOP) takes it again too.
void TerminalHost::actOnSignals() {
  const PendingSignals pending = terminal_->takeSignals();
  if (pending.ending != 0) throw EndedBySignal(pending.ending);
  if (pending.stop != 0) stopAndResume(pending.stop);
  else if (pending.continued) retakeTerminal();
  else if (pending.resized) checkSize();
}

// Where no shell takes the stop (an orphaned process group) the program
// goes on at once, and the screen is drawn again all the same.
void TerminalHost::stopAndResume(int sig) {
  drainMouse();
  awaitAnswers();
  terminal_->suspend(sig);
  const PendingSignals meanwhile = terminal_->takeSignals();
  if (meanwhile.ending != 0) throw EndedBySignal(meanwhile.ending);
  retakeTerminal();
}

// A program that can never have the terminal again (continued in the
// background of a group no shell looks after) has lost it for good: that
// ends the run as a terminal that went away does.
void TerminalHost::retakeTerminal() {
  if (!terminal_->resume()) hangUp();
  encoder_.invalidate();
  checkSize();
}

void TerminalHost::checkSize() {
  const TerminalSize size = terminal_->size();
  const bool small = size.rows < kLeastViewRows || size.columns < kLeastViewColumns;
  if (small && terminal_->holdsScreen()) terminal_->write(largerWindowRequest(size));
  if (small) {
    keys_.clear();
    decoder_.clear();
  }
  // A new size places the screen anew and draws it whole.
  if (!small) encoder_.setWindow(size.rows, size.columns, alignment_);
  if (small || tooSmall_) encoder_.invalidate();
  tooSmall_ = small;
}

// Blocks until the window is large enough again; keys typed meanwhile are
// dropped, since nothing they would act on is visible (but Ctrl+Z, where
// it stops the program).
void TerminalHost::waitForLargerWindow() {
  while (tooSmall_) takeInput(true, -1, true);
}

// Reads until a key is complete or the terminal has nothing more. The
// bytes already waiting arrived together: they are fed with one time, so
// that the Esc delay is counted only once the terminal has nothing more
// (with ESCDELAY=0, no wait beyond what has arrived).
void TerminalHost::readKeys() {
  const int64_t arrived = steadyMs();
  while (keys_.empty()) {
    const bool dropping = tooSmall_ || decoder_.dropping();
    const TerminalInput input = terminal_->read(dropping ? kDroppedChunk : 1);
    if (input.hungUp) hangUp();
    if (input.bytes.empty()) {
      const int64_t now = steadyMs();
      queueDecoded(decoder_.take(now), now);
      return;
    }
    if (tooSmall_) {
      // Ctrl+Z suspends whatever the size; nothing else typed counts.
      if (ctrlZStops_ && input.bytes.find(kCtrlZ) != std::string::npos) stopAndResume(SIGTSTP);
      continue;
    }
    pausedSinceRead_ = false;
    decoder_.feed(input.bytes, arrived);
    takeReports();
    queueDecoded(decoder_.takeReady(), arrived);
  }
}

void TerminalHost::takeReports() {
  for (const PositionReport& report : decoder_.takeReports()) check_.take(report);
}

// Byte by byte, so that the keys after the last answer stay unread.
bool TerminalHost::readAnswers() {
  bool read = false;
  while (check_.awaitingAnswers() && !check_.answered()) {
    const TerminalInput input = terminal_->read(1);
    if (input.hungUp || input.bytes.empty()) break;
    read = true;
    decoder_.feed(input.bytes, steadyMs());
    takeReports();
    std::vector<UserInput> keys = decoder_.takeReady();
    if (!tooSmall_) queueDecoded(std::move(keys), steadyMs());
  }
  return read;
}

// Answers that came in time may wait behind keys not yet read: they are
// read before the check is judged at its deadline.
void TerminalHost::settleCheck() {
  const int64_t now = steadyMs();
  if (check_.deadline() && now >= *check_.deadline()) readAnswers();
  const std::optional<ProbeFindings> found = check_.findings(now);
  if (!found || !terminal_->correctDescription(*found)) return;
  encoder_.setCapabilities(terminal_->outputCapabilities(), terminal_->characterSet());
  present();
}

// A terminal gone, or a wait woken by a signal rather than by bytes, ends
// the wait early. A read in the background would stop the program: no wait
// there. Answers another reader (the mouse drain) fed the decoder count.
void TerminalHost::awaitAnswers() {
  if (!terminal_->holdsScreen() || !terminal_->inForeground()) return;
  takeReports();
  readAnswers();
  while (check_.awaitingAnswers() && !check_.answered() && !terminal_->hungUp()) {
    const int left = static_cast<int>(*check_.deadline() - steadyMs());
    if (left <= 0 || terminal_->wentAwayWhileWaiting(left, true) || !readAnswers()) return;
  }
}

// Waits (when blocking) up to timeoutMs for the terminal or a signal, acts
// on the signals that arrived and reads what the terminal has. The end of
// the terminal ends the run.
void TerminalHost::takeInput(bool blocking, int timeoutMs, bool wantKeys) {
  if (auto deadline = check_.deadline())
    timeoutMs = std::clamp(static_cast<int>(*deadline - steadyMs()), 0,
                           timeoutMs < 0 ? CapabilityCheck::kAnswerMs : timeoutMs);
  if (blocking && terminal_->wentAwayWhileWaiting(timeoutMs, wantKeys)) hangUp();
  actOnSignals();
  // A shell that took the terminal back sends no signal: the program gives
  // it up as for a stop and waits, stopped, for the foreground.
  if (terminal_->lostForeground()) stopAndResume(SIGTTOU);
  if (wantKeys) readKeys();
  if (terminal_->hungUp()) hangUp();
  if (!wantKeys) {
    const int64_t now = steadyMs();
    queueDecoded(decoder_.take(now), now);
  }
  settleCheck();
}

UserInput TerminalHost::pendingInput() {
  if (keys_.empty() || tooSmall_) takeInput(false, 0, true);
  if (keys_.empty() || tooSmall_) return {};
  QueuedInput queued = std::move(keys_.front());
  keys_.pop_front();
  lastArrivalMs_ = queued.arrivedMs;
  return std::move(queued.input);
}

// Reads as pendingInput does, key by key, so that bytes still in the
// terminal are stamped when they are read; a lone Esc still waiting for
// its delay stays in the decoder, as it would for any reader.
void TerminalHost::dropPendingInput(std::optional<int64_t> keepThroughMs) {
  std::deque<QueuedInput> kept;
  for (UserInput input = pendingInput(); !input.none(); input = pendingInput())
    if (keepThroughMs && lastArrivalMs_ <= *keepThroughMs)
      kept.push_back({std::move(input), lastArrivalMs_});
  keys_ = std::move(kept);
}

void TerminalHost::waitForKey(int maxMs) {
  waitForLargerWindow();
  if (!keys_.empty()) return;
  present();
  int timeout = std::clamp(maxMs, 0, kForegroundCheckMs);
  if (auto deadline = decoder_.deadline())
    timeout = std::clamp(static_cast<int>(*deadline - steadyMs()), 0, timeout);
  takeInput(true, timeout, true);
}

// No click can act while no key is read: the terminal is not asked for
// mouse reports meanwhile, so that none is left waiting behind the keys
// typed in the pause (the Quit screen's second) for the next reader.
void TerminalHost::pause(int ms) {
  waitForLargerWindow();
  present();
  pausedSinceRead_ = true;
  terminal_->setMouseReports(false);
  const int64_t end = steadyMs() + ms;
  for (int64_t left = ms; left > 0; left = end - steadyMs())
    takeInput(true, static_cast<int>(left), false);
  terminal_->setMouseReports(true);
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
  if (tooSmall_ || !terminal_->holdsScreen()) return;
  std::string bytes = encoder_.encode(video(), console().cursor());
  if (!probed_) bytes += probeAfterFirstFrame();
  if (bellPending_) bytes += '\a';
  bellPending_ = false;
  if (!bytes.empty()) terminal_->write(bytes);
}

// The first frame goes out as the description says, the probe right behind
// it in the same write: the frame is never held for the answers.
std::string TerminalHost::probeAfterFirstFrame() {
  probed_ = true;
  std::vector<ProbeQuery> queries;
  const std::string probe = encoder_.probe(queries);
  if (queries.empty()) return "";
  check_.start(std::move(queries), steadyMs());
  return probe + encoder_.encode(video(), console().cursor());
}

std::unique_ptr<TerminalHost> openTerminalHost(std::string& error, std::string_view ownExecutable,
                                               bool ctrlZStops) {
  auto terminal = Terminal::open(error);
  if (!terminal) return nullptr;
  return std::make_unique<TerminalHost>(std::move(terminal), openWorkingFiles(ownExecutable),
                                        ctrlZStops);
}

// A run that ends before its first frame asks the terminal nothing.
void TerminalHost::shutdown() {
  probed_ = true;
  if (!tooSmall_) present();
  drainMouse();
  awaitAnswers();
  terminal_->restore();
}

// A read in the background would stop the program (SIGTTIN): no drain
// there. Keys the drain had to read are kept as read keys are.
void TerminalHost::drainMouse() {
  if (!terminal_->reportsMouse() || !terminal_->holdsScreen() || !terminal_->inForeground()) return;
  const DrainSource source{[this](int waitMs) { return terminal_->readByte(waitMs); },
                           [this] { return terminal_->bytesWaiting(); }, steadyMs};
  const bool afterReport = decoder_.lastWasMouseReport() && !pausedSinceRead_;
  for (UserInput& key : drainMouseReports(decoder_, source, afterReport))
    keys_.push_back({std::move(key), steadyMs()});
}

}  // namespace platform
