// The end-to-end harness: the real programs in a real terminal on a
// temporary drive, driven the way a user drives them.
//
//   TmuxSession  (here) one program in a private tmux server of its own,
//                80 x 25 unless told: send() keys by tmux's names,
//                capture() or lines() the pane, waitUntil(condition),
//                waitFor(text), waitUntilGone(text), staysFor(condition),
//                waitForExit(), signalProgram().
//   InTerminal   (terminal_fixture.h) the fixture most tests derive from: a
//                temporary drive, start() a program of the build on it,
//                press(key, what it brings up), typeLine(text), quit().
//   Recorder     (recorder.h) a program for entries to launch that reports
//                where it ran and the words it was given.
//   PtySession   (pty_session.h) a program in a pseudo-terminal the test
//                drives byte by byte, read back through a ScreenModel.
//
// Every wait polls (polling.h) up to a generous timeout and, when it fails,
// says what it waited for and prints the last screen. No wait is a sleep
// of a fixed time (only a burst of keys keeps a rhythm of its own, as the
// Ctrl+C burst of e2e_cycle_test.cpp does): a check that a key changed
// nothing first waits for a sign that the key was read (the bell, or what
// a later key brings up), or, where there is none, watches through
// staysFor's short bounded settle.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "e2e/polling.h"
#include "support/temp_dir.h"

namespace e2e {

// Runs a shell command; what it printed, its error output included, and
// its exit status in *status (-1 when it did not exit).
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

// The text as one shell word.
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

// The rows of a captured screen, the first row at index 0.
inline std::vector<std::string> rowsOf(const std::string& screen) {
  std::vector<std::string> rows;
  std::istringstream in(screen);
  for (std::string line; std::getline(in, line);) rows.push_back(line);
  return rows;
}

// The rows with the digits of row 23 masked: the menu's clock there ticks,
// whatever else the row shows (a password prompt) stays to compare.
inline std::vector<std::string> withClockMasked(std::vector<std::string> rows) {
  if (rows.size() > 22)
    for (char& c : rows[22])
      if (c >= '0' && c <= '9') c = '#';
  return rows;
}

inline bool haveTmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

// A name for a private tmux server of the running test: unique among the
// test programs running at the same time (the process id), among the
// tests of one program (the test's name) and among the servers of one test
// (number). Short, as the socket's path must fit a socket address.
inline std::string serverName(const std::string& prefix, int number = 0) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const size_t name = std::hash<std::string>{}(std::string(test->test_suite_name()) + "." +
                                                test->name());
  char text[32];
  std::snprintf(text, sizeof text, "-%zx-", name & 0xFFFFFFFFu);
  return prefix + "-" + std::to_string(getpid()) + text + std::to_string(number);
}

