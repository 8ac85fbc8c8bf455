// Fuzzes the key decoder: terminal bytes and the time between them in, key
// texts out, with the built-in table and two terminals' tables. Every key
// must be a valid key text, there are never more keys than bytes, and the
// keys must not depend on when they are taken.
//
// Input notation (plain text seeds): "`X" is a pause of (X & 63) ms before
// the next bytes ("`Y" is 25 ms, the Esc delay; "`@" only splits the read),
// "``" is a backquote; the rest is terminal bytes in caret notation.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/keys.h"
#include "platform/keys/key_decoder.h"
#include "support/key_names.h"
#include "support/key_tables.h"

namespace {

constexpr int kEscDelayMs = 25;

struct Read {
  std::string bytes;
  int64_t atMs = 0;
};

// The reads the terminal delivers, each with its time.
std::vector<Read> readsFrom(std::string_view text) {
  std::vector<Read> reads;
  std::string pending;
  int64_t nowMs = 1000;
  auto flush = [&] {
    if (!pending.empty()) reads.push_back({fuzz::expandCarets(pending), nowMs});
    pending.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '`' || i + 1 == text.size()) {
      pending += text[i];
    } else if (text[++i] == '`') {
      pending += '`';
    } else {
      flush();
      nowMs += static_cast<uint8_t>(text[i]) & 63;
    }
  }
  flush();
  return reads;
}

// Scan codes of every extended key the table can give.
std::set<char> scanCodesOf(const platform::KeyTable& table) {
  std::set<char> codes;
  for (const auto& entry : table) {
    if (platform::isExtended(entry.second)) codes.insert(entry.second[1]);
  }
  return codes;
}

void checkKey(const std::string& key, const std::set<char>& scanCodes) {
  const bool character = key.size() == 1 && key[0] != '\0';
  const bool extended = platform::isExtended(key) && scanCodes.count(key[1]) == 1;
  fuzz::check(character || extended, "a key that is neither a character nor a known extended key");
  fuzz::check(!test_support::keyName(key).empty(), "a key without a name");
}

// Decodes the reads, taking keys after every read when eager, else only at
// the end; both end a second after the last byte so nothing stays pending.
std::vector<platform::UserInput> decode(const platform::KeyTable& table,
                                        const std::vector<Read>& reads, bool eager) {
  platform::KeyDecoder decoder(table, kEscDelayMs);
  std::vector<platform::UserInput> keys;
  size_t bytesFed = 0;
  for (const Read& read : reads) {
    decoder.feed(read.bytes, read.atMs);
    bytesFed += read.bytes.size();
    if (!eager) continue;
    for (platform::UserInput& key : decoder.take(read.atMs)) keys.push_back(std::move(key));
    fuzz::check(keys.size() <= bytesFed, "more keys than bytes");
  }
  const int64_t endMs = (reads.empty() ? 0 : reads.back().atMs) + 1000;
  for (platform::UserInput& key : decoder.take(endMs)) keys.push_back(std::move(key));
  fuzz::check(keys.size() <= bytesFed, "more keys than bytes");
  fuzz::check(!decoder.deadline().has_value(), "bytes still pending long after the last one");
  return keys;
}

struct Table {
  explicit Table(platform::KeyTable entries)
      : keys(std::move(entries)), scanCodes(scanCodesOf(keys)) {}
  platform::KeyTable keys;
  std::set<char> scanCodes;
};

void checkWith(const Table& table, const std::vector<Read>& reads) {
  const std::vector<platform::UserInput> eager = decode(table.keys, reads, true);
  for (const platform::UserInput& input : eager) {
    if (input.mouse) fuzz::check(input.key.empty(), "a mouse event with a key text");
    else if (input.refused) fuzz::check(input.key.empty(), "a refused character with a key text");
    else checkKey(input.key, table.scanCodes);
  }
  fuzz::check(decode(table.keys, reads, false) == eager, "the keys depend on when they are taken");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The usual forms alone, and the tables two common terminal descriptions
  // give (the usual forms only where terminfo lacks them).
  static const std::vector<Table> tables = {Table(platform::builtinKeyTable()),
                                            Table(test_support::keyTableFor("xterm-256color")),
                                            Table(test_support::keyTableFor("linux"))};
  const std::vector<Read> reads = readsFrom(fuzz::asText(data, size));
  for (const Table& table : tables) checkWith(table, reads);
  return 0;
}
