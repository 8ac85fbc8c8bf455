// The real host: the console rendered on the terminal, keys and mouse
// events decoded from it, the system clock, the bell for sounds and the files of the drives.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/encoder/encoder.h"
#include "platform/host.h"
#include "platform/keys/key_decoder.h"
#include "platform/terminal/capability_check.h"
#include "platform/terminal/terminal.h"

namespace platform {

class TerminalHost : public Host {
 public:
  // With ctrlZStops, Ctrl+Z is no key: it stops the program as SIGTSTP does.
  TerminalHost(std::unique_ptr<Terminal> terminal, std::unique_ptr<Files> files, bool ctrlZStops);

  void waitForKey(int maxMs) override;
  void pause(int ms) override;
  LocalTime localTime() override;
  double random() override;
  void playTones(const std::vector<Tone>& tones, bool background) override;
  Files& files() override { return *files_; }

  // Sends what changed on the screen since the last frame.
  void present();
  // Gives the terminal back; the host is unusable afterwards.
  void shutdown();
  // A line on a setting of the environment that was not taken (QUILL_CLOCK),
  // to print once the terminal is given back; empty when there is none.
  const std::string& settingNotice() const { return settingNotice_; }
  // What was taken for a TERM without a description (empty where it has
  // one), for the program to say once it has given the terminal back.
  const std::string& assumedTerminalNote() const { return terminal_->assumedNote(); }

 protected:
  UserInput pendingInput() override;
  int64_t lastArrivalMs() const override { return lastArrivalMs_; }
  void dropPendingInput(std::optional<int64_t> keepThroughMs) override;

 private:
  // An input decoded, with when its bytes were read.
  struct QueuedInput {
    UserInput input;
    int64_t arrivedMs = 0;
  };

  void takeInput(bool blocking, int timeoutMs, bool wantKeys);
  void actOnSignals();
  // Gives the terminal back, stops with sig and, once continued, takes the
  // terminal again with a full redraw.
  void stopAndResume(int sig);
  void retakeTerminal();
  void readKeys();
  void checkSize();
  void waitForLargerWindow();
  void queueDecoded(std::vector<UserInput> decoded, int64_t arrivedMs);
  void takeClockSetting();
  // The probe behind the first frame and the cursor put back after it
  // (capability_check.h); empty where there is nothing to ask.
  std::string probeAfterFirstFrame();
  void takeReports();
  // Reads, keeping the keys, until every answer is in or nothing is
  // waiting; false when there was nothing.
  bool readAnswers();
  // Once the check is due, acts on what it found: where the description
  // was wrong, the screen is drawn again whole the safe way.
  void settleCheck();
  // Before the terminal is given back: waits, at most until the check's
  // deadline, for answers still to come, so that none reaches whoever
  // reads the terminal next.
  void awaitAnswers();
  // Before the mouse reports are turned off (the end, a stop): the release
  // of a press taken, and reports right behind a report, are read and
  // dropped (see mouse_drain.h); only in the terminal's foreground.
  void drainMouse();

  std::unique_ptr<Terminal> terminal_;
  std::unique_ptr<Files> files_;
  ScreenEncoder encoder_;
  KeyDecoder decoder_;
  std::deque<QueuedInput> keys_;
  int64_t lastArrivalMs_ = 0;
  std::mt19937 random_;
  bool tooSmall_ = false;
  bool bellPending_ = false;
  bool probed_ = false;  // the probe went out behind the first frame
  CapabilityCheck check_;
  bool ctrlZStops_;
  bool pausedSinceRead_ = false;  // a wait that read no keys came after the last read
  Alignment alignment_;  // where the screen stands in a larger window
  std::string settingNotice_;
};

// The host for a menu run: the controlling terminal and the drives of the
// environment, relative paths from the working directory, ownExecutable
// the DOS name of the program's own file (empty: none), ctrlZStops as for
// the host. Null with a reason in error when there is no terminal.
std::unique_ptr<TerminalHost> openTerminalHost(std::string& error, std::string_view ownExecutable,
                                               bool ctrlZStops);

}  // namespace platform