class TmuxSession {
 public:
  // Starts program (a shell command line) in workDir in a fresh window of
  // the given size, with TERM=xterm-256color, a UTF-8 locale and then the
  // settings of env (VAR=value words; later settings win). When the program
  // ends, the shell around it notes the terminal's modes and the exit
  // status, then waits.
  TmuxSession(const std::string& socketName, const std::string& workDir,
              const std::string& env, const std::string& program, int columns = 80,
              int rows = 25)
      : socket_(socketName) {
    // The modes are noted before the status, so that a test that has seen
    // the status finds them.
    const std::string status = state_.at("status");
    const std::string inner = "cd " + quote(workDir) + " && env LC_ALL=C.UTF-8 " + env + " " +
                              program + "; s=$?; stty -a > " + quote(state_.at("stty")) +
                              "; echo $s > " + quote(status + ".new") + " && mv " +
                              quote(status + ".new") + " " + quote(status) + "; sleep 600";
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
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // The tmux command for this server, to add a tmux command to.
  std::string tmux() const { return "tmux -L " + socket_; }
  // Keys by tmux's names ("Down", "C-c", "q"), or "-l <word>" for text.
  void send(const std::string& keys) { runCommand(tmux() + " send-keys -t 0 " + keys); }
  // Text typed as it is, each character one key.
  void sendText(const std::string& text) { send("-l " + quote(text)); }
  void resize(int columns, int rows) {
    runCommand(tmux() + " resize-window -t 0 -x " + std::to_string(columns) + " -y " +
               std::to_string(rows));
  }
  // The pane as UTF-8 text, one line a row; with colours, tmux's SGR too.
  std::string capture(bool colours = false) {
    return runCommand(tmux() + " capture-pane -p -t 0" + (colours ? " -e" : ""));
  }
  std::vector<std::string> lines(bool colours = false) { return rowsOf(capture(colours)); }
  // A tmux format such as "#{cursor_flag}" worked out for the pane, without
  // the line end.
  std::string format(const std::string& text) {
    std::string value = runCommand(tmux() + " display -p -t 0 " + quote(text));
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
  }
  // True once the program rang the terminal's bell.
  bool bellRang() { return format("#{window_bell_flag}") == "1"; }
  // Sends the signal (a name such as "TERM") to the program the pane runs.
  void signalProgram(const std::string& signal) {
    runCommand("pkill -" + signal + " -P " + format("#{pane_pid}"));
  }

  // Polls until the condition holds. The condition takes nothing, or the
  // captured screen as a const std::string&. On failure the message says
  // how long it waited and shows the last screen.
  template <typename Condition>
  ::testing::AssertionResult waitUntil(Condition condition, Milliseconds timeout = kPatience) {
    if (pollUntil([&] { return holds(condition); }, timeout)) return ::testing::AssertionSuccess();
    return failure("the condition did not hold within " + std::to_string(timeout.count()) +
                   " ms");
  }
  // Polls until the screen shows text.
  ::testing::AssertionResult waitFor(const std::string& text, Milliseconds timeout = kPatience) {
    const auto shows = [&](const std::string& screen) {
      return screen.find(text) != std::string::npos;
    };
    if (pollUntil([&] { return holds(shows); }, timeout)) return ::testing::AssertionSuccess();
    return failure("\"" + text + "\" did not show within " + std::to_string(timeout.count()) +
                   " ms");
  }
  // Polls until the screen no longer shows text.
  ::testing::AssertionResult waitUntilGone(const std::string& text,
                                           Milliseconds timeout = kPatience) {
    const auto gone = [&](const std::string& screen) {
      return screen.find(text) == std::string::npos;
    };
    if (pollUntil([&] { return holds(gone); }, timeout)) return ::testing::AssertionSuccess();
    return failure("\"" + text + "\" was still shown after " + std::to_string(timeout.count()) +
                   " ms");
  }
  // For a check that nothing happens where nothing shows that the program
  // is done with a key: the condition (as for waitUntil) holds at every
  // poll for the settle time; fails at the first poll where it does not.
  template <typename Condition>
  ::testing::AssertionResult staysFor(Condition condition, Milliseconds settle = kSettle) {
    if (!pollUntil([&] { return !holds(condition); }, settle)) return ::testing::AssertionSuccess();
    return failure("the condition stopped holding within " + std::to_string(settle.count()) +
                   " ms");
  }
  // The program's exit status once it ended; -1 after the timeout.
  int waitForExit(Milliseconds timeout = kPatience) {
    int status = -1;
    pollUntil(
        [&] {
          std::ifstream in(state_.at("status"));
          int written = 0;
          if (!(in >> written)) return false;
          status = written;
          return true;
        },
        timeout);
    return status;
  }
  // What `stty -a` said of the terminal after the program ended.
  std::string sttyAfterExit() const { return state_.read("stty"); }

 private:
  template <typename Condition>
  bool holds(Condition& condition) {
    if constexpr (std::is_invocable_r_v<bool, Condition&, const std::string&>) {
      return condition(capture());
    } else {
      return condition();
    }
  }
  ::testing::AssertionResult failure(const std::string& what) {
    return ::testing::AssertionFailure() << what << "; the screen:\n" << capture();
  }

  std::string socket_;
  test_support::TempDir state_{"tmux"};  // the exit status and modes of the program
};

}  // namespace e2e
