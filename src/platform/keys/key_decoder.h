// Key decoding as a pure function of the bytes read and the time that
// passed: terminal bytes in, PC key texts out (one byte for a character,
// NUL plus scan code for an extended key). Escape sequences come from a
// table (terminfo plus the usual xterm, VT220 and Linux console forms);
// well-formed sequences that are not in it are swallowed. UTF-8 input (or
// Latin-1 in such a locale) is turned into code page 437; a character it
// lacks becomes a refused character, and all bytes past ASCII in any other
// locale are dropped. Mouse reports (SGR and X10 forms) become mouse
// events. A sequence that grows past any the table holds is dropped as it
// grows, so every byte costs the same however long the paste. Cursor
// position reports, the terminal's answers to a query, are kept apart.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/keys.h"
#include "platform/locale.h"
#include "platform/user_input.h"

namespace platform {

// Escape sequence to key text. An empty key text marks a sequence the
// terminal sends for a key the menu does not have: it is swallowed. Where
// two entries have the same sequence, the first one counts.
using KeyTable = std::vector<std::pair<std::string, std::string>>;

// A cursor position report, ESC [ row ; column R: where the terminal's
// cursor stood when it was asked (CSI 6 n), counted from 1.
struct PositionReport {
  int row = 0;
  int column = 0;
  bool operator==(const PositionReport&) const = default;
};

// The usual xterm, VT220, rxvt and Linux console sequences for every key
// the menu knows.
KeyTable builtinKeyTable();
// The key capabilities of the description loaded now (after setupterm),
// for a caller that reads the description once for everything it needs.
KeyTable loadedDescriptionKeyTable();
// The table followed by the built-in forms (the first entry of a sequence
// wins): a terminal's own description's entries first, so that they win
// where terminals disagree, then the usual forms.
KeyTable withBuiltinKeys(KeyTable table);

// The longest escape sequence kept whole; a longer one is dropped as it
// grows (a table entry longer than this raises the limit to its length).
inline constexpr size_t kLongestSequence = 64;
inline constexpr int kLongestEscDelayMs = 10000;

// The Esc delay that ESCDELAY's value names: a whole number of
// milliseconds up to 10 s; anything else (unset, empty, "fast", "-5",
// "30ms") is the default.
int escDelayFrom(const char* value);

class KeyDecoder {
 public:
  // encoding: the locale's character set, which the bytes from 128 on are in.
  explicit KeyDecoder(KeyTable table, int escDelayMs = kDefaultEscDelayMs,
                      TextEncoding encoding = TextEncoding::Utf8);

  // Takes bytes read at nowMs (milliseconds on any steady clock). Bytes
  // fed at the same instant as the pending ones always join them: the
  // delay is counted between instants only, so a reader that stamps all
  // the bytes already waiting with one time never splits them.
  void feed(std::string_view bytes, int64_t nowMs);
  // Keys and mouse events complete at nowMs, oldest first. A lone Esc, or
  // the start of a sequence that never completes, is released once
  // escDelayMs have passed since its last byte: a lone Esc as the Esc key,
  // a broken sequence not at all. Two Escs in a row are two Esc keys at
  // once. The first bytes of a UTF-8 character wait for the rest without a
  // deadline. A click is given when its button is let go, a wheel step at
  // once; motion, other buttons and a release without its press are none.
  std::vector<UserInput> take(int64_t nowMs);
  // What is complete, without counting any delay: for a reader that has
  // more bytes waiting.
  std::vector<UserInput> takeReady() { return std::exchange(ready_, {}); }
  // The cursor position reports fed since the last call, oldest first; they
  // are no keys. One of the form of a key in the table (ESC [ 1 ; 3 R is
  // also Alt+F3) is that key.
  std::vector<PositionReport> takeReports() { return std::exchange(reports_, {}); }
  // True while the bytes fed are those of a sequence grown too long: they
  // are dropped up to its final byte.
  bool dropping() const { return dropping_; }
  // When take() may release something without more bytes; none when idle.
  std::optional<int64_t> deadline() const;
  int escDelayMs() const { return escDelayMs_; }
  // No bytes kept of an unfinished key or report.
  bool idle() const { return pending_.empty() && !dropping_; }
  // A mouse button was pressed and its release has not come yet.
  bool buttonHeld() const { return held_.has_value(); }
  // The last thing decoded was a mouse report, not a key.
  bool lastWasMouseReport() const { return lastMouse_; }
  // Forgets everything fed and not yet taken.
  void clear();

 private:
  bool waitsOnDelay() const;
  // Releases or drops an unfinished sequence once its delay has passed.
  void expire(int64_t nowMs);
  // Turns the complete keys at the front of pending_ into ready_.
  void decodePending();
  // The event a whole mouse report makes, if any.
  std::optional<MouseEvent> mouseEvent(std::string_view report);
  // Drops the bytes of an over-long sequence up to its final byte; the
  // bytes left are read anew.
  std::string_view skipDropped(std::string_view bytes);

  KeyTable table_;          // sorted by sequence, one entry each
  size_t longestEntry_;
  size_t longestSequence_;  // the pending bytes of a sequence never grow past this
  int escDelayMs_;
  TextEncoding encoding_;
  std::string pending_;
  int64_t lastByteMs_ = 0;
  bool dropping_ = false;  // inside a sequence grown too long, until its final byte
  std::vector<UserInput> ready_;
  std::vector<PositionReport> reports_;
  std::optional<int> held_;  // the mouse button pressed and not yet let go
  bool lastMouse_ = false;   // the last unit decoded was a mouse report
};

}  // namespace platform
