// Drives a real program in a real terminal: a private tmux server with one
// 80 x 25 window, keys sent in, the screen captured out, polling for the
// expected text instead of sleeping.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

inline std::string runCommand(const std::string& command, int* status = nullptr) {
  std::string output;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  const int rc = pclose(pipe);
  if (status != nullptr) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return output;
}

inline std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// The screen column (from 1) where text starts in a captured UTF-8 row, 0
// when it is not there.
inline int columnOf(const std::string& row, const std::string& text) {
  const size_t at = row.find(text);
  if (at == std::string::npos) return 0;
  int column = 1;
  for (size_t i = 0; i < at; ++i)
    if ((static_cast<unsigned char>(row[i]) & 0xC0) != 0x80) ++column;
  return column;
}

inline bool haveTmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

// A name for the running test's tmux server, unique among test programs
// that run at the same time.
inline std::string serverName(const std::string& prefix) {
  return prefix + "-" + std::to_string(getpid()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

class TmuxSession {
 public:
  // Starts program in a fresh 80 x 25 window; the shell around it writes
  // the program's exit status to statusFile when it ends, then waits.
  TmuxSession(const std::string& socketName, const std::string& workDir,
              const std::string& env, const std::string& program, int columns = 80,
              int rows = 25)
      : socket_(socketName), statusFile_(workDir + "/.status") {
    std::filesystem::remove(statusFile_);
    // The terminal modes are saved before the status, so that a test that
    // has seen the status finds them.
    // A UTF-8 locale unless the test's env says otherwise (later settings
    // win), whatever locale the tests themselves run in.
    const std::string inner = "cd " + quote(workDir) + " && env LC_ALL=C.UTF-8 " + env + " " +
                              program +
                              "; s=$?; stty -a > " + quote(workDir + "/.stty") + "; echo $s > " +
                              quote(statusFile_) + ".new && mv " + quote(statusFile_) + ".new " +
                              quote(statusFile_) + "; sleep 600";
    runCommand(tmux() + " -u -f /dev/null new-session -d -x " + std::to_string(columns) +
               " -y " + std::to_string(rows) + " " +
               quote("TERM=xterm-256color sh -c " + quote(inner)));
  }
  // Ends the private server and removes its socket file.
  ~TmuxSession() {
    runCommand(tmux() + " kill-server");
    const char* dir = std::getenv("TMUX_TMPDIR");
    std::error_code ignored;
    std::filesystem::remove(std::filesystem::path(dir != nullptr && *dir ? dir : "/tmp") /
                                ("tmux-" + std::to_string(getuid())) / socket_,
                            ignored);
  }

  std::string tmux() const { return "tmux -L " + socket_; }
  void resize(int columns, int rows) {
    runCommand(tmux() + " resize-window -t 0 -x " + std::to_string(columns) + " -y " +
               std::to_string(rows));
  }
  void send(const std::string& keys) { runCommand(tmux() + " send-keys -t 0 " + keys); }
  std::string capture(bool colours = false) {
    return runCommand(tmux() + " capture-pane -p -t 0" + (colours ? " -e" : ""));
  }
  std::vector<std::string> lines() {
    std::vector<std::string> rows;
    std::istringstream in(capture());
    for (std::string line; std::getline(in, line);) rows.push_back(line);
    return rows;
  }
  // Polls until the screen holds text; false after the timeout.
  bool waitFor(const std::string& text, int timeoutMs = 5000) {
    for (int waited = 0; waited < timeoutMs; waited += 20) {
      if (capture().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  // Polls until the screen no longer holds text; false after the timeout.
  bool waitUntilGone(const std::string& text, int timeoutMs = 5000) {
    for (int waited = 0; waited < timeoutMs; waited += 20) {
      if (capture().find(text) == std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  // A tmux format such as "#{window_bell_flag}" worked out for the window,
  // without the line end.
  std::string format(const std::string& text) {
    std::string value = runCommand(tmux() + " display -p -t 0 " + quote(text));
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
  }
  // The program's exit status once it ended; -1 after the timeout.
  int waitForExit(int timeoutMs = 8000) {
    for (int waited = 0; waited < timeoutMs; waited += 20) {
      std::ifstream in(statusFile_);
      int status = -1;
      if (in >> status) return status;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }
  std::string panePid() { return runCommand(tmux() + " display -p -t 0 '#{pane_pid}'"); }

 private:
  std::string socket_;
  std::string statusFile_;
};

}  // namespace e2e
