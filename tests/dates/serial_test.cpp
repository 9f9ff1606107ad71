/*
 * Checks the conversion between day serials and dates, where serial 1 is 1 January 1900 and 0
 * means no date. Serials from 1 to 65535 are split and compared with the standard library's
 * calendar, and those up to datlast are made into serials again. Tables add the edges of leap
 * years and of the range, and dates that must be refused. Years count from 1900, months from 1,
 * weekdays from Monday as 0.
 */
#include "dates/serial.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using namespace std::chrono;

constexpr sys_days epoch = year{1900} / January / 1;

const char* const monthnames[] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};
const char* const daynames[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                "Friday", "Saturday", "Sunday"};

// Every field of the split of `s` against the civil calendar of the
// standard library.
void expectcalendar(DaySerial s) {
  // Serial 1 is the epoch itself, hence s - 1: serial 366 is 365 days later, 1 January 1901. A
  // failed ASSERT ends only this call, so the loops go on to the next serial.
  const sys_days date = epoch + days{s - 1};
  const year_month_day ymd{date};
  DateParts p;
  datsplit(s, p);
  ASSERT_EQ(p.serial, s);
  ASSERT_EQ(p.year, int(ymd.year()) - 1900) << s;
  ASSERT_EQ(p.month, static_cast<int>(unsigned(ymd.month()))) << s;
  ASSERT_EQ(p.day, static_cast<int>(unsigned(ymd.day()))) << s;
  ASSERT_EQ(p.weekday, static_cast<int>(weekday{date}.iso_encoding()) - 1) << s;
  // The epoch is a Monday, so weeks begin on Mondays: serials 1 to 7 are week 0 and 8 starts week
  // 1.
  ASSERT_EQ(p.week, (s - 1) / 7) << s;
  const sys_days newyear = ymd.year() / January / 1;
  ASSERT_EQ(p.yearday, (date - newyear).count() + 1) << s;
  ASSERT_STREQ(p.monthname, monthnames[p.month - 1]) << s;
  ASSERT_STREQ(p.dayname, daynames[p.weekday]) << s;
  ASSERT_NE(p.monthdays, nullptr);
  const year_month_day_last last{ymd.year() / ymd.month() / std::chrono::last};
  ASSERT_EQ((*p.monthdays)[p.month - 1], static_cast<int>(unsigned(last.day()))) << s;
  // February is checked whatever the month, which shows that the table for the right kind of year
  // was chosen.
  ASSERT_EQ((*p.monthdays)[1], ymd.year().is_leap() ? 29 : 28) << s;
}

TEST(DatSplit, EverySerialAgreesWithTheCivilCalendar) {
  for (unsigned s = 1; s <= datlast; ++s) expectcalendar(static_cast<DaySerial>(s));
}

TEST(DatSplit, SerialsPastTheCalendarSplitIntoEarly2079) {
  // The unsigned counter can reach 65536 and end the loop, which a 16-bit one could not.
  for (unsigned s = datlast + 1; s <= 65535; ++s) expectcalendar(static_cast<DaySerial>(s));
  DateParts p;
  datsplit(65535, p);
  EXPECT_EQ(p.year, 179);
  // 31 December 2078 is serial 65379, so 65535 is day 156 of 2079, 5 June.
  EXPECT_LE(p.month, 6);
}

TEST(DatMake, EverySplitMakesItsSerialAgain) {
  DateParts p;
  for (unsigned s = 1; s <= datlast; ++s) {
    datsplit(static_cast<DaySerial>(s), p);
    ASSERT_EQ(datmake(p.year, p.month, p.day), s);
  }
}

struct SplitCase {
  DaySerial serial;
  int year, month, day, yearday, weekday;
};

