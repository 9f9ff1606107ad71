// Calendar arithmetic for the sample writer, kept apart from the program's
// own date layer so that the samples check that layer rather than echo it.
#include "generate.h"

namespace sampledb {
namespace {

// Days since 1 March of year 0 of the proleptic Gregorian calendar.
long civildays(int y, int m, int d) {
  y -= m <= 2 ? 1 : 0;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe;
}

int weekday(int year, int month, int day) {  // 0 = Monday
  return (dayserial(year, month, day) - 1) % 7;
}

// The nth given weekday of a month (n = -1: the last one).
int nthweekday(int year, int month, int wday, int n) {
  if (n < 0) {
    const int last = monthdays(year, month);
    return last - (weekday(year, month, last) - wday + 7) % 7;
  }
  const int first = 1 + (wday - weekday(year, month, 1) + 7) % 7;
  return first + 7 * (n - 1);
}

}  // namespace

std::uint16_t dayserial(int year, int month, int day) {
  return static_cast<std::uint16_t>(civildays(year, month, day) - civildays(1899, 12, 31));
}

int monthdays(int year, int month) {
  static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return days[month - 1] + (month == 2 && leap ? 1 : 0);
}

std::vector<Holiday> holidays(int year) {
  constexpr int monday = 0, thursday = 3;
  auto one = [year](const char* name, int month, int day) {
    const std::uint16_t s = dayserial(year, month, day);
    return Holiday{name, s, s};
  };
  return {
      one("New Year", 1, 1),
      one("M.L. King", 1, nthweekday(year, 1, monday, 3)),
      one("Presidents", 2, nthweekday(year, 2, monday, 3)),
      one("Memorial", 5, nthweekday(year, 5, monday, -1)),
      one("July 4th", 7, 4),
      one("Labor Day", 9, nthweekday(year, 9, monday, 1)),
      one("Columbus", 10, nthweekday(year, 10, monday, 2)),
      one("Veterans", 11, 11),
      one("Thanksgiv.", 11, nthweekday(year, 11, thursday, 4)),
      one("Christmas", 12, 25),
      // A range; Christmas Day keeps its own name, the entry before wins.
      Holiday{"Xmas Break", dayserial(year, 12, 24), dayserial(year, 12, 31)},
  };
}

}  // namespace sampledb
