// Output and the PAUSE key for the batch interpreter on a terminal. The
// clear-screen sequence is the one escape sequence qlr writes.
#include "qlr/terminal_console.h"

#include <cstdio>

namespace qlr {
namespace {

constexpr std::string_view kClearScreen = "\x1b[H\x1b[2J";  // cursor home, erase the screen

void writeOut(std::FILE* to, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), to);
  std::fflush(to);
}

}  // namespace

void TerminalConsole::print(std::string_view text) { writeOut(stdout, text); }

void TerminalConsole::error(std::string_view line) {
  writeOut(stderr, "qlr: " + std::string(line) + "\n");
}

void TerminalConsole::clearScreen() { writeOut(stdout, kClearScreen); }

bool TerminalConsole::pause() {
  const auto prompt = [this] { print("Press any key to continue . . ."); };
  bool got = false;
  if (terminal_ != nullptr) {
    got = terminal_->askForKey(prompt);
  } else {
    prompt();
    got = std::fgetc(stdin) != EOF;
  }
  if (got) print("\n");
  return got;
}

void TerminalConsole::restoreTerminal() {
  if (terminal_ != nullptr) terminal_->mend();
}

}  // namespace qlr
