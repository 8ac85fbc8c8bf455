// The batch interpreter: one line at a time, each parsed by parseBatchLine
// and carried out against the location, the console and the runner. The
// messages are the DOS command interpreter's own; a failed drive change or
// CD says besides, in host terms, what is missing. Whatever it prints of a
// line shows control codes as the PC's glyphs, never as controls.
#include "qlr/batch_interpreter.h"

#include "platform/files/host_files.h"
#include "qlr/program_lookup.h"

namespace qlr {

BatchInterpreter::BatchInterpreter(DosLocation& location, BatchConsole& console,
                                   ProgramRunner& runner, std::string pathVariable)
    : location_(location),
      console_(console),
      runner_(runner),
      pathVariable_(std::move(pathVariable)) {}

BatchEnd BatchInterpreter::run(const std::function<std::optional<std::string>()>& nextLine) {
  echo_ = true;
  changeFailed_ = false;
  failurePause_ = FailurePause::None;
  for (std::optional<std::string> bytes = nextLine(); bytes; bytes = nextLine()) {
    const std::string text = dosTextToUtf8(*bytes);
    const BatchLine line = parseBatchLine(text);
    echoLine(line, text);
    const BatchEnd end = runLine(line);
    if (end != BatchEnd::Finished) return end;
  }
  return pauseAfterFailure() ? BatchEnd::Finished : BatchEnd::HungUp;
}

void BatchInterpreter::failed() {
  if (failurePause_ == FailurePause::None) failurePause_ = FailurePause::Owed;
}

bool BatchInterpreter::pauseAfterFailure() {
  if (failurePause_ != FailurePause::Owed) return true;
  failurePause_ = FailurePause::Given;
  return console_.pause();
}

// With echo on, each line is shown after the prompt before it runs, as at
// the DOS prompt; "ECHO OFF" itself is still shown, as DOS did.
void BatchInterpreter::echoLine(const BatchLine& line, const std::string& text) {
  if (!echo_ || line.quiet || line.kind == LineKind::Blank) return;
  console_.print(shownOnTerminal(location_.dosDirectory() + ">" + text) + "\n");
}

BatchEnd BatchInterpreter::runLine(const BatchLine& line) {
  switch (line.kind) {
    case LineKind::Blank:
    case LineKind::Comment: break;
    case LineKind::EchoOff: echo_ = false; break;
    case LineKind::EchoOn: echo_ = true; break;
    case LineKind::EchoState: console_.print(echo_ ? "ECHO is on\n" : "ECHO is off\n"); break;
    case LineKind::EchoText: console_.print(shownOnTerminal(line.text) + "\n"); break;
    case LineKind::ClearScreen: console_.clearScreen(); break;
    case LineKind::Pause:
      if (failurePause_ == FailurePause::Owed) failurePause_ = FailurePause::Given;
      if (!console_.pause()) return BatchEnd::HungUp;
      break;
    case LineKind::ChangeDrive: changeDrive(line.drive); break;
    case LineKind::ChangeDirectory: changeDirectory(line.text); break;
    case LineKind::RunMenu:
      return pauseAfterFailure() ? BatchEnd::RunMenuAgain : BatchEnd::HungUp;
    case LineKind::Program: runProgram(line.words); break;
  }
  return BatchEnd::Finished;
}

std::string BatchInterpreter::missingDrive(char letter) const {
  const char drive = platform::dosPathDrive("", letter);
  const std::string name = std::string("Drive ") + drive + ":";
  const std::string variable = std::string("QUILL_DRIVE_") + drive;
  if (const std::optional<std::string> root = location_.drives().root(drive))
    return name + " is " + *root + ", which is not a directory (set " + variable +
           " to a directory)";
  const std::string orHome = drive == 'C' ? " or HOME" : "";
  return name + " is not set (set " + variable + orHome + " to a directory)";
}

void BatchInterpreter::changeDrive(char letter) {
  if (location_.changeDrive(letter)) return;
  changeFailed_ = true;
  console_.print("Invalid drive specification\n" + missingDrive(letter) + "\n");
  failed();
}

// CD alone shows the current directory.
void BatchInterpreter::changeDirectory(const std::string& path) {
  if (path.empty()) {
    console_.print(shownOnTerminal(location_.dosDirectory()) + "\n");
    return;
  }
  if (location_.changeDirectory(path)) return;
  changeFailed_ = true;
  const std::string host = location_.hostPathOf(path);
  const std::string missing = location_.dosPathOf(path) + (host.empty() ? "" : " (" + host + ")");
  console_.print("Invalid directory\nDirectory not found: " + shownOnTerminal(missing) + "\n");
  failed();
}

// A program that exits or is ended by a signal (Ctrl+C) leaves no message,
// whatever its status: it ran, so its launch did not fail. The batch goes
// on with its next line either way.
void BatchInterpreter::runProgram(const std::vector<std::string>& words) {
  const std::string name = words.empty() ? std::string() : words[0];
  if (changeFailed_) {
    console_.print(shownOnTerminal(name) +
                   " was not run: the drive or directory it runs in is missing\n");
    failed();
    return;
  }
  const std::optional<std::string> path = findProgram(location_, name, pathVariable_);
  if (!path) {
    console_.print("Bad command or file name\n");
    failed();
    return;
  }
  const RunResult result = runner_.run(*path, words, location_.hostDirectory());
  if (result.kind != RunResult::Kind::NotStarted) return;
  console_.print(shownOnTerminal(name) + ": " + platform::failureName(result.value) + "\n");
  failed();
}

}  // namespace qlr
