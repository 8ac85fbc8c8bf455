// The scripted twin of the terminal host, for tests: keys, mouse events and
// idle spans are queued by the test, the screen and the tones are read back, and the
// clock moves only when the program waits (never on the wall clock). The
// inputs between two idle spans arrive together, when the first span ends.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"

namespace platform {

// Thrown when the program waits for input after the script has run out
// (past the idle allowance), so a test never hangs.
struct ScriptExhausted {};

class ScriptedHost : public Host {
 public:
  explicit ScriptedHost(Files* files = nullptr);

  // The script.
  void key(std::string keyText);          // one key text
  void keys(std::string_view characters); // one key per byte
  void extended(int scanCode);            // NUL plus scan code
  void refusedCharacter();                // a character outside the code page
  // A click (Left, Middle, Right) or a wheel step at a cell of the screen.
  void mouse(MouseButton button, int row, int column);
  void idle(int ms);                      // the user does nothing for ms
  void setEscDelay(int ms) { escDelayMs_ = ms; }  // ESCDELAY's, 25 ms unless set
  bool scriptDone() const { return script_.empty(); }
  // How long the program may wait once the script is done before the test
  // is stopped with ScriptExhausted (default: 10 minutes).
  void setIdleAllowance(int64_t ms) { allowanceMs_ = ms; }

  // The clock.
  void setTime(const LocalTime& t);
  void advance(int64_t ms);
  int64_t nowMs() const { return nowMs_; }

  // Random numbers: queued values first, then a fixed-seed generator.
  void queueRandom(double value) { randoms_.push_back(value); }

  // What the program played.
  std::vector<std::vector<Tone>> sounds;

  void waitForKey(int maxMs) override;
  void pause(int ms) override;
  LocalTime localTime() override;
  double random() override;
  void playTones(const std::vector<Tone>& tones, bool background) override;
  Files& files() override;

  // Screen helpers for assertions: the characters of a row (columns from,
  // to) as code page 437 bytes, and the attributes as bytes.
  std::string rowText(int row, int fromColumn = 1, int toColumn = kColumns) const;

 protected:
  UserInput pendingInput() override;
  int64_t lastArrivalMs() const override { return lastArrivalMs_; }
  void dropPendingInput(std::optional<int64_t> keepThroughMs) override;

 private:
  struct Step {
    UserInput input;  // none(): an idle step
    int64_t idleMs = 0;
  };
  bool inputNext() const { return !script_.empty() && !script_.front().input.none(); }
  int64_t consumeIdle(int64_t ms);
  void spendIdle(int64_t ms);
  void queue(UserInput input);

  std::deque<Step> script_;
  Files* files_;
  int64_t nowMs_ = 0;  // milliseconds since 2000-01-01 00:00:00
  int64_t runArrivalMs_ = 0;   // when the inputs at the front of the script arrived
  int64_t lastArrivalMs_ = 0;  // when the input handed out last arrived
  int64_t allowanceMs_ = 10 * 60 * 1000;
  int64_t exhaustedMs_ = 0;
  std::deque<double> randoms_;
  uint32_t seed_ = 12345;
};

}  // namespace platform
