// Date and time templates: text with percent codes (%dd, %n3, %NN, %hh ...)
// expanded from a day serial or a time stamp, and the fixed short forms.
//
// datfmt and timfmt share one static buffer of 64 bytes: a result holds at
// most 63 characters (the rest is dropped) and lasts until the next call of
// either. datshort and timampm results last until their next call.
#pragma once

#include "dates/serial.h"
#include "dates/timestamp.h"

// The template expanded for a date (time 00:00:00); "NEVER" for serial 0 and
// for serials above 65379.
const char* datfmt(const char* tpl, DaySerial serial);

// The template expanded for a stamp; "" for a stamp of 0. Also notes whether
// the hour is past 11, for timampm.
const char* timfmt(const char* tpl, TimeStamp stamp);

// "05 Jul 01"; for serial 0 the mask "**/**/**" with the country's date
// separator; "NEVER" above 65379.
const char* datshort(DaySerial serial);

// "05:04p" (12-hour clock, the country's time separator, "a" or "p");
// "  -   " when the stamp has no time.
const char* timampm(TimeStamp stamp);

// Clears the afternoon note of timfmt, for tests.
void timreset();
