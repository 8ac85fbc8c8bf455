// The secured edition's change of the owner password (quillpw
// --change-password): on the cleared console, as the first run asks for
// it, the current password once and the new one twice, then the same
// locked rewrite of the executable.
#pragma once

#include <string_view>

#include "platform/host.h"
#include "shell/menu_state.h"

namespace shell {

inline constexpr std::string_view kPasswordChangedMessage = "The owner password has been changed.";
inline constexpr std::string_view kWrongPasswordMessage =
    "Wrong password: the owner password is unchanged.";
inline constexpr std::string_view kNotChangedMessage = "The owner password is unchanged.";
inline constexpr std::string_view kNoPasswordYetMessage =
    "No owner password is set yet: start quillpw to set one.";
inline constexpr std::string_view kChangedMeanwhileMessage =
    "The owner password has been changed meanwhile by another run; yours was not stored.";

// Changes the owner password kept in the file; always ends the program:
// CommandDone (status 0) when the new password was stored, else Refused
// (status 1) with the reason (a wrong current password, the two new ones
// differing, no password set yet, a file that cannot be replaced) or the
// FileFailure of a refused write, and the file unchanged.
[[noreturn]] void changeOwnerPassword(platform::Host& host, const Edition& edition,
                                      std::string_view fileName);

// The change run of the program, on its own executable.
[[noreturn]] void runPasswordChange(platform::Host& host, MenuState& state);

}  // namespace shell
