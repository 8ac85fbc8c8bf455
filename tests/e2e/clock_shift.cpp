// Loaded into a program under test (LD_PRELOAD): the wall clock runs ahead
// by the seconds written in the file that QUILL_TEST_CLOCK_SHIFT names, read
// afresh at every reading, so that a test can move the menu's time of day
// on (to the screen saver's idle timeout) without waiting for it. The
// steady clock is left alone.
#include <dlfcn.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace {

using ClockGettime = int (*)(clockid_t, timespec*);

long shiftSeconds() {
  const char* path = std::getenv("QUILL_TEST_CLOCK_SHIFT");
  if (path == nullptr) return 0;
  FILE* file = std::fopen(path, "r");
  if (file == nullptr) return 0;
  long seconds = 0;
  if (std::fscanf(file, "%ld", &seconds) != 1) seconds = 0;
  std::fclose(file);
  return seconds;
}

}  // namespace

extern "C" int clock_gettime(clockid_t clock, timespec* ts) {
  static const auto real = reinterpret_cast<ClockGettime>(dlsym(RTLD_NEXT, "clock_gettime"));
  const int result = real(clock, ts);
  if (result == 0 && clock == CLOCK_REALTIME) ts->tv_sec += shiftSeconds();
  return result;
}
