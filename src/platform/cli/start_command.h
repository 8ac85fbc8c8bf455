// How the menu knows that the start command runs it: qlr puts a variable
// into the environment of the menu it starts, and of no other program. It
// only decides whether the menu tells its user how to run the batch file
// it wrote; nothing that guards anything may depend on it, since anyone
// can set it.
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

}  // namespace platform
