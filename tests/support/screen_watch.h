// Scripted hosts that let a test look at the screen each time the program
// waits for a key (a callback, or a copy of every such screen), and the
// text of a row and screen equality on a saved video page.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/scripted/scripted_host.h"
#include "platform/video.h"

namespace test_support {

// Calls onWait each time the program waits for a key, before the wait.
class WatchedHost : public platform::ScriptedHost {
 public:
  using ScriptedHost::ScriptedHost;
  std::function<void()> onWait;
  void waitForKey(int maxMs) override {
    if (onWait) onWait();
    ScriptedHost::waitForKey(maxMs);
  }
};

// Keeps a copy of the screen each time the program waits for a key; a test
// puts idle(1) into the script where it wants to look.
class WatchingHost : public platform::ScriptedHost {
 public:
  WatchingHost(platform::Files* files, int64_t idleAllowanceMs) : ScriptedHost(files) {
    setIdleAllowance(idleAllowanceMs);
  }
  void waitForKey(int maxMs) override {
    waits.push_back(video());
    ScriptedHost::waitForKey(maxMs);
  }
  std::vector<platform::VideoMemory> waits;
};

// The characters of columns from to to of a row, as bytes.
inline std::string textAt(const platform::VideoMemory& video, int row, int from, int to) {
  std::string text;
  for (int column = from; column <= to; ++column)
    text += static_cast<char>(video.charAt(row, column));
  return text;
}

// Every character and attribute of the page alike.
inline bool sameScreen(const platform::VideoMemory& a, const platform::VideoMemory& b) {
  return std::equal(a.cells(), a.cells() + 4000, b.cells());
}

}  // namespace test_support
