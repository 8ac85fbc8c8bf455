// The terminal on /dev/tty: raw modes, full-screen mode, one write per
// frame, the window size, and the signals that concern it. The terminal is
// given back as it was on every way out: restore() on a normal end or a
// fatal error, the self-pipe for SIGTERM, SIGHUP, SIGINT and SIGWINCH, and
// a last-resort handler for the crash signals.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/charset.h"
#include "platform/encoder.h"
#include "platform/key_decoder.h"

namespace platform {

struct TerminalSize {
  int rows = 0;
  int columns = 0;
};

class Terminal {
 public:
  // Opens the controlling terminal and switches it to full-screen raw mode;
  // null with a reason in error when there is none.
  static std::unique_ptr<Terminal> open(std::string& error);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Gives the terminal back (modes, cursor, colours, screen). Idempotent.
  void restore();

  int inputFd() const { return fd_; }
  int signalFd() const;  // becomes readable when a signal arrived
  // The signal that arrived since the last call, 0 when none.
  int takeSignal();

  void write(std::string_view bytes);
  // Bytes read without waiting; empty when none are pending.
  std::string readAvailable();
  TerminalSize size() const;

  ColourMode colourMode() const { return colourMode_; }
  // The terminal erases cells in the current background (ech and bce).
  bool erasesCharacters() const { return erasesCharacters_; }
  const std::string& termName() const { return termName_; }
  const KeyTable& keyTable() const { return keys_; }
  // How glyphs are sent and typed characters read: the locale's character
  // set and, where that is not UTF-8, the terminal's line-drawing set.
  const CharacterSet& characterSet() const { return charset_; }
  // The Linux console sends plain arrows for Ctrl+arrows; its shift state
  // tells them apart. -1 when this is not the Linux console.
  int linuxShiftState() const;

 private:
  Terminal() = default;
  bool setUp(std::string& error);
  void readDescription();
  // What enters and leaves full-screen mode, with the keypad and, outside
  // UTF-8, the line-drawing set.
  std::string enterSequence() const;
  std::string leaveSequence() const;

  int fd_ = -1;
  bool active_ = false;
  ColourMode colourMode_ = ColourMode::Ansi16;
  bool erasesCharacters_ = false;
  std::string termName_;
  std::string keypadOn_, keypadOff_;
  CharacterSet charset_;
  std::string enableLineDrawing_;  // enacs: makes the line-drawing set ready
  KeyTable keys_;
};

}  // namespace platform
