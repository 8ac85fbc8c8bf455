// The owner password's line prompts. The password is never shown in the
// clear, and it is taken as typed: an eighth character is refused with the
// error tones instead of being cut off in silence, and blanks before the
// text are kept, since the owner check compares them too.
#include "shell/password_lines.h"

#include "platform/keys.h"
#include "store/option_record.h"

namespace shell {
namespace {

// Only printable ASCII goes into the owner password: codes of 128 and up
// could give area bytes that do not survive the scramble, which would lock
// the owner out at the next start. Commas and quotation marks are ordinary
// characters of the password.
bool takenIntoPassword(const std::string& key) {
  return key.size() == 1 && key[0] >= ' ' && key[0] <= '~';
}

void eraseLastCharacter(platform::Console& console, std::string& line) {
  line.pop_back();
  const int row = console.cursor().row;
  const int column = console.cursor().column - 1;
  console.moveCursor(row, column);
  console.print(" ");
  console.moveCursor(row, column);
}

}  // namespace

std::string readPasswordLine(platform::Host& host, const screen::ErrorSound& errorSound) {
  platform::Console& console = host.console();
  console.showCursor(true);
  std::string line;
  for (std::string key = host.nextKey(); !platform::isKey(key, platform::kEnterKey);
       key = host.nextKey()) {
    if (platform::isKey(key, platform::kBackspaceKey) && !line.empty()) {
      eraseLastCharacter(console, line);
    } else if (takenIntoPassword(key) && line.size() < kLongestOwnerPassword) {
      console.print("*");
      line += key;
    } else {
      screen::errorTones(host, errorSound);
    }
  }
  console.printLine("");
  return store::trimRight(line);
}

std::optional<std::string> askNewPassword(platform::Host& host,
                                          const screen::ErrorSound& errorSound,
                                          std::string_view prompt) {
  platform::Console& console = host.console();
  std::string password;
  while (password.empty()) {
    console.print(prompt);
    password = readPasswordLine(host, errorSound);
  }
  console.print(kConfirmPrompt);
  if (readPasswordLine(host, errorSound) == password) return password;
  console.printLine(kPasswordsDifferMessage);
  screen::dropKeysFor(host, kWrongPasswordPauseMs);
  return std::nullopt;
}

}  // namespace shell
