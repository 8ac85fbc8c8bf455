// The real batch console: text to the standard output, qlr's messages to
// the standard error, CLS as the terminal's clear-screen sequence, PAUSE
// on the controlling terminal (on the standard input without one).
#pragma once

#include "qlr/batch_console.h"
#include "qlr/controlling_terminal.h"

namespace qlr {

class TerminalConsole : public BatchConsole {
 public:
  explicit TerminalConsole(const ControllingTerminal* terminal) : terminal_(terminal) {}

  void print(std::string_view text) override;
  void error(std::string_view line) override;
  void clearScreen() override;
  bool pause() override;
  void restoreTerminal() override;

 private:
  const ControllingTerminal* terminal_;  // may be null
};

}  // namespace qlr
