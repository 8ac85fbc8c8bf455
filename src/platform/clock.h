// Local time as the menu reads it: the time of day as "hh:mm:ss", the date
// as "mm-dd-yyyy" and the seconds since midnight.
#pragma once

#include <cstdint>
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

}  // namespace platform
