// What ends a run of a program, by name. Where a run ends (a launch, Quit,
// a refusal, a signal, the terminal gone, a file operation the host
// refused: FileFailure, file_failure.h), deep code throws one of these
// endings; they share one root, ProgramEnd. The program's one way out
// (shell/way_out.h) catches the root, gives the terminal back, says the
// ending's line and returns its status. Nothing below main() calls exit().
#pragma once

#include <exception>
#include <string>
#include <utility>

#include "platform/exit_status.h"

namespace platform {

// The ways a run ends.
enum class EndingKind {
  Launched,         // the launch batch of a chosen entry written
  Quit,             // the exit batch written
  Done,             // a command of the command line did what it was asked
  Failed,           // a file operation the host refused, or an error of the program
  Refused,          // the program would not go on, and says why
  FirstRunDone,     // the secured edition's first run set the owner password
  EndedBySignal,    // a signal whose default action ends a program came
  HungUp,           // the terminal went away
  TerminalRefused,  // no run on the terminal: none, one that cannot place the
                    // cursor, or one that is not this program's to take
};

// How a run ended, as the way out says it.
struct Ending {
  EndingKind kind = EndingKind::Failed;
  int status = kFailureStatus;
  std::string message = {};   // said once the terminal is given back; empty: nothing
  std::string hostPath = {};  // the file or folder a failure concerns; empty: none
};

// The root of every ending.
class ProgramEnd : public std::exception {
 public:
  virtual Ending ending() const = 0;
};

// An ending that is its Ending and nothing more: every one but a refused
// file operation, which keeps its errno too.
class PlainEnd : public ProgramEnd {
 public:
  Ending ending() const override { return ending_; }
  const char* what() const noexcept override { return ending_.message.c_str(); }

 protected:
  explicit PlainEnd(Ending ending) : ending_(std::move(ending)) {}

 private:
  Ending ending_;
};

// A chosen entry's launch batch is written: qlr runs it.
class Launched final : public PlainEnd {
 public:
  Launched() : PlainEnd({EndingKind::Launched, kSuccessStatus}) {}
};

// The exit batch is written: qlr runs it and the cycle ends.
class Quit final : public PlainEnd {
 public:
  Quit() : PlainEnd({EndingKind::Quit, kSuccessStatus}) {}
};

// A command of the command line did what it was asked; the line says so.
class CommandDone final : public PlainEnd {
 public:
  explicit CommandDone(std::string line)
      : PlainEnd({EndingKind::Done, kSuccessStatus, std::move(line)}) {}
};

// The program will not go on (the secured edition's password area altered
// or not found, an executable it cannot replace, a wrong password to a
// command, a change lock another menu holds); the reason says why.
class Refused final : public PlainEnd {
 public:
  explicit Refused(std::string reason)
      : PlainEnd({EndingKind::Refused, kFailureStatus, std::move(reason)}) {}
};

// The secured edition's first run has set the owner password; the lines
// tell the owner how to start the menu.
class FirstRunDone final : public PlainEnd {
 public:
  explicit FirstRunDone(std::string lines)
      : PlainEnd({EndingKind::FirstRunDone, kFirstRunStatus, std::move(lines)}) {}
};

// A signal whose default action ends a program came: the status tells it.
class EndedBySignal final : public PlainEnd {
 public:
  explicit EndedBySignal(int signal)
      : PlainEnd({EndingKind::EndedBySignal, signalStatus(signal)}) {}
};

// The terminal went away (end of file, EIO, a hang-up): as for SIGHUP.
class HungUp final : public PlainEnd {
 public:
  HungUp() : PlainEnd({EndingKind::HungUp, kHangUpStatus}) {}
};

// The run cannot have the terminal; the reason names what is missing
// (TERM, the terminal itself, job control) or what is wrong.
class TerminalRefused final : public PlainEnd {
 public:
  explicit TerminalRefused(std::string reason)
      : PlainEnd({EndingKind::TerminalRefused, kFailureStatus, std::move(reason)}) {}
};

}  // namespace platform
