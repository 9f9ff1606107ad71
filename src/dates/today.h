// The date of today: the reference date of the run, fixed once at start-up
// (it is not refreshed, so a run past midnight keeps its start-up date).
#pragma once

#include "dates/serial.h"

// Sets today from the clock, then from `text` (typed-date syntax) when one
// is given. 1 on success; 0 if the text did not parse, today then being the
// clock's date. The text is copied first: the caller's text is not changed.
int settoday(const char* text = nullptr);

// The serial of today; 0 until settoday has run.
DaySerial today();

// The whole today record (year, month, day, ...), read by the date parser.
const DateParts& todayparts();

// Back to the empty record (serial 0), for tests.
void todayreset();
