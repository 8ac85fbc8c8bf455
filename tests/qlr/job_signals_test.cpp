// Tests of qlr's stops with real processes: a stop qlr makes for itself
// stops its whole process group, whatever SIGTSTP's disposition and mask
// were, until the group is continued, and both come back afterwards; in an
// orphaned process group, whose stops the kernel drops, it goes on at once
// and says so.
#include "qlr/job_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "e2e/polling.h"

namespace qlr {
namespace {

char stateOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  const size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() ? line[close + 2] : '?';
}

// What the stopping child reports in its exit status.
constexpr int kContinued = 1;     // stopUntilContinued said it was continued
constexpr int kDispositionKept = 2;
constexpr int kMaskKept = 4;

bool tstpIgnored() {
  struct sigaction now {};
  sigaction(SIGTSTP, nullptr, &now);
  return now.sa_handler == SIG_IGN;
}

bool tstpBlocked() {
  sigset_t mask;
  sigprocmask(SIG_BLOCK, nullptr, &mask);
  return sigismember(&mask, SIGTSTP) == 1;
}

// In the forked child: stops with SIGTSTP, SIGTSTP first ignored and
// blocked when asked, and reports what it found afterwards.
[[noreturn]] void stopAndReport(bool ignoredAndBlocked) {
  if (ignoredAndBlocked) {
    signal(SIGTSTP, SIG_IGN);
    sigset_t tstp;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    sigprocmask(SIG_BLOCK, &tstp, nullptr);
  }
  const bool continued = stopUntilContinued(SIGTSTP);
  int report = continued ? kContinued : 0;
  if (tstpIgnored() == ignoredAndBlocked) report |= kDispositionKept;
  if (tstpBlocked() == ignoredAndBlocked) report |= kMaskKept;
  _exit(report);
}

TEST(JobSignals, AStopStopsTheWholeGroupUntilItIsContinued) {
  for (const bool ignoredAndBlocked : {false, true}) {
    SCOPED_TRACE(ignoredAndBlocked ? "SIGTSTP ignored and blocked" : "SIGTSTP at its default");
    int partnerPipe[2];
    ASSERT_EQ(pipe(partnerPipe), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      setpgid(0, 0);
      const pid_t partner = fork();  // another process of the group
      if (partner == 0) {
        for (;;) pause();
      }
      (void)!write(partnerPipe[1], &partner, sizeof partner);
      stopAndReport(ignoredAndBlocked);
    }
    setpgid(child, child);
    pid_t partner = 0;
    ASSERT_EQ(read(partnerPipe[0], &partner, sizeof partner), static_cast<ssize_t>(sizeof partner));
    close(partnerPipe[0]);
    close(partnerPipe[1]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
    ASSERT_TRUE(WIFSTOPPED(status));
    EXPECT_EQ(WSTOPSIG(status), SIGTSTP);
    EXPECT_TRUE(e2e::pollUntil([&] { return stateOf(partner) == 'T'; }))
        << "the rest of the group went on";
    kill(-child, SIGCONT);
    kill(partner, SIGKILL);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kContinued | kDispositionKept | kMaskKept);
  }
}

// A process that leads a session of its own is in an orphaned group.
TEST(JobSignals, InAnOrphanedGroupTheStopIsDroppedAndSaidToBe) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setsid();
    stopAndReport(false);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
  ASSERT_TRUE(WIFEXITED(status)) << "stopped in an orphaned group";
  EXPECT_EQ(WEXITSTATUS(status), kDispositionKept | kMaskKept);
}

}  // namespace
}  // namespace qlr
