// The change of the owner password. Every refusal comes before anything is
// written; the new password goes in by the copy and rename of the first
// run, and only when the area still holds the password that was given.
#include "shell/change_password.h"

#include <optional>
#include <string>

#include "platform/program_end.h"
#include "screen/palette.h"
#include "shell/password_area.h"
#include "shell/password_lines.h"

namespace shell {
namespace {

constexpr std::string_view kCurrentPrompt = "Please enter the current password: ";
constexpr std::string_view kNewPrompt = "Please enter the new password: ";

[[noreturn]] void refuse(std::string_view reason) { throw platform::Refused(std::string(reason)); }

// The password the owner has now, from the file; the program ends when
// there is none to change.
std::string currentOwnerPassword(platform::Host& host, const Edition& edition,
                                 std::string_view fileName) {
  const PasswordAreaReading reading = readPasswordArea(host, edition, fileName);
  if (reading.areaAltered) refuseToRun(host, kAreaAlteredMessage);
  if (reading.ownerPassword.empty()) refuse(kNoPasswordYetMessage);
  return reading.ownerPassword;
}

}  // namespace

void changeOwnerPassword(platform::Host& host, const Edition& edition, std::string_view fileName) {
  platform::Console& console = host.console();
  screen::setColours(console, screen::kPlainText);
  console.clearScreen();
  const std::string current = currentOwnerPassword(host, edition, fileName);
  refuseUnlessReplaceable(host, fileName);
  console.printLine("Change of the owner password.");
  console.printLine("");
  console.print(kCurrentPrompt);
  // Compared as the owner check compares: trailing blanks do not count.
  if (readPasswordLine(host, edition.errorSound) != current) {
    screen::dropKeysFor(host, kWrongPasswordPauseMs);
    refuse(kWrongPasswordMessage);
  }
  const std::optional<std::string> password = askNewPassword(host, edition.errorSound, kNewPrompt);
  if (!password)
    refuse(std::string(kPasswordsDifferMessage) + " " + std::string(kNotChangedMessage));
  if (!replacePasswordUnderLock(host, edition, fileName, current, *password))
    refuse(kChangedMeanwhileMessage);
  throw platform::CommandDone(std::string(kPasswordChangedMessage));
}

void runPasswordChange(platform::Host& host, MenuState& state) {
  changeOwnerPassword(host, state.edition, state.edition.ownExecutable);
}

}  // namespace shell
