// The owner password typed as lines on the console, shared by the first run
// and the change of the password: at most seven printable characters, each
// shown as a star, and a new password asked for twice.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/host.h"
#include "screen/text_output.h"

namespace shell {

// The owner password's longest length: the area holds it and its NUL in
// eight bytes.
inline constexpr size_t kLongestOwnerPassword = 7;

// After a wrong owner password (or two new ones that differ) keys are
// dropped this long before the next attempt is taken, so that guesses
// cannot be pasted in at the speed of the terminal.
inline constexpr int kWrongPasswordPauseMs = 1000;

inline constexpr std::string_view kConfirmPrompt = "Please enter it again to confirm: ";
inline constexpr std::string_view kPasswordsDifferMessage = "The two passwords differ.";

// Reads one line at the cursor, a star for each character taken: printable
// ASCII only, at most seven; Backspace takes back the last one and Enter
// ends the line; any other key sounds the error tones. Returns the line
// without its trailing blanks and moves the cursor to the next line.
std::string readPasswordLine(platform::Host& host, const screen::ErrorSound& errorSound);

// Shows prompt and reads a password, again on the next line while it holds
// only blanks, then asks for it a second time. The password when the two
// are the same; otherwise nullopt, once the console has said that they
// differ and kWrongPasswordPauseMs have passed with every key dropped.
std::optional<std::string> askNewPassword(platform::Host& host,
                                          const screen::ErrorSound& errorSound,
                                          std::string_view prompt);

}  // namespace shell
