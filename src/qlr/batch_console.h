// What the batch interpreter and the cycle show and ask on the terminal:
// text lines, a cleared screen, the PAUSE prompt and qlr's own messages.
// The terminal console is the real one; tests record the calls.
#pragma once

#include <string_view>

namespace qlr {

class BatchConsole {
 public:
  virtual ~BatchConsole() = default;
  // Text as it is (lines end in "\n"), to the standard output.
  virtual void print(std::string_view text) = 0;
  // One line of qlr's own about a failure, to the standard error.
  virtual void error(std::string_view line) = 0;
  virtual void clearScreen() = 0;
  // Discards keys typed ahead, says "Press any key to continue . . ." and
  // waits for one key; false when the terminal went away instead.
  virtual bool pause() = 0;
  // Puts the terminal back as it was before the menu ran (modes, screen,
  // cursor), for a menu that could not do so itself.
  virtual void restoreTerminal() = 0;
};

}  // namespace qlr
