// The terminal on /dev/tty: raw modes, full-screen mode, one write per
// frame, the window size, and the signals that concern it. The terminal is
// given back as it was on every way out: restore() on a normal end, a
// fatal error or an ending signal (which arrive through the self-pipe),
// and a last-resort handler for the crash signals, from the background too
// while it still holds the program's modes. It is given back for a stop
// too, and taken again when the program is continued.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/encoder/charset.h"
#include "platform/encoder/encoder.h"
#include "platform/keys/key_decoder.h"
#include "platform/encoder/output_capabilities.h"
#include "platform/terminal/capability_check.h"
#include "platform/terminal/full_screen.h"
#include "platform/terminal/terminal_signals.h"

namespace platform {

struct TerminalSize {
  int rows = 0;
  int columns = 0;
};

// Bytes read without waiting.
struct TerminalInput {
  std::string bytes;
  bool hungUp = false;  // end of file, EIO or a hang-up: the terminal is gone
};

class Terminal {
 public:
  // Opens the controlling terminal and switches it to full-screen raw mode;
  // null with a reason in error when there is none, or when TERM's
  // description cannot place the cursor (nothing is drawn then).
  static std::unique_ptr<Terminal> open(std::string& error);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Gives the terminal back (modes, cursor, colours, screen, mouse reports
  // off), keeping the keys typed ahead for the next reader; from the
  // background too, but only while the terminal still holds the modes the
  // program set. Idempotent.
  void restore();
  // True while the program holds the terminal in full-screen raw mode.
  bool holdsScreen() const { return active_; }
  // True once a write found the terminal gone.
  bool hungUp() const { return hungUp_; }

  // Sleeps until a signal arrives, timeoutMs pass (-1: no limit) or, when
  // watchInput, the terminal has bytes or goes away; true when it went away.
  bool wentAwayWhileWaiting(int timeoutMs, bool watchInput);
  // What arrived since the last call.
  PendingSignals takeSignals() { return signals_.take(); }

  void write(std::string_view bytes);
  // At most limit bytes, without waiting, whatever modes the terminal is
  // in; none when nothing is pending.
  TerminalInput read(size_t limit);
  // One byte if one comes within waitMs (a signal may end the wait early).
  std::optional<char> readByte(int waitMs);
  // How many bytes can be read at once.
  size_t bytesWaiting() const;
  // Turns the mouse reports off for a while (a wait that reads no keys)
  // and on again, where the program asks for them at all.
  void setMouseReports(bool on);
  TerminalSize size() const;

  // Gives the terminal back as on exit (when it is still this program's)
  // and stops the program with sig's default action; returns once
  // continued.
  void suspend(int sig);
  // True when the program's process group is the terminal's foreground.
  bool inForeground() const;
  // True when the program holds the screen but another process group has
  // been given the terminal, with no stop signal to the program (its job
  // ended and left it running behind the shell).
  bool lostForeground() const;
  // Takes the terminal again after a stop or a continue: raw modes and
  // full-screen mode, whatever anybody set meanwhile. A program continued
  // in the background first waits, stopped, for the foreground, as often
  // as it is continued there; false when it still does not have it (an
  // orphaned process group, where nothing can give it).
  bool resume();

  ColourMode colourMode() const { return colourMode_; }
  // What the description offers the encoder: erasing, scrolling, repeating.
  const OutputCapabilities& outputCapabilities() const { return output_; }
  // The terminal is asked for mouse reports while the program holds it.
  bool reportsMouse() const { return !mouseOn_.empty(); }
  const KeyTable& keyTable() const { return keys_; }
  // How glyphs are sent and typed characters read: the locale's character
  // set and, where that is not UTF-8, the terminal's line-drawing set.
  const CharacterSet& characterSet() const { return charset_; }
  // The Linux console sends plain arrows for Ctrl+arrows; its shift state
  // tells them apart. -1 when this is not the Linux console.
  int linuxShiftState() const;
  // What the check of the description found wrong holds from now on: no
  // repeats (or none of glyphs past ASCII), and where box glyphs take two
  // cells, the glyphs of a locale without UTF-8 (the line-drawing set made
  // ready). Typed characters are read as before. True when anything changed.
  bool correctDescription(const ProbeFindings& found);
  // What was taken for a TERM without a description, to be said once the
  // terminal is given back; empty where it has one.
  const std::string& assumedNote() const { return assumedNote_; }

 private:
  Terminal() = default;
  bool setUp(std::string& error);
  void readDescription();
  // Raw modes and full-screen mode, the modes applied when `when` says.
  bool takeScreen(int when);
  // Stops with sig until the program is in the foreground or no stop is
  // possible.
  void waitForForeground(int sig);
  // What enters and leaves full-screen mode as the description has it,
  // with the keypad, the mouse reports and, outside UTF-8, the
  // line-drawing set.
  std::string enterSequence() const;
  std::string leaveSequence() const;

  int fd_ = -1;      // writes, modes, window size
  int readFd_ = -1;  // reads, never blocking
  termios saved_{};  // the modes the terminal had when the program started
  termios own_{};    // the modes the program set, as the terminal holds them
  SignalWatch signals_;
  bool active_ = false;
  bool hungUp_ = false;
  ColourMode colourMode_ = ColourMode::Ansi16;
  OutputCapabilities output_;
  std::string termName_;
  FullScreenStrings screenStrings_;  // the alternate screen, the keypad, the cursor shape
  std::string assumedNote_;
  CharacterSet charset_;
  CharacterSet narrowCharset_;  // the glyphs as outside UTF-8, for wide box glyphs
  std::string enableLineDrawing_;  // enacs: makes the line-drawing set ready
  std::string mouseOn_, mouseOff_;  // empty where the mouse is not asked for
  KeyTable keys_;
};

}  // namespace platform
