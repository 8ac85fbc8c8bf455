// Starting a program in the foreground. A close-on-exec pipe tells the
// parent whether execv failed in the child (its errno comes through the
// pipe) or succeeded (the pipe closes with nothing in it).
#include "qlr/foreground_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/cli/start_command.h"
#include "platform/files/launch_lock.h"
#include "platform/files/named_files.h"
#include "platform/terminal/ending_signals.h"
#include "qlr/ignored_signals.h"

extern char** environ;

namespace qlr {
namespace {

struct ChildPlan {
  const char* path;
  char* const* argv;
  char* const* envp;
  const char* directory;
  int terminal;  // -1 without one
  pid_t group;   // qlr's process group, which hands the terminal on
  int report;    // the pipe's writing end
  bool keySignalsIgnored;
  int inherited;  // a close-on-exec descriptor the program keeps; -1 none
  const BlockedSignals* waited;  // blocked in qlr only
};

// In the child: only async-signal-safe calls. The child takes the terminal
// itself too, so that it is in the foreground before its program starts,
// whichever of the two runs first; both take it only from qlr's own group,
// never from a job the shell has given it to meanwhile.
[[noreturn]] void startChild(const ChildPlan& plan, const IgnoredSignals& ignored) {
  ::setpgid(0, 0);
  if (plan.terminal >= 0 && ::tcgetpgrp(plan.terminal) == plan.group)
    ::tcsetpgrp(plan.terminal, ::getpid());  // SIGTTOU still ignored
  ignored.restore();
  plan.waited->restore();
  if (!plan.keySignalsIgnored) restoreKeySignals();
  if (plan.inherited >= 0) ::fcntl(plan.inherited, F_SETFD, 0);
  if (::chdir(plan.directory) == 0) ::execve(plan.path, plan.argv, plan.envp);
  const int error = errno;
  while (::write(plan.report, &error, sizeof error) < 0 && errno == EINTR) {
  }
  ::_exit(127);
}

// The errno the child sent, or 0 when its program started.
int readReport(int fd) {
  int error = 0;
  ssize_t n = 0;
  do {
    n = ::read(fd, &error, sizeof error);
  } while (n < 0 && errno == EINTR);
  return n == static_cast<ssize_t>(sizeof error) ? error : 0;
}

std::vector<char*> pointersTo(const std::vector<std::string>& words) {
  std::vector<char*> pointers;
  for (const std::string& word : words) pointers.push_back(const_cast<char*>(word.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

std::string fromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

// An ending signal ignored when qlr started (SIGHUP under nohup) stays
// ignored: the menu ignores it too.
ForegroundRunner::ForegroundRunner(const ControllingTerminal* terminal, bool relayStops)
    : terminal_(terminal),
      relayStops_(relayStops),
      pwd_(platform::currentDirectory()),
      oldPwd_(fromEnvironment("OLDPWD")) {
  for (const int sig : platform::endingSignals()) {
    struct sigaction now {};
    if (::sigaction(sig, nullptr, &now) == 0 && now.sa_handler != SIG_IGN) endings_.push_back(sig);
  }
}

std::vector<int> ForegroundRunner::waitedSignals(bool menu) const {
  std::vector<int> signals = {SIGCHLD};
  if (relayStops_) signals.push_back(SIGTSTP);
  if (menu) signals.insert(signals.end(), endings_.begin(), endings_.end());
  return signals;
}

void ForegroundRunner::passOn(pid_t child, int sig) {
  if (ending_ == 0) ending_ = sig;
  ::kill(-child, sig);
  ::kill(-child, SIGCONT);
}

RunResult ForegroundRunner::run(const std::string& path, const std::vector<std::string>& argv,
                                const std::string& directory) {
  return start(path, argv, directory, false);
}

RunResult ForegroundRunner::runMenu(const std::string& path, const std::string& directory,
                                    int launchLock) {
  return start(path, {path}, directory, true, launchLock);
}

std::vector<std::string> ForegroundRunner::environmentFor(const std::string& directory,
                                                          bool menu, int launchLock) {
  if (directory != pwd_) {
    oldPwd_ = pwd_;
    pwd_ = directory;
  }
  const std::string markName = std::string(platform::kStartCommandVariable) + "=";
  const std::string lockName = std::string(platform::kLaunchLockVariable) + "=";
  const std::string notedName = std::string(platform::kTerminalNotedVariable) + "=";
  std::vector<std::string> settings;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view setting(*entry);
    if (!setting.starts_with("PWD=") && !setting.starts_with("OLDPWD=") &&
        !setting.starts_with(markName) && !setting.starts_with(lockName) &&
        !setting.starts_with(notedName))
      settings.emplace_back(setting);
  }
  if (menu) settings.push_back(platform::startCommandSetting());
  if (menu && menuStarted_) settings.push_back(platform::terminalNotedSetting());
  menuStarted_ = menuStarted_ || menu;
  if (launchLock >= 0) settings.push_back(platform::launchLockSetting(launchLock));
  settings.push_back("PWD=" + pwd_);
  if (!oldPwd_.empty()) settings.push_back("OLDPWD=" + oldPwd_);
  return settings;
}

RunResult ForegroundRunner::start(const std::string& path, const std::vector<std::string>& argv,
                                  const std::string& directory, bool keySignalsIgnored,
                                  int launchLock) {
  const std::vector<char*> args = pointersTo(argv);
  const std::vector<std::string> settings =
      environmentFor(directory, keySignalsIgnored, launchLock);
  const std::vector<char*> envp = pointersTo(settings);
  // In the background qlr waits for the terminal before it hands it on.
  if (terminal_ != nullptr && !terminal_->waitForForeground())
    return {RunResult::Kind::NotStarted, EIO};
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return {RunResult::Kind::NotStarted, errno};
  std::fflush(nullptr);
  // Blocked from before the child exists, so that no stop of qlr's group
  // comes before the wait can pass it on.
  const BlockedSignals waited(waitedSignals(keySignalsIgnored));
  const IgnoredSignals ignored({SIGTTOU});
  if (terminal_ != nullptr) terminal_->restoreModes();
  const int terminal = terminal_ != nullptr ? terminal_->descriptor() : -1;
  const ChildPlan plan{path.c_str(), args.data(), envp.data(),       directory.c_str(), terminal,
                       ::getpgrp(),  report[1],   keySignalsIgnored, launchLock,        &waited};
  const pid_t child = ::fork();
  if (child == 0) startChild(plan, ignored);
  const int forkError = errno;
  ::close(report[1]);
  if (child < 0) {
    ::close(report[0]);
    return {RunResult::Kind::NotStarted, forkError};
  }
  ::setpgid(child, child);
  if (terminal_ != nullptr && terminal_->inForeground(::getpgrp())) terminal_->handTo(child);
  const int error = readReport(report[0]);
  ::close(report[0]);
  const RunResult result = waitFor(child, waited, keySignalsIgnored);
  if (terminal_ != nullptr) terminal_->takeBackFrom(child);
  if (error != 0) return {RunResult::Kind::NotStarted, error};
  return result;
}

// Between two looks at the child, qlr sleeps until a signal it blocked
// comes: SIGCHLD, SIGTSTP for its own group, which goes on to the child,
// or (for the menu) one that would end qlr, which goes on to it too.
RunResult ForegroundRunner::waitFor(pid_t child, const BlockedSignals& waited, bool menu) {
  const int options = terminal_ != nullptr ? WUNTRACED : 0;
  while (true) {
    int status = 0;
    const pid_t changed = ::waitpid(child, &status, options | WNOHANG);
    if (changed < 0) {
      if (errno == EINTR) continue;
      return {RunResult::Kind::NotStarted, errno};
    }
    if (changed == 0) {
      const int sig = waited.next();
      if (sig == SIGTSTP) {
        ::kill(-child, SIGTSTP);
      } else if (sig != SIGCHLD && sig > 0) {
        passOn(child, sig);
      }
      continue;
    }
    if (WIFEXITED(status)) return {RunResult::Kind::Exited, WEXITSTATUS(status)};
    if (WIFSIGNALED(status)) return {RunResult::Kind::Signaled, WTERMSIG(status)};
    if (WIFSTOPPED(status)) continueStopped(child, WSTOPSIG(status), menu);
  }
}

// Where stops are relayed, qlr stops with the child's signal, so that the
// shell sees its job stopped and says why (SIGSTOP, which no orphaned group
// could take back, becomes SIGTSTP); where no shell takes the stop it goes
// on at once. The child gets the terminal back only once qlr's job is in
// the foreground again: continued in the background, qlr waits stopped for
// it. When nothing can give it back (qlr in the background of an orphaned
// group), the child is hung up, as the kernel hangs up a stopped group it
// orphans, instead of being continued into a stop again and again.
//
// An ending signal that comes for qlr meanwhile (kill %1 of the stopped
// job) is passed on to the menu at once instead.
void ForegroundRunner::continueStopped(pid_t child, int sig, bool menu) {
  if (relayStops_) stopUntilContinued(sig == SIGSTOP ? SIGTSTP : sig);
  const auto ended = [&] {
    const int ending = menu ? BlockedSignals::takePending(endings_) : 0;
    if (ending != 0) passOn(child, ending);
    return ending != 0;
  };
  if (ended()) return;
  if (!terminal_->inForeground(child)) {
    while (!terminal_->inForeground(::getpgrp()) && stopUntilContinued(SIGTTOU))
      if (ended()) return;
    if (terminal_->inForeground(::getpgrp())) terminal_->handTo(child);
  }
  if (!terminal_->inForeground(child)) ::kill(-child, SIGHUP);
  ::kill(-child, SIGCONT);
}

}  // namespace qlr
