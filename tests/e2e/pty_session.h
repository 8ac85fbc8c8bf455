// A program in a pseudo-terminal that the test drives itself: bytes in as
// a terminal sends them (keys of any terminal, mouse reports), everything
// the program writes kept and fed to a ScreenModel, which answers the
// program's queries as the terminal it models, and its exit status.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/polling.h"
#include "e2e/screen_model.h"

extern char** environ;

namespace e2e {

// The program in a pseudo-terminal of 80 x 25 driven by the test itself,
// with the environment given over the test's own, on a terminal with the
// quirks given.
class PtySession {
 public:
  PtySession(const std::string& workDir, const std::vector<std::string>& env,
             const std::string& program, TerminalQuirks quirks = {})
      : screen_(25, 80, quirks) {
    std::vector<std::string> strings = env;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string entry = *e;
      const std::string name = entry.substr(0, entry.find('=') + 1);
      if (std::none_of(env.begin(), env.end(),
                       [&](const std::string& s) { return s.starts_with(name); }))
        strings.push_back(entry);
    }
    std::vector<char*> envp;
    for (auto& s : strings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string path = program;
    char* argv[] = {path.data(), nullptr};
    winsize size{25, 80, 0, 0};
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      if (chdir(workDir.c_str()) == 0) execve(argv[0], argv, envp.data());
      _exit(127);
    }
    if (master_ >= 0) fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  }
  ~PtySession() {
    if (pid_ > 0 && !status_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }
  bool started() const { return pid_ > 0 && master_ >= 0; }
  void send(std::string_view bytes) { (void)!write(master_, bytes.data(), bytes.size()); }
  // Writes every byte, however many: while the terminal's buffer is full,
  // waits for room and reads what the program writes meanwhile.
  void sendAll(std::string_view bytes) {
    while (!bytes.empty() && !status_) {
      const ssize_t n = write(master_, bytes.data(), bytes.size());
      if (n > 0) {
        bytes.remove_prefix(static_cast<size_t>(n));
        continue;
      }
      if (n < 0 && errno != EAGAIN && errno != EINTR) return;
      pollfd fd{master_, POLLOUT, 0};
      poll(&fd, 1, static_cast<int>(kPollInterval.count()));
      readAvailable();
    }
  }
  // The processor time (user and system) the program has used so far.
  double cpuSeconds() const {
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
      if (i >= 14) ticks += std::stol(field);  // utime and stime, fields 14 and 15
    return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
  }
  // Polls until done() holds, reading all the program writes meanwhile. On
  // failure the message says how long it waited and shows the last screen.
  template <typename Done>
  ::testing::AssertionResult waitUntil(Done done, Milliseconds timeout = kPatience) {
    if (pollUntil(done, timeout, [this] { readSoon(); })) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the condition did not hold within " << timeout.count()
                                         << " ms; the screen:\n" << screen_.text();
  }
  // The program's exit status once it ended; -1 after the timeout.
  int waitForExit(Milliseconds timeout = kPatience) {
    pollUntil([&] { return status_.has_value(); }, timeout, [this] { readSoon(); });
    return status_.value_or(-1);
  }
  const std::string& output() const { return output_; }
  const ScreenModel& screen() const { return screen_; }

 private:
  // Waits up to a poll interval for output, then reads what there is.
  void readSoon() {
    pollfd fd{master_, POLLIN, 0};
    poll(&fd, 1, static_cast<int>(kPollInterval.count()));
    readAvailable();
  }
  void readAvailable() {
    char buffer[4096];
    for (ssize_t n; (n = read(master_, buffer, sizeof buffer)) > 0;) {
      output_.append(buffer, static_cast<size_t>(n));
      screen_.feed(std::string_view(buffer, static_cast<size_t>(n)));
      const std::string answers = screen_.takeAnswers();
      if (!answers.empty()) send(answers);
    }
    int status = 0;
    if (!status_ && waitpid(pid_, &status, WNOHANG) == pid_)
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  pid_t pid_ = -1;
  int master_ = -1;
  std::optional<int> status_;
  std::string output_;
  ScreenModel screen_;
};

}  // namespace e2e
