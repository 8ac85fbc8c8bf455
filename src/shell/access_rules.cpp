// The access rules of the two editions.
#include "shell/access_rules.h"

#include "screen/palette.h"
#include "screen/text_output.h"
#include "shell/password_area.h"
#include "shell/password_prompt.h"

namespace shell {

void checkAtStartUp(platform::Host& host, MenuState& state) {
  if (state.edition.secured) startSecuredEdition(host, state);
}

bool ownerAllows(platform::Host& host, MenuState& state) {
  // The test short-circuits: in the basic edition the left side is already true, so
  // ownerPasswordAccepted is not called.
  return !state.edition.secured || ownerPasswordAccepted(host, state);
}

bool entryAllows(platform::Host& host, const MenuState& state, const store::OptionRecord& entry) {
  // The password comes from the record the caller has already read, so the page need not be read
  // again here.
  return !state.edition.secured || entryPasswordAccepted(host, entry.password);
}

std::string ownerRefusesCommand(platform::Host& host, const Edition& edition,
                                std::string_view what) {
  if (!edition.secured) return "";
  const PasswordAreaReading reading = readPasswordArea(host, edition, edition.ownExecutable);
  // Tested before the password itself, so an altered area is reported as such even if its password
  // reads as empty.
  if (reading.areaAltered) return std::string(kAreaAlteredMessage);
  // An unset password refuses the command instead of letting it pass; like the refusal above, it
  // returns before the screen is cleared.
  if (reading.ownerPassword.empty())
    return "no owner password is set yet; start " + std::string(edition.programName) +
           " once to set it";
  platform::Console& console = host.console();
  screen::setColours(console, screen::kPlainText);
  console.clearScreen();
  console.printLine("The owner password is needed to " + std::string(what) + ".");
  std::string entered;
  if (ownerPasswordMatches(host, reading.ownerPassword, entered)) return "";
  return "wrong owner password; nothing done";
}

}  // namespace shell
