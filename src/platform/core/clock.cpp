// Formatting of local time for the clock line and the timeouts.
#include "platform/clock.h"

#include <cstdio>
#include <string_view>

namespace platform {

std::string timeOfDayText(const LocalTime& t) {
  char text[16];
  // The remainders bound each field's width, so the text fits the 16 bytes with its terminator.
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour % 100, t.minute % 100,
                t.second % 100);
  return text;
}

std::string dateText(const LocalTime& t) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", t.month % 100, t.day % 100,
                t.year % 10000);
  return text;
}

// 23:59:59 gives 86399; milliseconds are dropped.
long secondsSinceMidnight(const LocalTime& t) {
  return t.hour * 3600L + t.minute * 60L + t.second;
}

// For milliseconds 0 to 999 the result is 1000 down to 1, never 0: exactly on a second, the wait
// is a full one.
int msToNextSecond(const LocalTime& t) { return 1000 - t.millisecond; }

std::optional<ClockFace> clockFaceFrom(const char* value) {
  // A string_view must not be built from null, so an unset variable becomes empty text here.
  const std::string_view text = value != nullptr ? value : "";
  if (text.empty() || text == "seconds") return ClockFace::Seconds;
  if (text == "minutes") return ClockFace::Minutes;
  if (text == "off") return ClockFace::Off;
  return std::nullopt;
}

}  // namespace platform
