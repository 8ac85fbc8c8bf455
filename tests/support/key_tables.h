// The key table of a terminal by its name, as the terminal host builds it
// from the description it reads at the start: the description's own key
// capabilities first, then the usual forms.
#pragma once

#include <string>

#include "platform/keys/key_decoder.h"
#include "platform/terminfo/terminfo_description.h"

namespace test_support {

// The key capabilities of a terminal description (via terminfo); empty when
// the description is unknown.
inline platform::KeyTable terminfoKeyTable(const std::string& termName) {
  if (termName.empty()) return {};
  const platform::DescriptionReader description(termName);
  if (!description.loaded()) return {};
  return platform::loadedDescriptionKeyTable();
}

// The table a terminal of that name is read with.
inline platform::KeyTable keyTableFor(const std::string& termName) {
  return platform::withBuiltinKeys(terminfoKeyTable(termName));
}

}  // namespace test_support
