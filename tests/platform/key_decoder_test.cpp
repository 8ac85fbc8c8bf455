// Key decoding with the built-in table: every key of the host's key list in
// each form terminals send it, the Esc timing, sequences split across reads,
// unknown and broken sequences, mouse reports and UTF-8 input.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/keys/key_decoder.h"
#include "support/key_names.h"
#include "support/key_tables.h"
#include "support/shown_bytes.h"

namespace platform {
namespace {

using test_support::keyName;
using test_support::keyNames;
using test_support::keyTableFor;
using test_support::shownSequence;

// Feeding and taking happen at the same instant, so no delay passes: a lone Esc or an unfinished
// sequence at the end of the bytes gives no key here.
std::string decodeAtOnce(std::string_view bytes) {
  KeyDecoder decoder(builtinKeyTable());
  decoder.feed(bytes, 0);
  return keyNames(decoder.take(0));
}

// The name is written the way keyNames gives it, and any one of the sequences must produce that
// key.
struct KeyForms {
  const char* name;
  std::vector<const char*> sequences;
};

// The forms xterm (normal and application mode, with modifiers), rxvt,
// VT220 and the Linux console send, written out by hand.
const std::vector<KeyForms> kContractKeys = {
    {"Up", {"\033[A", "\033OA"}},
    {"Down", {"\033[B", "\033OB"}},
    {"Right", {"\033[C", "\033OC"}},
    {"Left", {"\033[D", "\033OD"}},
    {"Home", {"\033[H", "\033OH", "\033[1~", "\033[7~"}},
    {"End", {"\033[F", "\033OF", "\033[4~", "\033[8~"}},
    {"Ins", {"\033[2~"}},
    {"Del", {"\033[3~"}},
    {"PgUp", {"\033[5~"}},
    {"PgDn", {"\033[6~"}},
    {"F1", {"\033OP", "\033[11~", "\033[[A"}},
    {"F2", {"\033OQ", "\033[12~", "\033[[B"}},
    {"F3", {"\033OR", "\033[13~", "\033[[C"}},
    {"F4", {"\033OS", "\033[14~", "\033[[D"}},
    {"F5", {"\033[15~", "\033[[E"}},
    {"F6", {"\033[17~"}},
    {"F7", {"\033[18~"}},
    {"F8", {"\033[19~"}},
    {"F9", {"\033[20~"}},
    {"F10", {"\033[21~"}},
    {"Shift+F1", {"\033[1;2P", "\033O2P", "\033[23~"}},
    {"Shift+F2", {"\033[1;2Q", "\033[24~"}},
    {"Shift+F3", {"\033[1;2R", "\033[25~"}},
    {"Shift+F4", {"\033[1;2S", "\033[26~"}},
    {"Shift+F5", {"\033[15;2~", "\033[28~"}},
    {"Shift+F6", {"\033[17;2~", "\033[29~"}},
    {"Shift+F7", {"\033[18;2~", "\033[31~"}},
    {"Shift+F8", {"\033[19;2~", "\033[32~"}},
    {"Shift+F9", {"\033[20;2~", "\033[33~"}},
    {"Shift+F10", {"\033[21;2~", "\033[34~"}},
    {"Ctrl+F1", {"\033[1;5P", "\033O5P", "\033[11^"}},
    {"Ctrl+F2", {"\033[1;5Q", "\033[12^"}},
    {"Ctrl+F3", {"\033[1;5R", "\033[13^"}},
    {"Ctrl+F4", {"\033[1;5S", "\033[14^"}},
    {"Ctrl+F5", {"\033[15;5~", "\033[15^"}},
    {"Ctrl+F6", {"\033[17;5~", "\033[17^"}},
    {"Ctrl+F7", {"\033[18;5~", "\033[18^"}},
    {"Ctrl+F8", {"\033[19;5~", "\033[19^"}},
    {"Ctrl+F9", {"\033[20;5~", "\033[20^"}},
    {"Ctrl+F10", {"\033[21;5~", "\033[21^"}},
    {"Alt+F1", {"\033[1;3P", "\033O3P"}},
    {"Alt+F2", {"\033[1;3Q"}},
    {"Alt+F3", {"\033[1;3R"}},
    {"Alt+F4", {"\033[1;3S"}},
    {"Alt+F5", {"\033[15;3~"}},
    {"Alt+F6", {"\033[17;3~"}},
    {"Alt+F7", {"\033[18;3~"}},
    {"Alt+F8", {"\033[19;3~"}},
    {"Alt+F9", {"\033[20;3~"}},
    {"Alt+F10", {"\033[21;3~"}},
    {"Ctrl+Left", {"\033[1;5D", "\033[5D", "\033Od"}},
    {"Ctrl+Right", {"\033[1;5C", "\033[5C", "\033Oc"}},
    {"Enter", {"\r", "\033OM"}},
    {"Ctrl+J", {"\n"}},
    {"Backspace", {"\x7f", "\b"}},
    {"Tab", {"\t"}},
    {"Ctrl+A", {"\x01"}},
    {"Ctrl+C", {"\x03"}},
    {"Ctrl+Z", {"\x1a"}},
    {"a", {"a"}},
    {"~", {"~"}},
    {"Space", {" "}},
    {"5", {"\033Ou"}},
};

TEST(KeyDecoderTest, DecodesEveryKeyInEachFormAndStopsAtItsEnd) {
  // The second check catches both ways to misjudge where a sequence ends. A decoder that stops too
  // early would give a leftover byte as a key, and one that reads too far would swallow the x. For
  // example, "\033[[Ax" must give "F1 x".
  for (const KeyForms& key : kContractKeys) {
    for (const char* sequence : key.sequences) {
      EXPECT_EQ(decodeAtOnce(sequence), key.name) << "input: " << shownSequence(sequence);
      // The byte after a key is a key of its own.
      EXPECT_EQ(decodeAtOnce(std::string(sequence) + "x"), std::string(key.name) + " x")
          << "input: " << shownSequence(sequence) << "x";
    }
  }
}

// The clock is only a number handed to the decoder, so the cases test delays without sleeping.
// Times within a case must not go backwards.
struct Step {
  std::string bytes;  // fed at atMs (nothing when empty), then take(atMs)
  int64_t atMs;
};

struct TimedCase {
  const char* what;
  std::vector<Step> steps;
  // There is one entry for each step, and "" means that nothing was ready yet. This pins down when
  // a key comes as well as which key it is.
  std::vector<std::string> expected;  // names taken after each step
};

std::string describe(const TimedCase& c) {
  std::string out = c.what;
  out += ":";
  for (const Step& step : c.steps)
    out += " [" + shownSequence(step.bytes) + "]@" + std::to_string(step.atMs);
  return out;
}

// Each case starts with a new decoder that has the default delay, so nothing pending carries over.
// Bytes are fed before the take of the same instant, as a reader would do it.
void runTimedCases(const std::vector<TimedCase>& cases) {
  for (const TimedCase& c : cases) {
    KeyDecoder decoder(builtinKeyTable());
    std::vector<std::string> got;
    for (const Step& step : c.steps) {
      decoder.feed(step.bytes, step.atMs);
      got.push_back(keyNames(decoder.take(step.atMs)));
    }
    EXPECT_EQ(got, c.expected) << describe(c);
  }
}

TEST(KeyDecoderTest, ReleasesEscOnlyWhenItsDelayHasPassed) {
  // With the default delay a lone Esc is held at 24 ms and given at 25. Esc and a letter stay two
  // keys however close they come; they are not joined into an Alt key. A "[A" that arrives at 30
  // ms is too late to make Up, because the Esc has already expired, so both bytes are typed
  // characters. A key before the Esc, like the "a", is given without waiting for it.
  runTimedCases({
      {"lone Esc", {{"\033", 0}, {"", 24}, {"", 25}}, {"", "", "Esc"}},
      {"two Escs at once", {{"\033\033", 0}}, {"Esc Esc"}},
      {"second Esc soon after", {{"\033", 0}, {"\033", 10}}, {"", "Esc Esc"}},
      {"three Escs", {{"\033\033\033", 0}}, {"Esc Esc Esc"}},
      {"Esc then a slow letter", {{"\033", 0}, {"x", 40}}, {"", "Esc x"}},
      {"Esc then a quick letter", {{"\033", 0}, {"x", 3}}, {"", "Esc x"}},
      {"Esc and a sequence", {{"\033\033[A", 0}}, {"Esc Up"}},
      {"Esc, then a late [A", {{"\033", 0}, {"[A", 30}}, {"", "Esc [ A"}},
      {"Esc late after a key", {{"a\033", 0}, {"", 24}, {"", 26}}, {"a", "", "Esc"}},
  });
}

TEST(KeyDecoderTest, JoinsSequencesSplitAcrossReads) {
  // In the gap case the bytes come at 0, 20 and 40 ms. The whole sequence takes longer than the 25
  // ms delay, but no single gap does, so it is still F5.
  runTimedCases({
      {"CSI in three reads", {{"\033[", 0}, {"1;5", 5}, {"D", 10}}, {"", "", "Ctrl+Left"}},
      {"SS3 in two reads", {{"\033O", 0}, {"P", 5}}, {"", "F1"}},
      {"console F-key", {{"\033[", 0}, {"[", 5}, {"E", 10}}, {"", "", "F5"}},
      {"gap is measured from the last byte", {{"\033[1", 0}, {"5", 20}, {"~", 40}}, {"", "", "F5"}},
      {"UTF-8 in two reads", {{"\xc3", 0}, {"\xa9", 5}}, {"", "\\x82"}},
  });
}

TEST(KeyDecoderTest, DropsUnknownBrokenAndUnfinishedSequences) {
  // The trailing x shows where the dropping stops. An X10 mouse report is "\033[M" and exactly
  // three more bytes, whatever they are, so high bytes there must not start a UTF-8 character. A
  // press alone gives nothing. A control byte inside a sequence ends it and counts as a key
  // itself. An unfinished sequence vanishes when the delay is over, without turning into Esc and
  // letters. The NUL needs a string with a length, since a plain literal would end there.
  runTimedCases({
      {"unknown CSI", {{"\033[99~x", 0}}, {"x"}},
      {"unknown modifier", {{"\033[1;7Zx", 0}}, {"x"}},
      {"unknown SS3", {{"\033OZx", 0}}, {"x"}},
      {"unknown console form", {{"\033[[Zx", 0}}, {"x"}},
      {"rxvt Shift+Del", {{"\033[3$x", 0}}, {"x"}},
      {"CSI with intermediate", {{"\033[1 qx", 0}}, {"x"}},
      {"CSI broken by Ctrl+C", {{"\033[1\003", 0}}, {"Ctrl+C"}},
      {"unfinished CSI", {{"\033[1;", 0}, {"", 24}, {"", 25}, {"x", 26}}, {"", "", "", "x"}},
      {"unfinished SS3", {{"\033O", 0}, {"", 25}, {"A", 30}}, {"", "", "A"}},
      {"X10 mouse report", {{"\033[M !!x", 0}}, {"x"}},
      {"X10 report in pieces", {{"\033[M", 0}, {" !", 3}, {"!x", 6}}, {"", "", "x"}},
      {"X10 report of high bytes", {{"\033[M\xe0\xff\xffx", 0}}, {"x"}},
      {"SGR mouse motion", {{"\033[<35;10;5Mx", 0}}, {"x"}},
      {"NUL", {{std::string("\0x", 2), 0}}, {"x"}},
  });
}

// A click is its press and its release, given at the release (so that no
// byte of it is left for the next reader of the terminal); a wheel step is
// given at once. Both forms, cells counted from 1.
TEST(KeyDecoderTest, TurnsMouseReportsIntoClicksAndWheelSteps) {
  // SGR reports give button, column and row, ending in M for a press and m for a release, while
  // the names put the row first: "<0;10;5" is "at 5,10". X10 adds 32 to each value. In "\"+5" the
  // bytes 34, 43 and 53 mean button 2, column 11 and row 21; the largest byte, 255, gives 223. An
  // X10 release is button 3 and does not say which button was let go, so the decoder has to
  // remember the press. Keys typed between press and release are given at once.
  runTimedCases({
      {"SGR left click", {{"\033[<0;10;5M\033[<0;10;5mx", 0}}, {"Left click at 5,10 x"}},
      {"SGR middle and right", {{"\033[<1;2;3M\033[<1;2;3m\033[<2;7;3M\033[<2;7;3m", 0}},
       {"Middle click at 3,2 Right click at 3,7"}},
      {"the release's cell counts", {{"\033[<0;10;5M\033[<0;12;6m", 0}}, {"Left click at 6,12"}},
      {"press and release apart", {{"\033[<0;4;4M", 0}, {"a", 500}, {"\033[<0;4;4m", 900}},
       {"", "a", "Left click at 4,4"}},
      {"modifiers are not looked at", {{"\033[<16;1;1M\033[<16;1;1m", 0}}, {"Left click at 1,1"}},
      {"SGR wheel", {{"\033[<64;20;8M\033[<65;120;40M", 0}}, {"Wheel up at 8,20 Wheel down at 40,120"}},
      {"sideways wheel and far buttons", {{"\033[<66;1;1M\033[<128;1;1M\033[<128;1;1mx", 0}}, {"x"}},
      {"release without its press", {{"\033[<0;5;5mx", 0}}, {"x"}},
      {"release of another button", {{"\033[<0;5;5M\033[<2;5;5mx", 0}}, {"x"}},
      {"SGR report of two numbers", {{"\033[<0;5M\033[<0;5mx", 0}}, {"x"}},
      {"SGR report of four numbers", {{"\033[<0;5;5;1M\033[<0;5;5;1mx", 0}}, {"x"}},
      {"X10 left click", {{"\033[M !!\033[M#!!", 0}}, {"Left click at 1,1"}},
      {"X10 right click", {{"\033[M\"+5\033[M#+5", 0}}, {"Right click at 21,11"}},
      {"X10 wheel", {{"\033[M`$%\033[Ma$%", 0}}, {"Wheel up at 5,4 Wheel down at 5,4"}},
      {"X10 far cells", {{"\033[M \xff\xff\033[M#\xff\xff", 0}}, {"Left click at 223,223"}},
      {"X10 release without press", {{"\033[M#!!x", 0}}, {"x"}},
      {"keys around a click", {{"x\033[<0;2;3M\033[<0;2;3my", 0}}, {"x Left click at 3,2 y"}},
  });
}

TEST(KeyDecoderTest, ForgetsAPressWhenCleared) {
  KeyDecoder decoder(builtinKeyTable());
  decoder.feed("\033[<0;4;4M", 0);
  // Clearing must drop the remembered press as well as waiting bytes. Otherwise the release that
  // follows would complete a click begun before it.
  decoder.clear();
  decoder.feed("\033[<0;4;4mx", 10);
  EXPECT_EQ(keyNames(decoder.take(10)), "x");
}

// The terminal's answers to "where is the cursor" are reports, not keys,
// whether they come whole, byte by byte or between keys; one in the form
// of a key (row 1 with a modifier's number) is that key.
TEST(KeyDecoderTest, KeepsCursorPositionReportsApartFromTheKeys) {
  struct ReportCase {
    const char* name;
    std::vector<std::string> reads;
    std::string keys;
    std::vector<PositionReport> reports;
  };
  // A report holds the row and then the column. "\033[1;3R" is also Alt+F3 in the key table, and
  // the table wins; no key has the number 9, so "\033[1;9R" is a report. A malformed one is
  // neither a key nor a report.
  const std::vector<ReportCase> cases = {
      {"one report", {"\033[5;3R"}, "", {{5, 3}}},
      {"reports between keys", {"a\033[12;80R\033[2;7Rb"}, "a b", {{12, 80}, {2, 7}}},
      {"a report byte by byte", {"\033", "[", "2", "4", ";", "1", "R", "x"}, "x", {{24, 1}}},
      {"Alt+F3 is a key", {"\033[1;3R"}, "Alt+F3", {}},
      {"row 1 of no modifier", {"\033[1;9R"}, "", {{1, 9}}},
      {"no column", {"\033[5Rx"}, "x", {}},
      {"an intermediate in it", {"\033[5;+Rx"}, "x", {}},
  };
  for (const ReportCase& c : cases) {
    KeyDecoder decoder(builtinKeyTable());
    std::vector<UserInput> keys;
    std::vector<PositionReport> reports;
    for (const std::string& read : c.reads) {
      // Everything arrives at time 0, and takeReady is given no time, so an Esc read on its own
      // stays pending until its next byte is there.
      decoder.feed(read, 0);
      // Both lists are emptied after each read and collected, so the result must not depend on how
      // the bytes were split.
      for (UserInput& key : decoder.takeReady()) keys.push_back(std::move(key));
      for (const PositionReport& report : decoder.takeReports()) reports.push_back(report);
    }
    EXPECT_EQ(keyNames(keys), c.keys) << c.name;
    EXPECT_EQ(reports, c.reports) << c.name;
  }
}

TEST(KeyDecoderTest, TurnsUtf8IntoCodePage437) {
  // The expected "\x82" is the byte of the character in code page 437. A valid character the code
  // page lacks gives one Refused, so the user's key press is not lost without a trace, while bytes
  // that are not valid UTF-8 are dropped silently. The surrogate and the overlong form count as
  // invalid: "\xe0\x80\xaf" must not slip through as a slash. A letter that cuts a character short
  // is still a key.
  runTimedCases({
      {"e acute", {{"\xc3\xa9", 0}}, {"\\x82"}},
      {"box drawing", {{"\xe2\x95\x90", 0}}, {"\\xCD"}},
      {"no-break space", {{"\xc2\xa0", 0}}, {"\\xFF"}},
      {"CJK is not in the code page", {{"\xe4\xb8\x80x", 0}}, {"Refused x"}},
      {"emoji is not in the code page", {{"\xf0\x9f\x98\x80x", 0}}, {"Refused x"}},
      {"a run of emoji, each refused", {{"\xf0\x9f\x98\x80\xf0\x9f\x98\x81", 0}}, {"Refused Refused"}},
      {"emoji in two reads", {{"\xf0\x9f", 0}, {"\x98\x80", 5}}, {"", "Refused"}},
      {"stray continuation bytes", {{"\x80\xbfx", 0}}, {"x"}},
      {"invalid lead bytes", {{"\xff\xc0\xafx", 0}}, {"x"}},
      {"lead cut short by a letter", {{"\xc3x", 0}}, {"x"}},
      {"surrogate", {{"\xed\xa0\x80x", 0}}, {"x"}},
      {"overlong slash", {{"\xe0\x80\xafx", 0}}, {"x"}},
      {"unfinished character", {{"\xe4\xb8", 0}, {"", 25}, {"x", 30}}, {"", "", "x"}},
  });
}

// Continuation bytes cannot be mistaken for anything else, so a character
// whose bytes come in reads far apart (a slow link) is still one key.
TEST(KeyDecoderTest, KeepsAUtf8CharacterWhoseBytesArriveApart) {
  // The delay that ends escape sequences does not apply here, as the gap of a second shows. In the
  // last case the Esc at 500 ms ends the waiting character and starts its own delay, which is over
  // by 530.
  runTimedCases({
      {"two bytes a second apart", {{"\xc3", 0}, {"", 1000}, {"\xa9", 1000}}, {"", "", "\\x82"}},
      {"three bytes in three reads", {{"\xe2", 0}, {"\x95", 100}, {"\x90", 300}}, {"", "", "\\xCD"}},
      {"a late Esc after a lead byte", {{"\xc3", 0}, {"\033", 500}, {"", 530}}, {"", "", "Esc"}},
  });
  KeyDecoder decoder(builtinKeyTable());
  decoder.feed("\xc3", 0);
  EXPECT_EQ(decoder.deadline(), std::nullopt) << "no wake-up is due while a character waits";
}

TEST(KeyDecoderTest, EscDelayIsAWholeNumberOfMillisecondsOrTheDefault) {
  // The whole text must be digits, so a sign, a leading space or a unit gives the default of 25.
  // Both ends of the range, 0 and 10000, are accepted and 10001 is not. The last value does not
  // fit a 32-bit int and must fall back as well, not wrap to some other delay. A null pointer
  // stands for the variable being unset.
  const std::vector<std::pair<const char*, int>> cases = {
      {nullptr, 25}, {"", 25},    {"0", 0},    {"10", 10},     {"250", 250}, {"10000", 10000},
      {"fast", 25},  {"-5", 25},  {"30ms", 25}, {"10001", 25}, {" 5", 25},   {"99999999999", 25},
  };
  for (const auto& [value, ms] : cases)
    EXPECT_EQ(escDelayFrom(value), ms) << "ESCDELAY=" << (value != nullptr ? value : "(unset)");
}

TEST(KeyDecoderTest, DeadlineFollowsTheLastPendingByte) {
  // A delay other than the default shows that the deadline is computed from the constructor's
  // value: 100 + 40 = 140, then 120 + 40 = 160 once another byte has come.
  KeyDecoder decoder(builtinKeyTable(), 40);
  EXPECT_EQ(decoder.deadline(), std::nullopt);
  decoder.feed("\033[", 100);
  EXPECT_EQ(decoder.deadline(), 140);
  decoder.feed("1", 120);
  EXPECT_EQ(decoder.deadline(), 160);
  // Both takes are empty, but for different reasons: at 159 the sequence is still waiting, and at
  // 160 it is dropped. The deadline that is gone afterwards tells the two apart.
  EXPECT_TRUE(decoder.take(159).empty());
  EXPECT_TRUE(decoder.take(160).empty());
  EXPECT_EQ(decoder.deadline(), std::nullopt);
  decoder.feed("a", 200);
  ASSERT_TRUE(decoder.deadline().has_value());
  EXPECT_LE(*decoder.deadline(), 200);  // a ready key is due now
  EXPECT_EQ(keyNames(decoder.take(200)), "a");
  EXPECT_EQ(decoder.deadline(), std::nullopt);
}

// Tells whether a text has one of the two forms a key can have: a single byte other than NUL, or
// NUL followed by the code of an extended key. The set holds the codes accepted after the NUL.
// KeyNameTest below shows some of them, such as 59 to 68 for F1 to F10 and 84 to 113 for the same
// keys with Shift, Ctrl or Alt.
bool isKeyText(const std::string& key) {
  static const std::set<int> scans = [] {
    std::set<int> codes = {71, 72, 73, 75, 77, 79, 80, 81, 82, 83, 115, 116};
    for (int code = 59; code <= 68; ++code) codes.insert(code);
    for (int code = 84; code <= 113; ++code) codes.insert(code);
    return codes;
  }();
  // A NUL alone is only the first half of an extended key, so it does not count as a key.
  if (key.size() == 1) return key[0] != '\0';
  return key.size() == 2 && key[0] == '\0' && scans.count(static_cast<unsigned char>(key[1])) > 0;
}

// Random byte soup, biased towards the bytes sequences are made of, fed in
// random pieces at random times.
TEST(KeyDecoderTest, NeverGivesMoreKeysThanBytesNorAnythingButKeyTexts) {
  // The fixed seed repeats the same input on each run, so a failure can be reproduced.
  std::mt19937 random(20240611);
  // Esc and "[" are repeated to make them likelier, and the high bytes are parts of UTF-8
  // characters and one byte that is never valid in UTF-8.
  const std::string alphabet = "\033\033\033[[O;~$<M0123579ABCDPab\r\n\x7f\x01 \xc3\xa9\xe4\xb8\x80\xff";
  for (int round = 0; round < 300; ++round) {
    KeyDecoder decoder(builtinKeyTable());
    std::string input;
    size_t bytesIn = 0;
    std::vector<UserInput> keys;
    int64_t now = 0;
    for (int piece = 0; piece < 8; ++piece) {
      std::string bytes;
      for (auto n = random() % 6; n > 0; --n) bytes += alphabet[random() % alphabet.size()];
      // Steps of 0 to 39 ms fall on both sides of the 25 ms delay, so sequences are sometimes
      // completed and sometimes cut off.
      now += static_cast<int64_t>(random() % 40);
      decoder.feed(bytes, now);
      bytesIn += bytes.size();
      input += "[" + shownSequence(bytes) + "]@" + std::to_string(now) + " ";
      for (auto& key : decoder.take(now)) keys.push_back(key);
      // Checked after each piece and not just at the end, because later bytes could hide a key
      // that was given too many.
      EXPECT_LE(keys.size(), bytesIn) << input;
    }
    // A second later every delay has run out, so what was still pending is either given or
    // dropped. A UTF-8 character may go on waiting, but it sets no deadline, so the last check of
    // the round holds for it too.
    for (auto& key : decoder.take(now + 1000)) keys.push_back(key);
    EXPECT_LE(keys.size(), bytesIn) << input;
    for (const auto& key : keys)
      EXPECT_TRUE(key.mouse || key.refused || isKeyText(key.key))
          << shownSequence(key.key) << " from " << input;
    EXPECT_FALSE(decoder.deadline().has_value()) << input;
  }
}

// The same bytes give the same keys however the reads cut them, as long as
// they all arrive within the delay.
TEST(KeyDecoderTest, GivesTheSameKeysHoweverReadsCutTheBytes) {
  // Mixes plain letters, the sequence families, a UTF-8 character, an unknown sequence and both
  // mouse forms. The X10 press of the left button never gets its release; the middle button's
  // press takes its place and becomes the click.
  const std::string input =
      "a\033[A\033OP\033[1;5D\xc3\xa9\033[[B\033[15;2~\033[99~\033[M !!b\033[<1;2;3M\033[<1;2;3m"
      "\033[3~\r\033Odz";
  const std::string whole = decodeAtOnce(input);
  // The uncut result is checked against a written-out list first. Otherwise the rounds below could
  // agree with each other on a wrong answer.
  EXPECT_EQ(whole, "a Up F1 Ctrl+Left \\x82 F2 Shift+F5 b Middle click at 3,2 Del Enter Ctrl+Left z");
  std::mt19937 random(7);
  for (int round = 0; round < 100; ++round) {
    KeyDecoder decoder(builtinKeyTable());
    std::string cuts;
    int64_t now = 0;
    for (size_t at = 0; at < input.size();) {
      // A piece is 1 to 4 bytes, cut down to what is left, so the loop always moves on and ends
      // exactly at the end of the input.
      const size_t length = std::min<size_t>(1 + random() % 4, input.size() - at);
      decoder.feed(std::string_view(input).substr(at, length), now);
      // Gaps of 0 to 9 ms stay below the delay. The total may go well beyond it, which is allowed
      // because the delay restarts with each byte.
      now += static_cast<int64_t>(random() % 10);
      at += length;
      cuts += std::to_string(at) + " ";
    }
    EXPECT_EQ(keyNames(decoder.take(now)), whole) << "cut after bytes " << cuts;
  }
}

// A sequence grown past the longest any terminal sends is dropped as it
// grows: nothing of it becomes a key, up to its final byte or the delay.
TEST(KeyDecoderTest, DropsASequenceThatGrowsTooLong) {
  // A hundred digits are more than the usual limit of 64 bytes allows.
  const std::string digits(100, '5');
  // Once too long, a sequence must still be followed to its final byte; if it were merely
  // forgotten, the remaining digits would come out as typed keys. Ctrl+C, a new Esc or the delay
  // ends it too, and what follows is read afresh, as in "5 x". The last case has 2 + 61 + 1 = 64
  // bytes and is just within the limit, but no key has that sequence.
  runTimedCases({
      {"long CSI, then its final byte", {{"\033[" + digits + "Ax", 0}}, {"x"}},
      {"long CSI in many reads", {{"\033[", 0}, {digits, 5}, {digits + ";", 10}, {"~x", 15}},
       {"", "", "", "x"}},
      {"long CSI broken by Ctrl+C", {{"\033[" + digits + "\003", 0}}, {"Ctrl+C"}},
      {"long CSI broken by a sequence", {{"\033[" + digits + "\033[A", 0}}, {"Up"}},
      {"long SS3", {{"\033O" + digits + "Px", 0}}, {"x"}},
      {"long CSI ended by the delay", {{"\033[" + digits, 0}, {"", 25}, {"5x", 30}},
       {"", "", "5 x"}},
      {"64 bytes are still one sequence", {{"\033[" + std::string(61, '1') + "~x", 0}}, {"x"}},
  });
  // A description whose key is longer than the usual limit raises it.
  const std::string longKey = "\033[" + std::string(80, '2') + "~";
  // This key is 2 + 80 + 1 = 83 bytes long, so it can be recognised only if the limit follows the
  // longest key in the table.
  KeyDecoder decoder(withBuiltinKeys({{longKey, extendedKey(kF1)}}));
  // The view points at the loop's own variable, which is gone after each pass, so this also relies
  // on the decoder keeping its own copy of pending bytes.
  for (char byte : longKey + "x") decoder.feed(std::string_view(&byte, 1), 0);
  EXPECT_EQ(keyNames(decoder.take(0)), "F1 x");
}

// ESCDELAY=0: the bytes a reader stamps with one time (all that had
// arrived) are one sequence; once nothing more has arrived, a lone Esc is
// given at once, and bytes that come later stand on their own.
TEST(KeyDecoderTest, NoEscDelayWaitsForNothingBeyondWhatHasArrived) {
  KeyDecoder decoder(builtinKeyTable(), 0);
  std::vector<UserInput> oneByOne;
  for (char byte : std::string("\033OP")) {
    decoder.feed(std::string_view(&byte, 1), 7);
    // takeReady gives only what is complete. With a delay of 0, take(7) would release the Esc
    // before its O and P had been fed.
    for (UserInput& input : decoder.takeReady()) oneByOne.push_back(input);
  }
  EXPECT_EQ(keyNames(oneByOne), "F1") << "read a byte at a time, all at one instant";
  decoder.feed("\033[A", 7);
  EXPECT_EQ(keyNames(decoder.take(7)), "Up");
  decoder.feed("\033", 8);
  EXPECT_EQ(keyNames(decoder.take(8)), "Esc") << "nothing more has arrived: no wait";
  decoder.feed("\033", 9);
  // The Esc was stamped 9 and these bytes 10, so its delay of nothing is already over and they
  // cannot complete it to F1.
  decoder.feed("OP", 10);
  EXPECT_EQ(keyNames(decoder.take(10)), "Esc O P") << "bytes that came later are keys of their own";
}

// The decoder's cost per byte does not grow with what came before: a paste
// of a megabyte, read a byte at a time, takes well under a second whatever
// its bytes.
TEST(KeyDecoderTest, AMegabytePasteOfAnyBytesCostsUnderASecond) {
  constexpr size_t kMegabyte = 1 << 20;
  std::mt19937 random(99);
  std::string soup;
  // All 256 byte values can occur, so control bytes, broken UTF-8 and chance sequences are mixed.
  for (size_t i = 0; i < kMegabyte; ++i) soup += static_cast<char>(random() % 256);
  std::string keys;
  while (keys.size() < kMegabyte) keys += "\033[A\033OP\033[1;5D\xc3\xa9\xf0\x9f\x98\x80x";
  // The two unfinished sequences are the hardest case for a decoder that keeps or rescans its
  // pending bytes, as the work would then grow with the square of the length. The other two pastes
  // exercise finished keys and constant starting over.
  const std::vector<std::pair<const char*, std::string>> pastes = {
      {"one unfinished sequence", "\033[" + std::string(kMegabyte, '7')},
      {"one unfinished SS3", "\033O" + std::string(kMegabyte, ';')},
      {"keys and characters", keys},
      {"random bytes", soup},
  };
  for (const auto& [what, paste] : pastes) {
    KeyDecoder decoder(keyTableFor("xterm-256color"));
    size_t given = 0;
    // std::clock counts processor time of this process, so waiting for other programs on a busy
    // machine does not count against the limit.
    const std::clock_t start = std::clock();
    for (size_t i = 0; i < paste.size(); ++i) {
      decoder.feed(std::string_view(paste).substr(i, 1), 0);
      // Keys are taken after each byte, as a reader would do, so the cost of taking is measured
      // along with the feeding.
      given += decoder.takeReady().size();
    }
    given += decoder.take(1000).size();
    const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    EXPECT_LT(seconds, 1.0) << what;
    EXPECT_LE(given, paste.size()) << what;
  }
}

TEST(KeyNameTest, NamesKeysTheWayFailuresShouldReadThem) {
  // The other tests compare these names and not raw bytes, so a wrong name here could hide a wrong
  // key there. A code without a name shows its number, as "Ext+69" does, and a byte that is not
  // plain ASCII text shows its hex value. "\x7f" has no name as a key text because the decoder
  // turns that input into "\b", which is Backspace.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {extendedKey(59), "F1"},        {extendedKey(68), "F10"},     {extendedKey(84), "Shift+F1"},
      {extendedKey(93), "Shift+F10"}, {extendedKey(94), "Ctrl+F1"}, {extendedKey(103), "Ctrl+F10"},
      {extendedKey(104), "Alt+F1"},   {extendedKey(113), "Alt+F10"}, {extendedKey(115), "Ctrl+Left"},
      {extendedKey(116), "Ctrl+Right"}, {extendedKey(81), "PgDn"},  {extendedKey(69), "Ext+69"},
      {"\r", "Enter"},  {"\x1b", "Esc"}, {"\b", "Backspace"}, {"\t", "Tab"},
      {"\x01", "Ctrl+A"}, {"\x1a", "Ctrl+Z"}, {"A", "A"}, {"\x82", "\\x82"}, {"\x7f", "\\x7F"},
  };
  for (const auto& [text, name] : cases)
    EXPECT_EQ(keyName(text), name) << "key text: " << shownSequence(text);
}

struct LocaleCase {
  TextEncoding encoding;
  const char* bytes;
  const char* names;  // as keyNames gives them
};

// Outside UTF-8 the bytes from 128 on are the locale's characters: Latin-1
// as its own code points (the C1 controls dropped, what the code page lacks
// refused), nothing in any other locale. Escape sequences are as ever.
TEST(KeyDecoderTest, ReadsTheLocalesCharactersOutsideUtf8) {
  // The same bytes read differently by encoding: "\xC3\xA9" is one e acute in UTF-8, but in
  // Latin-1 it is two characters that the code page lacks, so both are refused. "\x85" and "\x9B"
  // are C1 controls and vanish; the second must not start a sequence, although some terminals use
  // it that way. In the UTF-8 case the lone "\xE9" is a lead byte cut short by the x.
  const std::vector<LocaleCase> cases = {
      {TextEncoding::Latin1, "\xE9\xC4x", "\\x82 \\x8E x"},
      {TextEncoding::Latin1, "\xA0\xB1\xDF", "\\xFF \\xF1 \\xE1"},
      {TextEncoding::Latin1, "\x85\x9B\xA9x", "Refused x"},
      {TextEncoding::Latin1, "\xC3\xA9", "Refused Refused"},
      {TextEncoding::Latin1, "\x1b[[A\xE9", "F1 \\x82"},
      {TextEncoding::Ascii, "\xE9\xC3\xA9\xFFx", "x"},
      {TextEncoding::Ascii, "\x1b[4~\x1b[B\r", "End Down Enter"},
      {TextEncoding::Utf8, "\xC3\xA9\xE9x", "\\x82 x"},
  };
  for (const LocaleCase& c : cases) {
    // The delay is written out with its default value only because the encoding comes after it.
    KeyDecoder decoder(builtinKeyTable(), 25, c.encoding);
    decoder.feed(c.bytes, 0);
    EXPECT_EQ(keyNames(decoder.take(0)), c.names)
        << "input: " << shownSequence(c.bytes) << " in encoding " << static_cast<int>(c.encoding);
  }
}

}  // namespace
}  // namespace platform
