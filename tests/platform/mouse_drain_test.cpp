// The drain before mouse reports are turned off, on a scripted terminal
// whose bytes arrive at set times: the release of a press taken is waited
// for (a bounded time) and read, the reports that follow a report at once
// are dropped, and keys typed ahead are left where they are.
#include "platform/keys/mouse_drain.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace platform {
namespace {

std::string sgr(int code, int row, int column, char final) {
  return "\x1b[<" + std::to_string(code) + ";" + std::to_string(column) + ";" +
         std::to_string(row) + final;
}
const std::string kPress = sgr(0, 12, 40, 'M');
const std::string kRelease = sgr(0, 12, 40, 'm');
const std::string kX10Press = std::string("\x1b[M") + char(32) + char(72) + char(44);
const std::string kX10Release = std::string("\x1b[M") + char(35) + char(72) + char(44);

// Bytes that arrive at given times, a clock that moves only as the drain
// waits.
class ScriptedTerminal {
 public:
  void arrive(int64_t atMs, const std::string& bytes) {
    for (char c : bytes) bytes_.push_back({atMs, c});
  }
  DrainSource source() {
    return {[this](int waitMs) { return next(waitMs); },
            [this] {
              size_t n = 0;
              while (n < bytes_.size() && bytes_[n].first <= now_) ++n;
              return n;
            },
            [this] { return now_; }};
  }
  std::string left() const {
    std::string rest;
    for (const auto& [at, c] : bytes_) rest += c;
    return rest;
  }
  int64_t now() const { return now_; }

 private:
  std::optional<char> next(int waitMs) {
    if (bytes_.empty() || bytes_.front().first > now_ + waitMs) {
      now_ += waitMs;
      return std::nullopt;
    }
    now_ = std::max(now_, bytes_.front().first);
    const char c = bytes_.front().second;
    bytes_.pop_front();
    return c;
  }

  std::deque<std::pair<int64_t, char>> bytes_;
  int64_t now_ = 0;
};

std::vector<std::string> keyTexts(const std::vector<UserInput>& inputs) {
  std::vector<std::string> keys;
  for (const UserInput& input : inputs) keys.push_back(input.key);
  return keys;
}

TEST(MouseDrain, WhatIsReadAndWhatIsLeft) {
  const struct Case {
    const char* name;
    std::string taken;  // what the owner had read already, at time 0
    bool afterReport;
    std::vector<std::pair<int64_t, std::string>> arriving;
    std::string left;               // still waiting for the next reader
    std::vector<std::string> keys;  // read by the drain and handed back
    int64_t tookMs;
  } cases[] = {
      {"the release 30 ms after the press",
       kPress,
       true,
       {{30, kRelease}, {40, "ls\r"}},
       "ls\r",
       {},
       30},
      {"the X10 release", kX10Press, true, {{30, kX10Release + "ab"}}, "ab", {}, 30},
      {"no release: the bound", kPress, true, {{900, kRelease}}, kRelease, {}, kReleaseWaitMs},
      {"a key typed with the button held",
       kPress,
       true,
       {{10, "x"}, {30, kRelease}},
       kRelease,
       {"x"},
       10},
      {"the rest of a report begun",
       kPress.substr(0, 5),
       true,
       {{5, kPress.substr(5)}, {30, kRelease}},
       "",
       {},
       30},
      {"a double click after the click",
       kPress + kRelease,
       true,
       {{0, kPress + kRelease + "ab"}},
       "ab",
       {},
       0},
      {"a double click, its release late",
       kPress + kRelease,
       true,
       {{0, kPress}, {80, kRelease + "ab"}},
       "ab",
       {},
       80},
      {"keys waiting after a click: too few for a report",
       kPress + kRelease,
       true,
       {{0, "ls\r"}},
       "ls\r",
       {},
       0},
      {"after a key nothing waiting is read",
       "q",
       false,
       {{0, kPress + kRelease + "ab"}},
       kPress + kRelease + "ab",
       {},
       0},
      {"a report behind a key stays",
       kPress + kRelease,
       true,
       {{0, "\x1b[A" + kPress + kRelease}},
       kPress + kRelease,
       {std::string("\0H", 2)},
       0},
      {"nothing due, nothing waiting", kPress + kRelease, true, {}, "", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeyDecoder decoder(builtinKeyTable());
    decoder.feed(c.taken, 0);
    decoder.take(0);
    ScriptedTerminal terminal;
    for (const auto& [at, bytes] : c.arriving) terminal.arrive(at, bytes);
    const std::vector<UserInput> keys =
        drainMouseReports(decoder, terminal.source(), c.afterReport);
    EXPECT_EQ(keyTexts(keys), c.keys);
    EXPECT_EQ(terminal.left(), c.left);
    EXPECT_EQ(terminal.now(), c.tookMs);
  }
}

}  // namespace
}  // namespace platform
