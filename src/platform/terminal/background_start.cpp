// The marks a shell without job control gives an asynchronous list, read
// from the dispositions the program was started with.
#include "platform/terminal/background_start.h"

#include <signal.h>
#include <unistd.h>

namespace platform {
namespace {

bool ignoredAtStart(int sig) {
  struct sigaction now {};
  return ::sigaction(sig, nullptr, &now) == 0 && now.sa_handler == SIG_IGN;
}

}  // namespace

std::string backgroundStartRefusal() {
  if (::isatty(STDIN_FILENO) || !ignoredAtStart(SIGINT) || !ignoredAtStart(SIGQUIT)) return "";
  return "started in the background by a shell without job control, which keeps the terminal: "
         "start it in the foreground";
}

}  // namespace platform
