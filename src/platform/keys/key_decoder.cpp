// Turns terminal bytes into PC key texts. Bytes wait in pending_ only while
// they may still grow into a longer sequence; everything decidable is
// decoded as soon as it is fed, so the keys depend on the bytes and their
// times alone, never on when take() is called.
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <utility>

#include "platform/cp437/cp437.h"
#include "platform/keys/key_decoder.h"

namespace platform {
namespace {

constexpr char kEscByte = '\x1b';
const std::string kEscText(1, kEscKey);

// One decoded piece at the front of the pending bytes.
struct Unit {
  enum class Kind { Wait, Key, Swallow, Mouse, Refused, Report };
  Kind kind = Kind::Wait;
  size_t length = 0;
  std::string key;
  size_t repeat = 1;
};

Unit waitForMore() { return {}; }
Unit keyOf(size_t length, std::string key) { return {Unit::Kind::Key, length, std::move(key)}; }
Unit swallow(size_t length) { return {Unit::Kind::Swallow, length, {}}; }
Unit refuse(size_t length) { return {Unit::Kind::Refused, length, {}}; }

uint8_t byteAt(std::string_view bytes, size_t i) { return static_cast<uint8_t>(bytes[i]); }

bool inRange(std::string_view bytes, size_t i, unsigned low, unsigned high) {
  return byteAt(bytes, i) >= low && byteAt(bytes, i) <= high;
}

// A mouse report as its numbers: the button code (xterm's bits: 0 to 2 the
// button, 3 a release in the X10 form; 32 motion, 64 the wheel, 128 the
// buttons past the wheel; 4, 8 and 16 the modifiers, not looked at) and the
// cell, counted from 1 on the terminal.
struct MouseReport {
  int code = 0;
  int column = 0;
  int row = 0;
  bool release = false;
};

constexpr int kMotionBit = 32, kWheelBit = 64, kMoreButtonsBit = 128, kX10Release = 3;

// ESC [ M and three bytes, each a number plus 32.
MouseReport x10Report(std::string_view report) {
  MouseReport r{byteAt(report, 3) - 32, byteAt(report, 4) - 32, byteAt(report, 5) - 32, false};
  r.release = (r.code & kWheelBit) == 0 && (r.code & 3) == kX10Release;
  return r;
}

// ESC [ < code ; column ; row, then M for a press or m for a release.
std::optional<MouseReport> sgrReport(std::string_view report) {
  int numbers[3] = {};
  const char* at = report.data() + 3;
  const char* end = report.data() + report.size() - 1;
  for (int i = 0; i < 3; ++i) {
    const auto [next, error] = std::from_chars(at, end, numbers[i]);
    if (error != std::errc()) return std::nullopt;
    const bool last = i == 2;
    if (last ? next != end : next == end || *next != ';') return std::nullopt;
    at = next + 1;
  }
  return MouseReport{numbers[0], numbers[1], numbers[2], report.back() == 'm'};
}

MouseButton buttonOf(int held) {
  if (held == 1) return MouseButton::Middle;
  return held == 2 ? MouseButton::Right : MouseButton::Left;
}

struct TableHit {
  bool couldGrow = false;  // the bytes are the start of a longer entry
  const std::string* key = nullptr;
  size_t length = 0;
};

bool sequenceBefore(const KeyTable::value_type& entry, std::string_view bytes) {
  return std::string_view(entry.first) < bytes;
}

// The table in the order of its sequences, one entry per sequence (the
// first of equals), so that a look-up is a few binary searches.
KeyTable sortedTable(KeyTable table) {
  std::stable_sort(table.begin(), table.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  const auto same = [](const auto& a, const auto& b) { return a.first == b.first; };
  table.erase(std::unique(table.begin(), table.end(), same), table.end());
  return table;
}

// The longest entry of the sorted table the bytes start with.
TableHit lookUp(const KeyTable& table, size_t longestEntry, std::string_view bytes) {
  TableHit hit;
  auto at = std::lower_bound(table.begin(), table.end(), bytes, sequenceBefore);
  if (at != table.end() && at->first == bytes) ++at;
  hit.couldGrow = at != table.end() && std::string_view(at->first).starts_with(bytes);
  for (size_t length = std::min(bytes.size(), longestEntry); length > 0 && hit.key == nullptr; --length) {
    const std::string_view start = bytes.substr(0, length);
    const auto entry = std::lower_bound(table.begin(), at, start, sequenceBefore);
    if (entry != at && entry->first == start) {
      hit.key = &entry->second;
      hit.length = length;
    }
  }
  return hit;
}

// ESC [ row ; column R, each a whole number.
std::optional<PositionReport> positionReport(std::string_view sequence) {
  if (sequence.size() < 6 || sequence.back() != 'R') return std::nullopt;
  PositionReport report;
  const char* end = sequence.data() + sequence.size() - 1;
  const auto [semi, rowError] = std::from_chars(sequence.data() + 2, end, report.row);
  if (rowError != std::errc() || semi == end || *semi != ';') return std::nullopt;
  const auto [last, columnError] = std::from_chars(semi + 1, end, report.column);
  if (columnError != std::errc() || last != end) return std::nullopt;
  return report;
}

// ESC [ ...: the Linux console's ESC [ [ x, the X10 mouse report ESC [ M
// and three bytes, or a control sequence (parameters 0x30-0x3F,
// intermediates 0x20-0x2F, one final byte 0x40-0x7E). A byte that breaks
// the form ends it: what came before is dropped, the byte read anew.
Unit scanCsi(std::string_view bytes) {
  if (bytes.size() < 3) return waitForMore();
  if (bytes[2] == '[') {
    if (bytes.size() < 4) return waitForMore();
    return inRange(bytes, 3, 0x40, 0x7E) ? swallow(4) : swallow(3);
  }
  if (bytes[2] == 'M') return bytes.size() < 6 ? waitForMore() : Unit{Unit::Kind::Mouse, 6, {}};
  size_t i = 2;
  while (i < bytes.size() && inRange(bytes, i, 0x30, 0x3F)) ++i;
  // rxvt ends its shifted editing keys with '$' (ESC [ 3 $ for Shift+Del).
  if (i > 2 && i < bytes.size() && bytes[i] == '$') return swallow(i + 1);
  while (i < bytes.size() && inRange(bytes, i, 0x20, 0x2F)) ++i;
  if (i == bytes.size()) return waitForMore();
  if (!inRange(bytes, i, 0x40, 0x7E)) return swallow(i);
  const bool sgrMouse = bytes[2] == '<' && (bytes[i] == 'M' || bytes[i] == 'm');
  if (sgrMouse) return Unit{Unit::Kind::Mouse, i + 1, {}};
  if (positionReport(bytes.substr(0, i + 1))) return Unit{Unit::Kind::Report, i + 1, {}};
  return swallow(i + 1);
}

// ESC O x, with the modifier digits some terminals put before x (ESC O 5 P).
Unit scanSs3(std::string_view bytes) {
  size_t i = 2;
  while (i < bytes.size() && (inRange(bytes, i, '0', '9') || bytes[i] == ';')) ++i;
  if (i == bytes.size()) return waitForMore();
  return inRange(bytes, i, 0x40, 0x7E) ? swallow(i + 1) : swallow(i);
}

Unit scanEscape(const KeyTable& table, size_t longestEntry, std::string_view bytes) {
  if (bytes.size() == 1) return waitForMore();
  const TableHit hit = lookUp(table, longestEntry, bytes);
  if (hit.couldGrow) return waitForMore();
  if (hit.key != nullptr) return hit.key->empty() ? swallow(hit.length) : keyOf(hit.length, *hit.key);
  if (bytes[1] == kEscByte) {
    // Two Escs with nothing after them are two Esc keys at once.
    if (bytes.size() > 2) return keyOf(1, kEscText);
    Unit both = keyOf(2, kEscText);
    both.repeat = 2;
    return both;
  }
  if (bytes[1] == '[') return scanCsi(bytes);
  if (bytes[1] == 'O') return scanSs3(bytes);
  return keyOf(1, kEscText);  // Esc, then the next byte on its own
}

// The range a UTF-8 sequence's second byte must lie in: this keeps out
// overlong forms, surrogates and code points past U+10FFFF.
std::pair<unsigned, unsigned> secondByteRange(uint8_t lead) {
  if (lead == 0xE0) return {0xA0, 0xBF};
  if (lead == 0xED) return {0x80, 0x9F};
  if (lead == 0xF0) return {0x90, 0xBF};
  if (lead == 0xF4) return {0x80, 0x8F};
  return {0x80, 0xBF};
}

size_t utf8Length(uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// A UTF-8 character as its code page 437 byte; dropped when invalid,
// refused when the code page lacks it.
Unit scanUtf8(std::string_view bytes) {
  const uint8_t lead = byteAt(bytes, 0);
  const size_t length = utf8Length(lead);
  if (length == 0) return swallow(1);
  char32_t codePoint = lead & (0x7Fu >> length);
  for (size_t i = 1; i < length; ++i) {
    if (i >= bytes.size()) return waitForMore();
    const auto [low, high] = i == 1 ? secondByteRange(lead) : std::pair{0x80u, 0xBFu};
    if (!inRange(bytes, i, low, high)) return swallow(i);
    codePoint = (codePoint << 6) | (byteAt(bytes, i) & 0x3Fu);
  }
  const std::optional<uint8_t> code = unicodeToCp437(codePoint);
  if (!code) return refuse(length);
  if (*code == 0) return swallow(length);
  return keyOf(length, std::string(1, static_cast<char>(*code)));
}

// A Latin-1 byte is its own code point; the C1 controls below 0xA0 are no
// keys.
Unit scanLatin1(uint8_t byte) {
  if (byte < 0xA0) return swallow(1);
  const std::optional<uint8_t> code = unicodeToCp437(byte);
  if (!code) return refuse(1);
  if (*code == 0) return swallow(1);
  return keyOf(1, std::string(1, static_cast<char>(*code)));
}

// A plain byte is its own key: CR is Enter, LF stays Ctrl+J (code 10), 127
// is Backspace, NUL is no key.
Unit scanByte(char byte) {
  if (byte == '\0') return swallow(1);
  if (byte == '\x7f') return keyOf(1, "\b");
  return keyOf(1, std::string(1, byte));
}

Unit scanUnit(const KeyTable& table, size_t longestEntry, std::string_view bytes,
              TextEncoding encoding) {
  if (bytes[0] == kEscByte) return scanEscape(table, longestEntry, bytes);
  if (byteAt(bytes, 0) < 0x80) return scanByte(bytes[0]);
  if (encoding == TextEncoding::Utf8) return scanUtf8(bytes);
  if (encoding == TextEncoding::Latin1) return scanLatin1(byteAt(bytes, 0));
  return swallow(1);
}

size_t longestEntry(const KeyTable& table) {
  size_t longest = 0;
  for (const auto& entry : table) longest = std::max(longest, entry.first.size());
  return longest;
}

}  // namespace

int escDelayFrom(const char* value) {
  if (value == nullptr) return kDefaultEscDelayMs;
  const std::string_view text(value);
  int ms = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ms);
  const bool whole = error == std::errc() && end == text.data() + text.size();
  return whole && ms >= 0 && ms <= kLongestEscDelayMs ? ms : kDefaultEscDelayMs;
}

KeyDecoder::KeyDecoder(KeyTable table, int escDelayMs, TextEncoding encoding)
    : table_(sortedTable(std::move(table))),
      longestEntry_(longestEntry(table_)),
      longestSequence_(std::max(kLongestSequence, longestEntry_)),
      escDelayMs_(escDelayMs),
      encoding_(encoding) {}

// Bytes fed in pieces of any size cost the same per byte: the pending bytes
// never grow past longestSequence_, and a sequence that would is dropped
// from then on without being kept.
void KeyDecoder::feed(std::string_view bytes, int64_t nowMs) {
  if (nowMs != lastByteMs_) expire(nowMs);
  if (bytes.empty()) return;
  lastByteMs_ = nowMs;
  while (!bytes.empty()) {
    bytes = skipDropped(bytes);
    const size_t room = longestSequence_ + 1 - std::min(pending_.size(), longestSequence_);
    const std::string_view piece = bytes.substr(0, room);
    bytes.remove_prefix(piece.size());
    pending_.append(piece);
    decodePending();
    if (pending_.size() > longestSequence_) {
      // Only the start of an escape sequence waits this long: what it has
      // grown into is no key of any terminal.
      pending_.clear();
      dropping_ = true;
    }
  }
}

// A control sequence goes on while its bytes are parameters or
// intermediates (0x20 to 0x3F) and ends with its final byte (0x40 to 0x7E);
// any other byte ends it too and is a key of its own.
std::string_view KeyDecoder::skipDropped(std::string_view bytes) {
  while (dropping_ && !bytes.empty()) {
    const auto byte = static_cast<uint8_t>(bytes.front());
    if (byte < 0x20 || byte > 0x7E) {
      dropping_ = false;
      break;
    }
    bytes.remove_prefix(1);
    if (byte >= 0x40) dropping_ = false;
  }
  return bytes;
}

std::vector<UserInput> KeyDecoder::take(int64_t nowMs) {
  expire(nowMs);
  return std::exchange(ready_, {});
}

// Pending bytes are either the start of an escape sequence or the first
// bytes of a UTF-8 character. Only the first wait on the delay: the rest
// of a character may come in a later read, however late, and is kept.
bool KeyDecoder::waitsOnDelay() const {
  return dropping_ || (!pending_.empty() && pending_[0] == kEscByte);
}

std::optional<int64_t> KeyDecoder::deadline() const {
  if (!ready_.empty()) return lastByteMs_;
  if (waitsOnDelay()) return lastByteMs_ + escDelayMs_;
  return std::nullopt;
}

void KeyDecoder::expire(int64_t nowMs) {
  if (!waitsOnDelay() || nowMs - lastByteMs_ < escDelayMs_) return;
  // Only a lone Esc is a key; the start of a sequence that never finished
  // is dropped rather than leaked as letters.
  if (pending_ == kEscText) {
    ready_.push_back(UserInput::ofKey(kEscText));
    lastMouse_ = false;
  }
  pending_.clear();
  dropping_ = false;
}

void KeyDecoder::clear() {
  pending_.clear();
  ready_.clear();
  reports_.clear();
  held_.reset();
  lastMouse_ = false;
  dropping_ = false;
}

// A press is kept until its button is let go: the click is the release
// (so nothing of it is left for whoever reads the terminal next), at the
// cell of the release. The X10 form's release names no button.
std::optional<MouseEvent> KeyDecoder::mouseEvent(std::string_view report) {
  const std::optional<MouseReport> r = report[2] == 'M' ? x10Report(report) : sgrReport(report);
  if (!r || (r->code & (kMotionBit | kMoreButtonsBit)) != 0) return std::nullopt;
  const int button = r->code & 3;
  if ((r->code & kWheelBit) != 0) {
    if (r->release || button > 1) return std::nullopt;  // the sideways wheel
    return MouseEvent{button == 0 ? MouseButton::WheelUp : MouseButton::WheelDown, r->row,
                      r->column};
  }
  if (!r->release) {
    held_ = button;
    return std::nullopt;
  }
  const std::optional<int> held = std::exchange(held_, std::nullopt);
  if (!held || (button != kX10Release && button != *held)) return std::nullopt;
  return MouseEvent{buttonOf(*held), r->row, r->column};
}

void KeyDecoder::decodePending() {
  size_t done = 0;
  while (done < pending_.size()) {
    const std::string_view rest = std::string_view(pending_).substr(done);
    const Unit unit = scanUnit(table_, longestEntry_, rest, encoding_);
    if (unit.kind == Unit::Kind::Wait) break;
    if (unit.kind != Unit::Kind::Swallow) lastMouse_ = unit.kind == Unit::Kind::Mouse;
    if (unit.kind == Unit::Kind::Key)
      ready_.insert(ready_.end(), unit.repeat, UserInput::ofKey(unit.key));
    if (unit.kind == Unit::Kind::Refused) ready_.push_back(UserInput::refusedCharacter());
    if (unit.kind == Unit::Kind::Mouse)
      if (auto event = mouseEvent(rest.substr(0, unit.length))) ready_.push_back(UserInput::ofMouse(*event));
    if (unit.kind == Unit::Kind::Report)
      reports_.push_back(*positionReport(rest.substr(0, unit.length)));
    done += unit.length;
  }
  pending_.erase(0, done);
}

}  // namespace platform
