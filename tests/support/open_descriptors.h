// The descriptors the test process holds open, for tests that show a file
// is closed once its holder lets it go.
#pragma once

#include <filesystem>

namespace test_support {

inline int openDescriptors() {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    (void)entry;
    ++count;
  }
  return count;
}

}  // namespace test_support
