// Runs a piece of a test in a child process under a file size limit (as
// ulimit -f sets it), with SIGXFSZ ignored as the programs ignore it, so
// that a write past the limit fails instead of killing; the limit stays
// the child's own. The child's answer is its exit status.
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace test_support {

// The status the child gives (what check returns), or -1 when it did not
// exit normally.
inline int underFileSizeLimit(rlim_t bytes, const std::function<int()>& check) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::_exit(check());
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace test_support
