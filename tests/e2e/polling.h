// The one polling loop of the end-to-end tests and the times it runs by: a
// condition asked again and again until it holds or a generous time is up,
// so that a busy machine makes a test slower, never wrong.
#pragma once

#include <chrono>
#include <thread>

namespace e2e {

using Milliseconds = std::chrono::milliseconds;

// How long a wait may take before it counts as failed. Generous: other
// builds may share the machine; a wait that succeeds returns at once.
inline constexpr Milliseconds kPatience{15000};
// How often a condition is asked again.
inline constexpr Milliseconds kPollInterval{20};
// How long a check that nothing happens watches, where nothing shows that
// the program has done with a key (see TmuxSession::staysFor).
inline constexpr Milliseconds kSettle{300};

// Asks done() until it holds, calling pause() between two asks; true when
// it held, false when the timeout passed first. It is asked once more after
// the timeout, so a late pause never loses the last chance.
template <typename Done, typename Pause>
bool pollUntil(Done&& done, Milliseconds timeout, Pause&& pause) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const bool late = std::chrono::steady_clock::now() >= end;
    if (done()) return true;
    if (late) return false;
    pause();
  }
}

// The same, sleeping kPollInterval between two asks.
template <typename Done>
bool pollUntil(Done&& done, Milliseconds timeout = kPatience) {
  return pollUntil(done, timeout, [] { std::this_thread::sleep_for(kPollInterval); });
}

}  // namespace e2e
