// Local time as the menu reads it: the time of day as "hh:mm:ss", the date
// as "mm-dd-yyyy" and the seconds since midnight; and how the clock shows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

struct LocalTime {
  int year = 2000, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};

std::string timeOfDayText(const LocalTime& t);  // "hh:mm:ss"
std::string dateText(const LocalTime& t);       // "mm-dd-yyyy"
long secondsSinceMidnight(const LocalTime& t);
// Milliseconds from t to the start of its next second.
int msToNextSecond(const LocalTime& t);

// How the lists show the time of day beside the date: to the second, to
// the minute (written only when the minute turns), or not at all, for a
// screen reader that would read the clock's row at every change.
enum class ClockFace { Seconds, Minutes, Off };

// QUILL_CLOCK's value (null or empty when unset): "seconds", "minutes" or
// "off"; none for any other value.
std::optional<ClockFace> clockFaceFrom(const char* value);

}  // namespace platform
