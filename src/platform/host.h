// The one interface through which the menu reaches its machine: the console
// and its screen, the keyboard, the clock, the speaker, random numbers and
// the files. TerminalHost is the real one; ScriptedHost is its twin for
// tests (keys in, screen and tones out, a clock the test moves).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/sound.h"

namespace platform {

class Host {
 public:
  static constexpr int kKeyWaitMs = 60000;  // longest sleep of one wait for a key

  virtual ~Host() = default;

  Console& console() { return console_; }
  VideoMemory& video() { return console_.video; }

  // A key text without waiting: "" when none is pending, one byte for a
  // character, NUL plus the scan code for an extended key.
  virtual std::string readKey() = 0;
  // Sleeps until a key may be pending or maxMs have passed, whichever comes
  // first; the screen is brought up to date before sleeping.
  virtual void waitForKey(int maxMs) = 0;
  // The next key, sleeping (never spinning) while none is pending.
  std::string nextKey() {
    for (std::string key = readKey();; key = readKey()) {
      if (!key.empty()) return key;
      waitForKey(kKeyWaitMs);
    }
  }
  // Sleeps for ms without reading keys (the screen is brought up to date).
  virtual void pause(int ms) = 0;

  virtual LocalTime localTime() = 0;
  virtual double random() = 0;  // 0 <= r < 1

  // Plays tones; background ones do not hold the program up.
  virtual void playTones(const std::vector<Tone>& tones, bool background) = 0;
  // Plays a music string through the player that keeps its state.
  void playMusic(std::string_view music) {
    auto tones = music_.parse(music);
    playTones(tones, music_.background());
  }

  virtual Files& files() = 0;

 protected:
  Console console_;
  MusicPlayer music_;
};

}  // namespace platform
