// A program run as a job on a pseudo-terminal of the test's own. Unlike
// PtySession, where the program leads the terminal's session itself, a
// small parent stands in for a login shell with job control: it starts the
// session, puts the program in a foreground process group of its own (so
// that it can be stopped and continued as a job) and reports the program's
// pid, how it ended and the processor time it used. The test types bytes,
// reads what the program wrote (a thread keeps reading, so the program
// never blocks on a full terminal), reads and sets the terminal's modes,
// signals the program and hangs the terminal up with the program still on it.
// The terminal answers the program's queries as xterm does (or as the
// quirks given say), at once or when the test lets it.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "e2e/polling.h"
#include "e2e/screen_model.h"

extern char** environ;

namespace e2e {

struct PtyOptions {
  std::vector<std::string> argv;  // argv[0] is the program's path
  std::vector<std::string> env;   // NAME=value, over the test's own environment
  std::string directory = "/";
  bool ignoreHangUp = false;  // the program starts with SIGHUP ignored, as under nohup
  bool asNobody = false;      // when the test runs as root: the program runs as nobody
  long fileSizeLimit = -1;    // RLIMIT_FSIZE in bytes, as `ulimit -f` sets it
  int rows = 25;
  int columns = 80;
  TerminalQuirks quirks;     // how the terminal departs from xterm
  bool holdAnswers = false;  // the terminal's answers wait for releaseAnswers()
};

struct PtyExit {
  int status = -1;  // as a shell reports it: the exit status or 128 + the signal; -1 not yet
  long cpuMs = 0;   // user and system time the program used
};

// Fields of /proc/<pid>/stat after the command name: state, ppid, pgrp, session.
struct ProcessInfo {
  char state = '?';
  pid_t parent = 0;
  pid_t group = 0;
  pid_t session = 0;
};

inline bool processInfo(pid_t pid, ProcessInfo& info) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return false;
  const size_t close = line.rfind(')');
  if (close == std::string::npos) return false;
  std::istringstream rest(line.substr(close + 1));
  return static_cast<bool>(rest >> info.state >> info.parent >> info.group >> info.session);
}

// The pids of the processes that match, read from /proc.
template <typename Match>
std::vector<pid_t> processesWhere(Match match) {
  std::vector<pid_t> found;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    ProcessInfo info;
    const pid_t pid = std::stoi(name);
    if (processInfo(pid, info) && match(info)) found.push_back(pid);
  }
  return found;
}

inline std::vector<pid_t> childrenOf(pid_t parent) {
  return processesWhere([parent](const ProcessInfo& p) { return p.parent == parent; });
}

