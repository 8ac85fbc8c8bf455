// Waiting for the launch lock: another menu holds it only from its own
// batch write until its start command has opened that batch, a few
// milliseconds, so a short poll nearly always takes it at the first retry.
#include "shell/launch_lock.h"

namespace shell {
namespace {

constexpr int kPollMs = 50;
constexpr int kLongestWaitMs = 5000;

}  // namespace

bool waitForLaunchLock(platform::Host& host) {
  for (int waited = 0;; waited += kPollMs) {
    if (host.files().tryLaunchLock()) return true;
    if (waited >= kLongestWaitMs) return false;
    host.pause(kPollMs);
  }
}

}  // namespace shell
