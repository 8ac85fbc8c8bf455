// Parsing of batch lines: pure functions of the text, so that every line
// the menu can write (and any line a user writes by hand) is tested and
// fuzzed without running anything.
#include "qlr/batch_line.h"

#include <cstdint>

#include "platform/ascii.h"
#include "platform/cp437/cp437.h"

namespace qlr {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

using platform::asciiUpper;

std::string_view trimLeft(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view trimRight(std::string_view text) {
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view firstWord(std::string_view text) {
  size_t end = 0;
  while (end < text.size() && !isBlank(text[end])) ++end;
  return text.substr(0, end);
}

// True when text starts with name (any case) followed by the end, a blank
// or one of the characters in joiners.
bool startsWithCommand(std::string_view text, std::string_view name, std::string_view joiners) {
  if (text.size() < name.size() || asciiUpper(text.substr(0, name.size())) != name) return false;
  if (text.size() == name.size()) return true;
  const char next = text[name.size()];
  return isBlank(next) || joiners.find(next) != std::string_view::npos;
}

BatchLine withKind(BatchLine line, LineKind kind, std::string text = {}) {
  line.kind = kind;
  line.text = std::move(text);
  return line;
}

// rest is what follows the word ECHO. Its first character only separates,
// so "ECHO  text" keeps one blank before the text, as DOS shows it;
// "ECHO." prints an empty line.
BatchLine parseEcho(BatchLine line, std::string_view rest) {
  if (rest.empty()) return withKind(line, LineKind::EchoState);
  const std::string_view text = rest.substr(1);
  if (rest[0] == '.') return withKind(line, LineKind::EchoText, std::string(text));
  const std::string word = asciiUpper(trimRight(trimLeft(text)));
  if (word.empty()) return withKind(line, LineKind::EchoState);
  if (word == "OFF") return withKind(line, LineKind::EchoOff);
  if (word == "ON") return withKind(line, LineKind::EchoOn);
  return withKind(line, LineKind::EchoText, std::string(text));
}

bool isDriveChange(std::string_view text) {
  const char letter = text.empty() ? '\0' : asciiUpper(text[0]);
  return text.size() == 2 && letter >= 'A' && letter <= 'Z' && text[1] == ':';
}

}  // namespace

BatchLine parseBatchLine(std::string_view raw) {
  BatchLine line;
  std::string_view text = trimLeft(raw);
  if (!text.empty() && text[0] == '@') {
    line.quiet = true;
    text = trimLeft(text.substr(1));
  }
  const std::string_view trimmed = trimRight(text);
  if (trimmed.empty()) return line;
  if (startsWithCommand(text, "ECHO", ".")) return parseEcho(line, text.substr(4));
  if (isDriveChange(trimmed)) {
    line.drive = asciiUpper(trimmed[0]);
    return withKind(line, LineKind::ChangeDrive);
  }
  for (const std::string_view name : {"CHDIR", "CD"}) {
    if (startsWithCommand(text, name, "\\."))
      return withKind(line, LineKind::ChangeDirectory,
                      std::string(trimLeft(trimmed.substr(name.size()))));
  }
  const std::string word = asciiUpper(firstWord(text));
  if (word == "REM") return withKind(line, LineKind::Comment);
  if (word == "CLS") return withKind(line, LineKind::ClearScreen);
  if (word == "PAUSE") return withKind(line, LineKind::Pause);
  if (word == "QLR") return withKind(line, LineKind::RunMenu);
  line.kind = LineKind::Program;
  line.words = splitWords(text);
  return line;
}

std::vector<std::string> splitWords(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  bool quoted = false;
  for (const char c : text) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;  // "" on its own is an empty word
    } else if (isBlank(c) && !quoted) {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(std::move(word));
  return words;
}

std::string dosTextToUtf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (const char c : bytes) {
    const auto code = static_cast<uint8_t>(c);
    // NUL, a blank on the DOS screen, becomes a blank: the host cannot pass
    // it in a program's name, arguments or directory, where it would cut
    // the text short unseen.
    if (code == 0)
      text += ' ';
    else if (code < 128)
      text += c;
    else
      platform::appendCp437AsUtf8(text, code);
  }
  return text;
}

std::string shownOnTerminal(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    const auto code = static_cast<uint8_t>(c);
    if ((code >= 1 && code < 32) || code == 127)
      platform::appendCp437AsUtf8(shown, code);
    else
      shown += c;
  }
  return shown;
}

}  // namespace qlr