class PtyJob {
 public:
  explicit PtyJob(const PtyOptions& options)
      : terminal_(options.rows, options.columns, options.quirks), holding_(options.holdAnswers) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    winsize size{};
    size.ws_row = static_cast<unsigned short>(options.rows);
    size.ws_col = static_cast<unsigned short>(options.columns);
    ::ioctl(master_, TIOCSWINSZ, &size);
    ::tcgetattr(master_, &initialModes_);
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0 || ::pipe2(wake_, O_CLOEXEC) != 0) return;
    Plan plan(options, ::ptsname(master_), report[1]);
    leader_ = ::fork();
    if (leader_ == 0) lead(plan);
    ::close(report[1]);
    report_ = report[0];
    readReport(&program_, sizeof program_, kPatience);
    reader_ = std::thread([this] { readLoop(); });
  }
  ~PtyJob() {
    if (exit_.status < 0) {
      for (pid_t pid : processesWhere([this](const ProcessInfo& p) { return p.session == leader_; }))
        if (pid != leader_) ::kill(pid, SIGKILL);
    }
    hangUp();
    if (exit_.status < 0) waitForExit();
    if (leader_ > 0) ::waitpid(leader_, nullptr, 0);
    if (report_ >= 0) ::close(report_);
    for (int fd : wake_)
      if (fd >= 0) ::close(fd);
  }
  PtyJob(const PtyJob&) = delete;
  PtyJob& operator=(const PtyJob&) = delete;

  bool started() const { return program_ > 0; }
  pid_t pid() const { return program_; }
  const termios& initialModes() const { return initialModes_; }
  termios modes() const {
    termios now{};
    ::tcgetattr(master_, &now);
    return now;
  }
  void setModes(const termios& modes) { ::tcsetattr(master_, TCSANOW, &modes); }
  // A new window size, as a terminal window resized sets it (the program
  // gets SIGWINCH).
  void resize(int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ::ioctl(master_, TIOCSWINSZ, &size);
  }

  void type(std::string_view bytes) {
    if (master_ >= 0) (void)!::write(master_, bytes.data(), bytes.size());
  }
  // The bytes typed that the program has not read yet: its side's input
  // queue (-1 when it cannot be asked).
  int unread() const {
    char path[64];
    if (master_ < 0 || ::ptsname_r(master_, path, sizeof path) != 0) return -1;
    const int side = ::open(path, O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    int count = -1;
    if (side >= 0 && ::ioctl(side, FIONREAD, &count) != 0) count = -1;
    if (side >= 0) ::close(side);
    return count;
  }
  // From now on waitFor looks only at what the program writes after this.
  void mark() {
    std::lock_guard<std::mutex> lock(mutex_);
    mark_ = output_.size();
  }
  std::string sinceMark() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return output_.substr(mark_);
  }
  std::string output() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return output_;
  }
  // Waits until text is in what the program wrote since the mark.
  bool waitFor(std::string_view text, Milliseconds timeout = kPatience) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] {
      return output_.find(text, mark_) != std::string::npos;
    });
  }
  // The answers held so far go to the program, and those to come at once.
  void releaseAnswers() {
    std::lock_guard<std::mutex> lock(mutex_);
    holding_ = false;
    answer(terminal_.takeAnswers());
  }
  // The cursor position queries the program sent so far.
  int positionQueries() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return terminal_.positionQueries();
  }
  // Closes the terminal's master side: for the program the terminal is gone.
  void hangUp() {
    if (reader_.joinable()) {
      (void)!::write(wake_[1], "x", 1);
      reader_.join();
    }
    if (master_ >= 0) ::close(master_);
    master_ = -1;
  }
  PtyExit waitForExit(Milliseconds timeout = kPatience) {
    if (exit_.status < 0) {
      long ended[2] = {-1, 0};
      if (readReport(ended, sizeof ended, timeout)) exit_ = {static_cast<int>(ended[0]), ended[1]};
    }
    return exit_;
  }

 private:
  // Everything the child side needs, made before fork: after it, in a
  // process that may have threads, only async-signal-safe calls are made.
  struct Plan {
    Plan(const PtyOptions& o, const char* slave, int reportFd)
        : options(o), slavePath(slave != nullptr ? slave : ""), report(reportFd) {
      std::vector<std::string> names;
      for (const std::string& setting : o.env) names.push_back(setting.substr(0, setting.find('=')));
      for (char** e = environ; *e != nullptr; ++e) {
        const std::string setting = *e;
        const std::string name = setting.substr(0, setting.find('='));
        // The test's terminal is no multiplexer's, whatever the test runs in.
        const bool theTerminals = name == "TERM" || name == "LC_ALL" || name == "TMUX" ||
                                  name == "STY";
        if (std::find(names.begin(), names.end(), name) == names.end() && !theTerminals)
          envText.push_back(setting);
      }
      // TERM may be given; the first setting of a name is the one read.
      if (std::find(names.begin(), names.end(), "TERM") == names.end())
        envText.push_back("TERM=xterm-256color");
      envText.push_back("LC_ALL=C.UTF-8");
      for (const std::string& setting : o.env) envText.push_back(setting);
      for (const std::string& s : envText) envp.push_back(const_cast<char*>(s.c_str()));
      envp.push_back(nullptr);
      for (const std::string& s : o.argv) argv.push_back(const_cast<char*>(s.c_str()));
      argv.push_back(nullptr);
    }
    PtyOptions options;
    std::string slavePath;
    int report;
    std::vector<std::string> envText;
    std::vector<char*> envp, argv;
  };

  [[noreturn]] static void lead(const Plan& plan) {
    // Nothing of the test's stays open here (the master side above all:
    // held open, it would keep the terminal from ever hanging up).
    for (int fd = 3; fd < 1024; ++fd)
      if (fd != plan.report) ::close(fd);
    ::setsid();
    const int slave = ::open(plan.slavePath.c_str(), O_RDWR);
    ::ioctl(slave, TIOCSCTTY, 0);
    ::signal(SIGHUP, SIG_IGN);  // the leader outlives a hang-up to report
    ::signal(SIGTTOU, SIG_IGN);
    const pid_t program = ::fork();
    if (program == 0) startProgram(plan, slave);
    ::setpgid(program, program);
    ::tcsetpgrp(slave, program);
    ::close(slave);
    (void)!::write(plan.report, &program, sizeof program);
    int status = 0;
    rusage usage{};
    while (::wait4(program, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    const long ended[2] = {
        WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status),
        usage.ru_utime.tv_sec * 1000L + usage.ru_utime.tv_usec / 1000 +
            usage.ru_stime.tv_sec * 1000L + usage.ru_stime.tv_usec / 1000};
    (void)!::write(plan.report, ended, sizeof ended);
    ::_exit(0);
  }

  [[noreturn]] static void startProgram(const Plan& plan, int slave) {
    ::setpgid(0, 0);
    ::tcsetpgrp(slave, ::getpid());
    for (int sig = 1; sig < NSIG; ++sig) ::signal(sig, SIG_DFL);
    if (plan.options.ignoreHangUp) ::signal(SIGHUP, SIG_IGN);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int fd = 0; fd < 3; ++fd) ::dup2(slave, fd);
    if (slave > 2) ::close(slave);
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    if (plan.options.fileSizeLimit >= 0) {
      const rlimit size{static_cast<rlim_t>(plan.options.fileSizeLimit),
                        static_cast<rlim_t>(plan.options.fileSizeLimit)};
      ::setrlimit(RLIMIT_FSIZE, &size);
    }
    if (plan.options.asNobody && ::geteuid() == 0) {
      if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(126);
    }
    if (::chdir(plan.options.directory.c_str()) == 0)
      ::execve(plan.argv[0], plan.argv.data(), plan.envp.data());
    ::_exit(127);
  }

  bool readReport(void* into, size_t size, Milliseconds timeout) {
    pollfd ready{report_, POLLIN, 0};
    if (report_ < 0 || ::poll(&ready, 1, static_cast<int>(timeout.count())) <= 0) return false;
    return ::read(report_, into, size) == static_cast<ssize_t>(size);
  }

  void readLoop() {
    char buffer[4096];
    for (;;) {
      pollfd fds[2] = {{master_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
      if (::poll(fds, 2, -1) < 0 && errno == EINTR) continue;
      if (fds[1].revents != 0) return;
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) {
        // The program's side is closed (it ended): wait only for the wake-up.
        pollfd wake{wake_[0], POLLIN, 0};
        ::poll(&wake, 1, -1);
        return;
      }
      std::lock_guard<std::mutex> lock(mutex_);
      output_.append(buffer, static_cast<size_t>(n));
      terminal_.feed(std::string_view(buffer, static_cast<size_t>(n)));
      if (!holding_) answer(terminal_.takeAnswers());
      changed_.notify_all();
    }
  }
  void answer(const std::string& bytes) {
    if (!bytes.empty() && master_ >= 0) (void)!::write(master_, bytes.data(), bytes.size());
  }

  int master_ = -1;
  int report_ = -1;
  int wake_[2] = {-1, -1};
  pid_t leader_ = -1;
  pid_t program_ = -1;
  termios initialModes_{};
  PtyExit exit_;
  std::thread reader_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::string output_;
  size_t mark_ = 0;
  ScreenModel terminal_;  // what the terminal shows, for its answers
  bool holding_;
};

}  // namespace e2e
