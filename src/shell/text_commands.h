// The menus as text on the command line: --export [FILE] writes the
// current drive's pages as text, --import FILE puts the pages of such a
// text in place. The secured edition asks for the owner password first.
#pragma once

#include <optional>
#include <string>

#include "edition/edition.h"

namespace shell {

// Each returns the program's exit status: 0 when done, 1 when refused or
// failed (the reason printed on standard error); a signal or the terminal
// gone while the owner password is asked for ends the command with
// nothing done, with the status a menu run would end with (128 + n, 129).
int exportCommand(const edition::Edition& edition, const std::optional<std::string>& file);
int importCommand(const edition::Edition& edition, const std::optional<std::string>& file);

}  // namespace shell
