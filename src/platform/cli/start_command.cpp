// The start command's mark in the menu's environment.
#include "platform/cli/start_command.h"

#include <cstdlib>

namespace platform {

std::string startCommandSetting() {
  return std::string(kStartCommandVariable) + "=" + std::string(kStartCommandValue);
}

// The null test must come first, as getenv returns null for an unset variable. The comparison is
// by content and exact, so "10" or an empty value gives false.
bool startedByStartCommand() {
  const char* value = std::getenv(std::string(kStartCommandVariable).c_str());
  return value != nullptr && value == kStartCommandValue;
}

// Uses the same value as the start mark; terminalNoted compares against it too.
std::string terminalNotedSetting() {
  return std::string(kTerminalNotedVariable) + "=" + std::string(kStartCommandValue);
}

bool terminalNoted() {
  const char* value = std::getenv(std::string(kTerminalNotedVariable).c_str());
  return value != nullptr && value == kStartCommandValue;
}

}  // namespace platform
