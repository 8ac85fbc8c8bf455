// How the menu knows that the start command runs it: qlr puts a variable
// into the environment of the menu it starts, and of no other program. It
// only decides what the menu tells its user (how to run the batch file it
// wrote, a note said once a cycle); nothing that guards anything may
// depend on it, since anyone can set it.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The variable and the one value qlr gives it.
inline constexpr std::string_view kStartCommandVariable = "QUILL_STARTED_BY_QLR";
inline constexpr std::string_view kStartCommandValue = "1";

// "QUILL_STARTED_BY_QLR=1", for the menu's environment.
std::string startCommandSetting();
// True when this program's environment holds that setting.
bool startedByStartCommand();

// The mark qlr gives every menu after its first: what a menu says once
// about the terminal (the description it assumed) has been said in this
// cycle already.
inline constexpr std::string_view kTerminalNotedVariable = "QUILL_TERMINAL_NOTED";
// "QUILL_TERMINAL_NOTED=1", for the menu's environment.
std::string terminalNotedSetting();
// True when this program's environment holds that setting.
bool terminalNoted();

}  // namespace platform
