// Keys through real terminal descriptions: every key capability infocmp
// shows for xterm-256color, screen-256color, tmux-256color and linux is
// decoded with that terminal's table and must give the PC key the
// capability stands for (or nothing, for keys the PC lacks).
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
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
using test_support::terminfoKeyTable;

// How a description numbers its modified function keys: the kf number of
// Shift+F1, Ctrl+F1 and Alt+F1 (0 where it has none).
struct TerminalCase {
  const char* name;
  int shiftF1;
  int ctrlF1;
  int altF1;
};

const TerminalCase kTerminals[] = {
    {"xterm-256color", 13, 25, 49},
    {"tmux-256color", 13, 25, 49},
    {"screen-256color", 0, 0, 0},
    {"linux", 11, 0, 0},  // Shift+F1 to F10 send F11 to F20 on the console
};

// One escape of infocmp's string notation, starting after the backslash.
char unescapeOne(const std::string& text, size_t& i) {
  const char c = text[i++];
  switch (c) {
    case 'E': case 'e': return '\x1b';
    case 'n': case 'l': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'b': return '\b';
    case 'f': return '\f';
    case 's': return ' ';
    case '0': if (i >= text.size() || text[i] < '0' || text[i] > '7') return '\x80'; break;
    default: if (c < '0' || c > '7') return c;  // \^ \\ \, \:
  }
  int value = c - '0';
  for (int digits = 1; digits < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7'; ++digits)
    value = value * 8 + (text[i++] - '0');
  return static_cast<char>(value);
}

std::string unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const char c = text[i++];
    if (c == '\\' && i < text.size()) {
      out += unescapeOne(text, i);
    } else if (c == '^' && i < text.size()) {
      const char next = text[i++];
      out += next == '?' ? '\x7f' : static_cast<char>(next & 0x1f);
    } else {
      out += c;
    }
  }
  return out;
}

// The key capabilities (names starting with k) infocmp shows, with their
// strings; empty when infocmp or the description is missing.
std::map<std::string, std::string> keyCapabilities(const std::string& termName) {
  std::map<std::string, std::string> caps;
  const std::string command = "infocmp -1 -x " + termName + " 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return caps;
  char line[1024];
  while (std::fgets(line, sizeof line, pipe.get()) != nullptr) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == ',')) text.pop_back();
    const size_t start = text.find_first_not_of(" \t");
    const size_t equals = text.find('=');
    if (start == std::string::npos || equals == std::string::npos || text[start] != 'k') continue;
    caps[text.substr(start, equals - start)] = unescape(text.substr(equals + 1));
  }
  return caps;
}

// What a capability must decode to; nullopt for those not checked here.
std::optional<std::string> expectedKeys(const TerminalCase& terminal, const std::string& cap,
                                        const std::string& sequence) {
  static const std::map<std::string, std::string> fixed = {
      {"kcuu1", "Up"},   {"kcud1", "Down"}, {"kcub1", "Left"},  {"kcuf1", "Right"},
      {"khome", "Home"}, {"kend", "End"},   {"kpp", "PgUp"},    {"knp", "PgDn"},
      {"kich1", "Ins"},  {"kdch1", "Del"},  {"kfnd", "Home"},   {"kslt", "End"},
      {"kLFT5", "Ctrl+Left"}, {"kRIT5", "Ctrl+Right"}, {"kent", "Enter"}, {"kbs", "Backspace"},
      {"kpADD", "+"}, {"kpSUB", "-"}, {"kpMUL", "*"}, {"kpDIV", "/"}, {"kpDOT", "."},
      {"kpCMA", ","}, {"kpZRO", "0"}};
  static const std::set<std::string> keypadPositions = {
      "ka1", "ka2", "ka3", "kb1", "kb2", "kb3", "kc1", "kc2", "kc3", "kp5", "kbeg", "kmous"};
  if (const auto it = fixed.find(cap); it != fixed.end()) return it->second;
  if (keypadPositions.count(cap) > 0) return std::nullopt;
  if (cap.rfind("kf", 0) == 0 && cap.size() > 2 && std::isdigit(static_cast<unsigned char>(cap[2]))) {
    const int n = std::stoi(cap.substr(2));
    if (n >= 1 && n <= 10) return "F" + std::to_string(n);
    const std::pair<int, const char*> groups[] = {
        {terminal.shiftF1, "Shift+F"}, {terminal.ctrlF1, "Ctrl+F"}, {terminal.altF1, "Alt+F"}};
    for (const auto& [first, prefix] : groups)
      if (first > 0 && n >= first && n < first + 10) return prefix + std::to_string(n - first + 1);
    return "";
  }
  // A control character stands for itself (the console's kspd is Ctrl+Z).
  if (sequence.size() == 1) return keyName(sequence);
  return "";  // a key the PC does not have: nothing at all
}

class TerminfoKeysTest : public ::testing::TestWithParam<TerminalCase> {
 protected:
  void SetUp() override {
    table_ = terminfoKeyTable(GetParam().name);
    if (table_.empty()) GTEST_SKIP() << "no terminal description for " << GetParam().name;
  }
  KeyTable table_;
};

TEST_P(TerminfoKeysTest, EveryKeyCapabilityDecodesToItsPcKey) {
  const auto caps = keyCapabilities(GetParam().name);
  if (caps.empty()) GTEST_SKIP() << "infocmp cannot show " << GetParam().name;
  for (const auto& [cap, sequence] : caps) {
    KeyDecoder decoder(keyTableFor(GetParam().name));
    decoder.feed(sequence, 0);
    const std::string now = keyNames(decoder.take(0));
    const std::string later = keyNames(decoder.take(1000));
    const std::optional<std::string> expected = expectedKeys(GetParam(), cap, sequence);
    const std::string where = cap + "=" + shownSequence(sequence);
    if (!expected) {  // positions of the keypad: one key at most, or nothing
      EXPECT_EQ((now + later).find(' '), std::string::npos) << where << " gave " << now << later;
      continue;
    }
    EXPECT_EQ(now, *expected) << where;
    EXPECT_EQ(later, "") << where << " left bytes waiting";
  }
}

TEST_P(TerminfoKeysTest, DescriptionHasTheBasicKeys) {
  std::set<std::string> found;
  for (const auto& entry : table_) found.insert(keyName(entry.second));
  for (const char* key : {"Up", "Down", "Left", "Right", "Home", "End", "PgUp", "PgDn", "Ins",
                          "Del", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10"})
    EXPECT_EQ(found.count(key), 1u) << GetParam().name << " lacks " << key;
}

TEST_P(TerminfoKeysTest, XtermCtrlArrowsDecodeEverywhere) {
  KeyDecoder decoder(keyTableFor(GetParam().name));
  decoder.feed("\033[1;5D\033[1;5C", 0);
  EXPECT_EQ(keyNames(decoder.take(0)), "Ctrl+Left Ctrl+Right") << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Terminals, TerminfoKeysTest, ::testing::ValuesIn(kTerminals),
                         [](const auto& param) {
                           std::string name = param.param.name;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// Reading one description must not disturb reading another afterwards.
TEST(TerminfoKeyTableTest, ReadsSeveralDescriptionsInTurn) {
  const KeyTable first = terminfoKeyTable("linux");
  if (first.empty()) GTEST_SKIP() << "no terminal description for linux";
  EXPECT_TRUE(terminfoKeyTable("no-such-terminal-anywhere").empty());
  const KeyTable xterm = terminfoKeyTable("xterm-256color");
  EXPECT_EQ(terminfoKeyTable("linux"), first);
  EXPECT_NE(xterm, first);
}

}  // namespace
}  // namespace platform
