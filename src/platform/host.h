// The one interface through which the menu reaches its machine: the console
// and its screen, the keyboard and the mouse, the clock, the speaker,
// random numbers and the files. TerminalHost is the real one; ScriptedHost is its twin for
// tests (keys in, screen and tones out, a clock the test moves).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/sound.h"
#include "platform/user_input.h"

namespace platform {

class Host {
 public:
  static constexpr int kKeyWaitMs = 60000;  // longest sleep of one wait for a key

  virtual ~Host() = default;

  Console& console() { return console_; }
  VideoMemory& video() { return console_.video; }

  // The next key or mouse event without waiting; none() when nothing is
  // pending. Characters the code page lacks are passed over; a call that
  // passed over any plays the refusal tones once, however many there were.
  UserInput readInput();
  // The next key or mouse event, sleeping (never spinning) while none is
  // pending.
  UserInput nextInput();
  // A key text without waiting, as readInput but passing over mouse
  // events: "" when none is pending, one byte for a character, NUL plus the
  // scan code for an extended key.
  std::string readKey();
  // Sleeps until a key may be pending or maxMs have passed, whichever comes
  // first; the screen is brought up to date before sleeping.
  virtual void waitForKey(int maxMs) = 0;
  // The next key, sleeping (never spinning) while none is pending.
  std::string nextKey();
  // Drops the keys and mouse events typed ahead, without waiting for more;
  // with WhatCameWithEsc it keeps those that came with the last Esc read
  // since the last flush, in its read or within the Esc delay after it. A
  // terminal that holds a lone Esc until the next key (GNU screen; tmux
  // within its escape time) sends the two at once, and the key after an
  // Esc that closed a screen is meant for the screen that follows.
  enum class FlushKeeps { Nothing, WhatCameWithEsc };
  void flushKeyboard(FlushKeeps keeps);
  // Sleeps for ms without reading keys (the screen is brought up to date).
  virtual void pause(int ms) = 0;

  virtual LocalTime localTime() = 0;
  virtual double random() = 0;  // 0 <= r < 1
  // How the lists show the time of day (the terminal host takes it from
  // QUILL_CLOCK): to the second unless set.
  ClockFace clockFace() const { return clockFace_; }
  void setClockFace(ClockFace face) { clockFace_ = face; }

  // Plays tones; background ones do not hold the program up.
  virtual void playTones(const std::vector<Tone>& tones, bool background) = 0;
  // The tones a character outside the code page sounds (none by default):
  // the program's error sound.
  void setRefusalTones(std::vector<Tone> tones) { refusalTones_ = std::move(tones); }
  // Plays a music string through the player that keeps its state.
  void playMusic(std::string_view music) {
    auto tones = music_.parse(music);
    playTones(tones, music_.background());
  }

  virtual Files& files() = 0;

 protected:
  // What the user did next, without waiting: a key, a mouse event or a
  // refused character; none() when nothing is pending.
  virtual UserInput pendingInput() = 0;
  // When the input that pendingInput() gave last arrived, in milliseconds
  // on the host's steady clock.
  virtual int64_t lastArrivalMs() const = 0;
  // Drops all the input waiting, what the terminal holds too, without
  // waiting; what arrived no later than keepThroughMs stays, in its
  // order. None: nothing stays.
  virtual void dropPendingInput(std::optional<int64_t> keepThroughMs) = 0;

  Console console_;
  MusicPlayer music_;
  int escDelayMs_ = kDefaultEscDelayMs;  // a key this soon after an Esc came with it

 private:
  std::vector<Tone> refusalTones_;
  ClockFace clockFace_ = ClockFace::Seconds;
  std::optional<int64_t> lastEscMs_;  // the arrival of the last Esc read since the last flush
};

}  // namespace platform
