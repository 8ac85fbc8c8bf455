// Starting a program and waiting for it: the interpreter and the cycle hand
// over a host path, the words of its command line and the directory to run
// it in. The foreground runner is the real one; tests record the calls.
#pragma once

#include <string>
#include <vector>

namespace qlr {

struct RunResult {
  enum class Kind { Exited, Signaled, NotStarted };
  Kind kind = Kind::Exited;
  int value = 0;  // the exit status, the signal number, or the errno of the failed start

  // The status a shell would report: the exit status, or 128 + the signal;
  // 127 when the program could not be started.
  int status() const;
};

class ProgramRunner {
 public:
  virtual ~ProgramRunner() = default;
  // argv[0] is the program's name as given; directory is its working
  // directory. The program gets the keys' signals at their defaults.
  virtual RunResult run(const std::string& path, const std::vector<std::string>& argv,
                        const std::string& directory) = 0;
  // Runs the menu program: as run(), except that the keys' signals stay
  // ignored, so that Ctrl+C and Ctrl+\ never end the menu, not even before
  // it has set up its terminal. A launchLock of 0 or more is the open
  // launch lock file, which the menu (and no other program) inherits.
  virtual RunResult runMenu(const std::string& path, const std::string& directory,
                            int launchLock) {
    (void)launchLock;
    return run(path, {path}, directory);
  }
  // A signal that came to end qlr itself while the menu ran, and was passed
  // on to the menu; 0 when none came. The cycle ends then, and qlr ends by
  // it once the menu has given the terminal back.
  virtual int endingSignal() const { return 0; }
};

}  // namespace qlr
