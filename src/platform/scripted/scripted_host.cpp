// The scripted host: a queue of keys, mouse events and idle spans against a
// clock that advances only while the program waits.
#include "platform/scripted/scripted_host.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "platform/keys.h"

namespace platform {
namespace {

using namespace std::chrono;

constexpr int64_t kMsPerDay = 86'400'000;
const sys_days kEpoch = sys_days{year{2000} / January / 1};

}  // namespace

ScriptedHost::ScriptedHost(Files* files) : files_(files) {
  setTime(LocalTime{2026, 12, 20, 14, 5, 9, 0});
}

// An input queued after the script ran out arrives now; one queued behind
// others arrives with them.
void ScriptedHost::queue(UserInput input) {
  if (script_.empty()) runArrivalMs_ = nowMs_;
  script_.push_back({std::move(input), 0});
}

void ScriptedHost::key(std::string keyText) { queue(UserInput::ofKey(std::move(keyText))); }

void ScriptedHost::keys(std::string_view characters) {
  for (char c : characters) key(std::string(1, c));
}

void ScriptedHost::extended(int scanCode) {
  key(extendedKey(scanCode));
}

void ScriptedHost::refusedCharacter() { queue(UserInput::refusedCharacter()); }

void ScriptedHost::mouse(MouseButton button, int row, int column) {
  queue(UserInput::ofMouse({button, row, column}));
}

void ScriptedHost::idle(int ms) { script_.push_back({{}, ms}); }

void ScriptedHost::setTime(const LocalTime& t) {
  const sys_days day = sys_days{year{t.year} / month{static_cast<unsigned>(t.month)} /
                                std::chrono::day{static_cast<unsigned>(t.day)}};
  nowMs_ = (day - kEpoch).count() * kMsPerDay +
           ((t.hour * 60 + t.minute) * 60 + t.second) * 1000LL + t.millisecond;
}

void ScriptedHost::advance(int64_t ms) { nowMs_ += ms; }

LocalTime ScriptedHost::localTime() {
  const int64_t days = nowMs_ / kMsPerDay;
  int64_t rest = nowMs_ % kMsPerDay;
  const year_month_day ymd{kEpoch + std::chrono::days{days}};
  LocalTime t;
  t.year = static_cast<int>(ymd.year());
  t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  t.millisecond = static_cast<int>(rest % 1000);
  rest /= 1000;
  t.second = static_cast<int>(rest % 60);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.hour = static_cast<int>(rest / 3600);
  return t;
}

UserInput ScriptedHost::pendingInput() {
  if (!inputNext()) return {};
  UserInput input = std::move(script_.front().input);
  script_.pop_front();
  lastArrivalMs_ = runArrivalMs_;
  return input;
}

// The inputs up to the next idle span arrived together: they all stay or
// all go. Each goes through pendingInput(), as a read would take it.
void ScriptedHost::dropPendingInput(std::optional<int64_t> keepThroughMs) {
  if (keepThroughMs && runArrivalMs_ <= *keepThroughMs) return;
  while (inputNext()) pendingInput();
}

// Lets up to ms of queued idle time pass; returns what is left of ms.
int64_t ScriptedHost::consumeIdle(int64_t ms) {
  while (ms > 0 && !script_.empty() && script_.front().input.none()) {
    const int64_t step = std::min(ms, script_.front().idleMs);
    advance(step);
    ms -= step;
    script_.front().idleMs -= step;
    if (script_.front().idleMs <= 0) {
      script_.pop_front();
      runArrivalMs_ = nowMs_;  // what follows is typed now
    }
  }
  return ms;
}

// A wait for input: queued idle spans shrink; past the end of the script
// the wait counts against the allowance.
void ScriptedHost::spendIdle(int64_t ms) {
  ms = consumeIdle(ms);
  if (ms > 0 && script_.empty()) {
    advance(ms);
    exhaustedMs_ += ms;
    if (exhaustedMs_ > allowanceMs_) throw ScriptExhausted{};
  }
}

void ScriptedHost::waitForKey(int maxMs) {
  if (inputNext()) return;
  spendIdle(std::max(maxMs, 1));
}

void ScriptedHost::pause(int ms) {
  // Time passes whether or not keys are queued; queued keys stay queued and
  // a pause is no wait for input, so it never ends the script.
  advance(consumeIdle(ms));
}

double ScriptedHost::random() {
  if (!randoms_.empty()) {
    const double r = randoms_.front();
    randoms_.pop_front();
    return r;
  }
  seed_ = seed_ * 1103515245u + 12345u;
  return static_cast<double>((seed_ >> 8) & 0xFFFFFF) / 16777216.0;
}

void ScriptedHost::playTones(const std::vector<Tone>& tones, bool /*background*/) {
  sounds.push_back(tones);
}

Files& ScriptedHost::files() {
  if (files_ == nullptr) throw std::logic_error("ScriptedHost has no files");
  return *files_;
}

std::string ScriptedHost::rowText(int row, int fromColumn, int toColumn) const {
  std::string text;
  for (int col = fromColumn; col <= toColumn; ++col)
    text += static_cast<char>(console_.video.charAt(row, col));
  return text;
}

}  // namespace platform
