// The password prompt and the access rules of the secured edition. The
// prompt does not echo; it shows a star per character. Backspace does not
// erase here: like Enter and Esc it ends the input, and what was typed
// before it is what gets compared. That is meant.
#include "shell/password_prompt.h"

#include <optional>
#include <string_view>

#include "platform/keys.h"
#include "screen/palette.h"
#include "screen/text_output.h"
#include "screen/windows.h"
#include "shell/password_area.h"
#include "shell/password_lines.h"
#include "store/option_record.h"
#include "store/scramble.h"

namespace shell {
namespace {

constexpr int kPromptRow = 23;
constexpr int kPromptColumn = 23;
constexpr int kFirstStarColumn = 47;  // the column after the "["
constexpr size_t kMaxCharacters = 8;
constexpr screen::Colours kPromptText = screen::kStatusText;

bool endsInput(char c) {
  return c == platform::kEnterKey || c == platform::kEscKey || c == platform::kBackspaceKey;
}

}  // namespace

void askPassword(platform::Host& host, std::string& enteredPassword) {
  platform::Console& console = host.console();
  enteredPassword.clear();
  constexpr std::string_view kPrompt = " Enter Password Please [        ] ";
  screen::printAt(console, kPromptRow, kPromptColumn, kPromptText, kPrompt);
  const int promptEnd = kPromptColumn + static_cast<int>(kPrompt.size()) - 1;
  screen::attendWithin(console, {kPromptRow, kPromptColumn, kPromptRow, promptEnd});
  // An extended key is two characters, NUL and its scan code, as the
  // keyboard hands them over one at a time.
  std::string pending;
  while (enteredPassword.size() < kMaxCharacters) {
    const int column = kFirstStarColumn + static_cast<int>(enteredPassword.size());
    console.restCursorAt(kPromptRow, column);
    if (pending.empty()) pending = host.nextKey();
    const char c = pending.front();
    pending.erase(0, 1);
    if (endsInput(c)) break;
    screen::printAt(console, kPromptRow, column, kPromptText, "*");
    enteredPassword += c;
  }
}

namespace {

// A wrong answer holds the next attempt back.
bool ownerPasswordMatchesEntered(platform::Host& host, const std::string& ownerPassword,
                                 const std::string& enteredPassword) {
  const bool matches = !ownerPassword.empty() && store::trimRight(enteredPassword) == ownerPassword;
  if (!matches) screen::dropKeysFor(host, kWrongPasswordPauseMs);
  return matches;
}

}  // namespace

bool ownerPasswordMatches(platform::Host& host, const std::string& ownerPassword,
                          std::string& enteredPassword) {
  askPassword(host, enteredPassword);
  return ownerPasswordMatchesEntered(host, ownerPassword, enteredPassword);
}

// The password is compared with what the executable holds now, read
// after it was typed: a change made by another run meanwhile holds at
// once. An executable that cannot be read now lets nothing through, with
// the error tones, and the menu goes on.
bool ownerPasswordAccepted(platform::Host& host, MenuState& state) {
  std::string entered;
  askPassword(host, entered);
  const Edition& edition = state.edition;
  const std::optional<PasswordAreaReading> reading =
      rereadPasswordArea(host.files(), edition, edition.ownExecutable, state.ownerAreaPosition);
  if (!reading) {
    screen::errorTones(host, edition.errorSound);
    return false;
  }
  state.ownerPassword = reading->ownerPassword;
  state.ownerAreaPosition = reading->areaPosition;
  return ownerPasswordMatchesEntered(host, state.ownerPassword, entered);
}

bool entryHasPassword(std::string_view unscrambledPassword) {
  if (unscrambledPassword.empty()) return false;
  const char c = unscrambledPassword.front();
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool entryPasswordAccepted(platform::Host& host, std::string_view storedPassword) {
  const std::string password = store::unscrambleText(storedPassword);
  if (!entryHasPassword(password)) return true;
  std::string entered;
  askPassword(host, entered);
  return store::trimRight(entered) == store::trimRight(password);
}

}  // namespace shell
