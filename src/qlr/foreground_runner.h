// The real program runner: fork and execv, never a shell. The program gets
// a process group of its own, made the terminal's foreground group, so
// Ctrl+C reaches it and not qlr; qlr ignores SIGINT and SIGQUIT while it
// waits and takes the terminal back afterwards. Without a terminal the
// hand-over is left out.
#pragma once

#include "qlr/controlling_terminal.h"
#include "qlr/program_runner.h"

namespace qlr {

class ForegroundRunner : public ProgramRunner {
 public:
  explicit ForegroundRunner(const ControllingTerminal* terminal) : terminal_(terminal) {}

  RunResult run(const std::string& path, const std::vector<std::string>& argv,
                const std::string& directory) override;

 private:
  RunResult waitFor(pid_t child) const;

  const ControllingTerminal* terminal_;  // may be null
};

}  // namespace qlr
