// The one way out: an ending caught, then said. The line keeps the
// system's text; where it is said decides what stands around it.
#include "shell/way_out.h"

#include <cstdio>
#include <exception>

namespace shell {
namespace {

std::string pathFirst(const platform::Ending& ending) {
  return ending.hostPath.empty() ? ending.message : ending.hostPath + ": " + ending.message;
}

// A line of a command-line option names the program first, as the other
// options' lines do; so does every line about the terminal.
bool namesTheProgram(const platform::Ending& ending, LineForm form) {
  if (ending.kind == platform::EndingKind::TerminalRefused || form == LineForm::Command)
    return true;
  return form == LineForm::PasswordChange && !ending.hostPath.empty();
}

}  // namespace

std::optional<platform::Ending> endingOf(const std::function<void()>& work) {
  try {
    work();
  } catch (const platform::ProgramEnd& end) {
    return end.ending();
  } catch (const std::exception& error) {
    return platform::Ending{.kind = platform::EndingKind::Failed, .message = error.what()};
  }
  return std::nullopt;
}

std::string endingLine(std::string_view programName, const platform::Ending& ending,
                       LineForm form) {
  if (ending.message.empty()) return "";
  if (namesTheProgram(ending, form)) return std::string(programName) + ": " + pathFirst(ending);
  if (ending.hostPath.empty()) return ending.message;
  return ending.message + " (" + ending.hostPath + ")";
}

int sayEnding(std::string_view programName, const platform::Ending& ending, LineForm form) {
  const std::string line = endingLine(programName, ending, form);
  if (!line.empty())
    std::fprintf(ending.status == platform::kFailureStatus ? stderr : stdout, "%s\n", line.c_str());
  return ending.status;
}

}  // namespace shell
