// Test fixture parts shared by the date tests: the PC clock held at a given
// local time, and every module of the dates back at its start-up state.
#pragma once

#include "dates/country.h"
#include "dates/template.h"
#include "dates/today.h"
#include "pc/clock.h"

inline void holdclock(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  static pc::LocalTime held;
  held = pc::LocalTime{year, month, day, hour, minute, second};
  pc::clockset(&held);
}

inline void resetdates() {
  pc::clockset(nullptr);
  todayreset();
  countryreset();
  timreset();
}
