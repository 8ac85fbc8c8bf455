// One line of a batch file, parsed without touching anything: a command the
// interpreter knows (ECHO, CLS, PAUSE, a drive change, CD, QLR) or a program
// with its arguments. Commands are matched without regard to case; a
// program's words are split at blanks, double quotes grouping.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qlr {

enum class LineKind {
  Blank,            // nothing to do
  Comment,          // REM
  EchoOff,          // ECHO OFF
  EchoOn,           // ECHO ON
  EchoState,        // ECHO alone: say whether echo is on
  EchoText,         // ECHO text
  ClearScreen,      // CLS
  Pause,            // PAUSE
  ChangeDrive,      // X:
  ChangeDirectory,  // CD\path, CD path, CD alone
  RunMenu,          // QLR: the cycle starts again
  Program,          // anything else
};

struct BatchLine {
  LineKind kind = LineKind::Blank;
  bool quiet = false;              // "@" before the line: it is not echoed
  std::string text;                // ECHO's text, CD's path
  char drive = 0;                  // the drive of "X:", upper case
  std::vector<std::string> words;  // the program and its arguments

  bool operator==(const BatchLine&) const = default;
};

// Parses one line (without its line end).
BatchLine parseBatchLine(std::string_view line);

// Splits a program line into words at blanks and tabs; a pair of double
// quotes may hold blanks, and the quotes themselves are removed.
std::vector<std::string> splitWords(std::string_view text);

// The menu writes its batch file in code page 437; bytes from 128 up become
// the UTF-8 of their glyphs, NUL a blank, everything else stays as it is.
std::string dosTextToUtf8(std::string_view bytes);

// Text of a batch line (after dosTextToUtf8) as qlr prints it: control
// codes 1 to 31 and 127 become the UTF-8 of their PC glyphs, so that no
// byte of a line reaches the terminal as a control.
std::string shownOnTerminal(std::string_view text);

}  // namespace qlr
