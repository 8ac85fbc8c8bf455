// The batch interpreter: runs the lines of a batch file the way the DOS
// command interpreter ran the menu's batch files. It knows ECHO, CLS,
// PAUSE, REM, drive changes, CD and QLR; every other line starts a
// program directly, never through a shell. Once a drive change or CD of a
// batch has failed, its program lines are not run: they would act on a
// directory their entry never named. After the first line of a batch that
// fails so (or names a program that cannot be started), the batch waits
// for a key once, so the message stands until it is read: at its own PAUSE
// when one follows, else before QLR or at its end.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "qlr/batch_console.h"
#include "qlr/batch_line.h"
#include "qlr/dos_location.h"
#include "qlr/program_runner.h"

namespace qlr {

enum class BatchEnd {
  Finished,      // the last line has run
  RunMenuAgain,  // a QLR line: the lines after it are not run
  HungUp,        // the terminal went away at a PAUSE
};

class BatchInterpreter {
 public:
  // pathVariable is the PATH programs are looked for on after the current
  // directory.
  BatchInterpreter(DosLocation& location, BatchConsole& console, ProgramRunner& runner,
                   std::string pathVariable);

  // Runs the lines (code page 437 text, without line ends) taken one at a
  // time as they run, until nextLine gives none, with echo on at the start
  // as for every batch file.
  BatchEnd run(const std::function<std::optional<std::string>()>& nextLine);

 private:
  void echoLine(const BatchLine& line, const std::string& text);
  // Carries out one line; RunMenuAgain and HungUp end the batch.
  BatchEnd runLine(const BatchLine& line);
  void changeDrive(char letter);
  void changeDirectory(const std::string& path);
  void runProgram(const std::vector<std::string>& words);
  // Why a drive has no usable root, in words that say what to set.
  std::string missingDrive(char letter) const;
  // A line could not be carried out: its message has been printed.
  void failed();
  // The pause a failure of this batch is owed, where no PAUSE line gave it;
  // false when the terminal went away.
  bool pauseAfterFailure();

  // The wait a failed line asks for: none before a failure, owed after the
  // first, given once a pause has come (one per batch).
  enum class FailurePause { None, Owed, Given };

  DosLocation& location_;
  BatchConsole& console_;
  ProgramRunner& runner_;
  std::string pathVariable_;
  bool echo_ = true;
  bool changeFailed_ = false;  // a drive change or CD of this batch failed
  FailurePause failurePause_ = FailurePause::None;
};

}  // namespace qlr
