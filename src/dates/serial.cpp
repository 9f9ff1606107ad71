#include "dates/serial.h"

const std::array<const char*, 13> datmonthnames{
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December", nullptr};

namespace {

constexpr MonthLengths leapyear{31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr MonthLengths commonyear{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

constexpr std::array<const char*, 7> daynames{
    "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

constexpr long yeardays = 365;
constexpr long cycledays = 1461;      // three common years and a leap year
constexpr long sixtyfourdays = 23376; // 1901 .. 1964, 16 of them leap

// Year (since 1900) and day of that year of a serial, with its month table.
// All arithmetic is on 32-bit values so that nothing wraps for any serial.
struct YearDay {
  long year;
  long yearday;
  const MonthLengths* table;
};

YearDay splityear(long n) {
  YearDay r{0, n, &commonyear};
  if (n <= yeardays) return r;
  n -= yeardays;
  r.year = 1;
  if (n > sixtyfourdays) {
    r.year += 64;
    n -= sixtyfourdays;
  }
  while (n > cycledays) {
    r.year += 4;
    n -= cycledays;
  }
  if (n > 3 * yeardays) {
    r.year += 3;
    n -= 3 * yeardays;
    r.table = &leapyear;
  } else {
    while (n > yeardays) {
      r.year += 1;
      n -= yeardays;
    }
  }
  r.yearday = n;
  return r;
}

}  // namespace

const char* datmonthname(int month) {
  return month >= 1 && month <= 12 ? datmonthnames[static_cast<std::size_t>(month - 1)] : "";
}

const char* datdayname(int weekday) {
  return weekday >= 0 && weekday <= 6 ? daynames[static_cast<std::size_t>(weekday)] : "";
}

void datsplit(DaySerial serial, DateParts& parts) {
  parts = DateParts{};
  parts.serial = serial;
  parts.monthdays = &commonyear;
  if (serial == 0) return;
  const long s = serial;
  parts.weekday = static_cast<std::int16_t>((s - 1) % 7);
  parts.week = static_cast<std::int16_t>((s - 1) / 7);
  const YearDay yd = splityear(s);
  parts.yearday = static_cast<std::int16_t>(yd.yearday);
  parts.monthdays = yd.table;
  // December is never passed, so day 366 of a leap year ends on 31 December.
  long n = yd.yearday;
  std::size_t m = 0;
  while (m < 11 && (*yd.table)[m] < n) n -= (*yd.table)[m++];
  parts.year = static_cast<std::int16_t>(yd.year);
  parts.month = static_cast<std::int16_t>(m + 1);
  parts.day = static_cast<std::int16_t>(n);
  parts.monthname = datmonthname(parts.month);
  parts.dayname = datdayname(parts.weekday);
}

int datleap(std::int16_t year) { return year > 0 && year % 4 == 0 ? 1 : 0; }

DaySerial datmake(std::int16_t year, std::int16_t month, std::int16_t day) {
  if (year < 0 || year > 178 || month < 1 || month > 12) return 0;
  const MonthLengths& table = datleap(year) ? leapyear : commonyear;
  if (day < 1 || day > table[static_cast<std::size_t>(month - 1)]) return 0;
  long serial = day + year * yeardays;
  if (year > 0) serial += (year - 1) / 4;  // the leap days of 1904 .. the year before
  for (std::size_t m = 0; m + 1 < static_cast<std::size_t>(month); ++m) serial += table[m];
  return static_cast<DaySerial>(serial);  // at most 65379
}
