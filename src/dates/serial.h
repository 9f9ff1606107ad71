// Day serials: one unsigned 16-bit count of days, 1 = Monday 1 January 1900,
// 65379 = Saturday 31 December 2078, 0 = no date. Serials compare as plain
// unsigned numbers and their difference is a number of days.
#pragma once

#include <array>
#include <cstdint>

using DaySerial = std::uint16_t;

// Lengths of January .. December in one kind of year.
using MonthLengths = std::array<std::int8_t, 12>;

inline constexpr DaySerial datlast = 65379;  // 31 December 2078

// A serial broken into its calendar parts. The three references point into
// constant tables: the record owns nothing and may be copied freely.
struct DateParts {
  DaySerial serial = 0;
  std::int16_t year = 0;     // years since 1900
  std::int16_t month = 0;    // 1 .. 12
  std::int16_t day = 0;      // 1 .. 31
  std::int16_t week = 0;     // (serial - 1) / 7: weeks since the epoch, not of the year
  std::int16_t yearday = 0;  // 1 .. 366
  std::int16_t weekday = 0;  // 0 = Monday .. 6 = Sunday
  const char* monthname = "";
  const char* dayname = "";
  const MonthLengths* monthdays = nullptr;  // the table of this record's year
};

// Fills every field of `parts` from `serial`. Serials above 65379 give dates
// in 2079 that nothing else accepts; serial 0 gives an empty record (year,
// month, day 0, empty names) rather than indexing the tables with -1.
void datsplit(DaySerial serial, DateParts& parts);

// The serial of a date (year since 1900, month, day), or 0 if there is no
// such date in 1900 .. 2078.
DaySerial datmake(std::int16_t year, std::int16_t month, std::int16_t day);

// 1 if the year since 1900 is a leap year, else 0 (1900 is common).
int datleap(std::int16_t year);

// The full names: month 1 .. 12, weekday 0 (Monday) .. 6; "" outside.
const char* datmonthname(int month);
// January .. December and a null after them, as a pick list takes its options.
extern const std::array<const char*, 13> datmonthnames;
const char* datdayname(int weekday);