TEST(DatSplit, EdgesOfTheCycles) {
  // 1900 to 1903 are four common years, 4 * 365 = 1460 days, so 1904 starts at 1461 and its 29
  // February is 1461 + 59 = 1520.
  const SplitCase cases[] = {
      {1, 0, 1, 1, 1, 0},          // the epoch, a Monday
      {365, 0, 12, 31, 365, 0},    // 1900 is common
      {366, 1, 1, 1, 1, 1},
      {1460, 3, 12, 31, 365, 3},
      {1461, 4, 1, 1, 1, 4},
      {1520, 4, 2, 29, 60, 0},
      {1826, 4, 12, 31, 366, 5},   // the leap year's last day
      {23741, 64, 12, 31, 366, 3}, // both sides of the 64-year step
      {23742, 65, 1, 1, 1, 4},
      {36525, 100, 1, 1, 1, 5},    // 2000 is leap
      {36584, 100, 2, 29, 60, 1},
      {65379, 178, 12, 31, 365, 5},
  };
  for (const SplitCase& c : cases) {
    DateParts p;
    datsplit(c.serial, p);
    EXPECT_EQ(p.year, c.year) << c.serial;
    EXPECT_EQ(p.month, c.month) << c.serial;
    EXPECT_EQ(p.day, c.day) << c.serial;
    EXPECT_EQ(p.yearday, c.yearday) << c.serial;
    EXPECT_EQ(p.weekday, c.weekday) << c.serial;
  }
}

TEST(DatSplit, SerialZeroGivesAnEmptyRecord) {
  DateParts p;
  datsplit(0, p);
  EXPECT_EQ(p.serial, 0);
  EXPECT_EQ(p.year, 0);
  EXPECT_EQ(p.month, 0);
  EXPECT_EQ(p.day, 0);
  EXPECT_EQ(p.weekday, 0);
  // The names are empty strings, not null, and monthdays still points to a table.
  EXPECT_STREQ(p.monthname, "");
  EXPECT_STREQ(p.dayname, "");
  ASSERT_NE(p.monthdays, nullptr);
}

struct MakeCase {
  int year, month, day;
  DaySerial serial;
};

TEST(DatMake, ValidAndInvalidDates) {
  // Serial 0 marks a refused date. 1 January 2000 follows 100 years with 24 leap days, 1900 having
  // none: 36500 + 24 + 1 = 36525.
  const MakeCase cases[] = {
      {0, 1, 1, 1},
      {0, 2, 28, 59},
      {0, 2, 29, 0},         // 1900 is common
      {100, 2, 29, 36584},   // 2000 is leap
      {100, 1, 1, 100 * 365 + 24 + 1},
      {178, 12, 31, 65379},
      {179, 1, 1, 0},
      {-1, 12, 31, 0},
      {91, 2, 29, 0},
      {92, 2, 29, 33662},
      {91, 0, 1, 0},
      {91, 13, 1, 0},
      {91, 4, 31, 0},
      {91, 1, 32, 0},
      {91, 1, 0, 0},
      {91, 1, -1, 0},
      {-32768, 1, 1, 0},
      {32767, 1, 1, 0},
  };
  for (const MakeCase& c : cases)
    EXPECT_EQ(datmake(static_cast<std::int16_t>(c.year), static_cast<std::int16_t>(c.month),
                      static_cast<std::int16_t>(c.day)),
              c.serial)
        << c.year << "-" << c.month << "-" << c.day;
}

TEST(DatLeap, CommonCenturyLeapMillennium) {
  // 1900 divides by 4 but is common, while 2000 is leap. The -4 below stands for 1896, a leap year
  // in the civil calendar, yet 0 is expected.
  EXPECT_EQ(datleap(0), 0);
  EXPECT_EQ(datleap(1), 0);
  EXPECT_EQ(datleap(4), 1);
  EXPECT_EQ(datleap(91), 0);
  EXPECT_EQ(datleap(92), 1);
  EXPECT_EQ(datleap(100), 1);
  EXPECT_EQ(datleap(176), 1);
  EXPECT_EQ(datleap(-4), 0);
}

TEST(DatNames, OutsideTheTablesGiveEmptyText) {
  EXPECT_STREQ(datmonthname(0), "");
  EXPECT_STREQ(datmonthname(13), "");
  EXPECT_STREQ(datdayname(-1), "");
  EXPECT_STREQ(datdayname(7), "");
  EXPECT_STREQ(datmonthname(12), "December");
  EXPECT_STREQ(datdayname(6), "Sunday");
}

}  // namespace
