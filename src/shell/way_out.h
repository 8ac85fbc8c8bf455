// The program's one way out. Whatever ends a run (every
// platform::ProgramEnd: a launch, Quit, a refusal, a signal, the terminal
// gone, a file operation the host refused) is caught here as its Ending;
// once the terminal has been given back, the ending is said in one line
// and its status becomes the program's exit status.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/program_end.h"

namespace shell {

// Where an ending is said, which decides how its line names the program
// and the file a failure concerns.
enum class LineForm {
  // After the full-screen menu: the system's text, a path after it in
  // parentheses ("Disk full (/home/ann/QUILL/QUILL.BAT)").
  Menu,
  // After --change-password: its answers alone; a failure after the
  // program's name and its path ("quillpw: /usr/bin/quillpw: Disk full").
  PasswordChange,
  // After --export and --import: the program's name before every line,
  // a path before the failure ("quill: /home/ann/QUILL: Path not found").
  Command,
};

// Runs work and returns what ended it: every ProgramEnd, and any other
// error as a failure with its text; nothing when work returned.
std::optional<platform::Ending> endingOf(const std::function<void()>& work);

// The line the ending is said with; empty for one that says nothing (a
// launch, Quit, a signal, a hang-up). A terminal refused is always said
// after the program's name.
std::string endingLine(std::string_view programName, const platform::Ending& ending, LineForm form);

// Says the ending's line, on standard error for a failure or a refusal
// (status 1), else on standard output; returns the ending's status.
int sayEnding(std::string_view programName, const platform::Ending& ending, LineForm form);

}  // namespace shell
