// The secured edition's password prompt on row 23 and the two access rules
// built on it: the owner check before the commands that change or leave the
// menu, and the entry check before an entry with its own password is
// launched.
#pragma once

#include <string>
#include <string_view>

#include "platform/host.h"
#include "shell/menu_state.h"

namespace shell {

// Shows " Enter Password Please [        ] " on row 23 and reads up to eight
// characters into enteredPassword, a star for each. Enter, Esc and
// Backspace end the input; the eighth character ends it at once. The
// prompt stays on the screen for the caller to draw over.
void askPassword(platform::Host& host, std::string& enteredPassword);

// askPassword, then true when the answer without its trailing blanks is
// exactly the owner password (case counts). Never true without an owner
// password. A wrong answer drops keys for kWrongPasswordPauseMs before
// this returns.
bool ownerPasswordMatches(platform::Host& host, const std::string& ownerPassword,
                          std::string& enteredPassword);
// The same for the menu's owner password, as the executable holds it when
// the answer has been typed (read again then, see rereadPasswordArea):
// where it cannot be read, nothing is let through and the error tones
// sound. Keeps what it read in state.
bool ownerPasswordAccepted(platform::Host& host, MenuState& state);

// True when the unscrambled password field begins with a digit or a letter
// (of either case): the entry carries a password.
bool entryHasPassword(std::string_view unscrambledPassword);

// The check before a launch: the entry's password field as stored is
// unscrambled and, when the entry carries a password, asked for; true when
// the entry may be launched.
bool entryPasswordAccepted(platform::Host& host, std::string_view storedPassword);

}  // namespace shell
