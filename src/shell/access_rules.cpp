// The access rules of the two editions.
#include "shell/access_rules.h"

#include "shell/password_area.h"
#include "shell/password_prompt.h"

namespace shell {

void checkAtStartUp(platform::Host& host, MenuState& state) {
  if (state.edition.secured) startSecuredEdition(host, state);
}

bool ownerAllows(platform::Host& host, MenuState& state) {
  return !state.edition.secured || ownerPasswordAccepted(host, state);
}

bool entryAllows(platform::Host& host, MenuState& state) {
  return !state.edition.secured || entryPasswordAccepted(host, state);
}

}  // namespace shell
