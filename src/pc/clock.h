// The PC's clock: the system's local time, which tests can set.
#pragma once

namespace pc {

struct LocalTime {
  int year = 0;    // full year, e.g. 1991
  int month = 0;   // 1..12
  int day = 0;     // 1..31
  int hour = 0;    // 0..23
  int minute = 0;  // 0..59
  int second = 0;  // 0..59
};

// The current local date and time (or the time a test fixed).
LocalTime clocknow();
// Fixes the clock at the given time; nullptr goes back to the system clock.
void clockset(const LocalTime* fixed);

}  // namespace pc
