/*
 * Checks how timnow packs the clock into a stamp and how timday and timsecs take it apart. Each
 * clock test first fixes the time with holdclock, and the fixture calls resetdates afterwards. The
 * day serial starts at 1 for 1 January 1900, which leaves 0 to mean no date.
 */
#include "dates/timestamp.h"

#include <gtest/gtest.h>

#include "dates/fixedclock.h"

namespace {

class TimNow : public ::testing::Test {
 protected:
  void TearDown() override { resetdates(); }
};

TEST_F(TimNow, StampHoldsTheSerialAndHalfTheSeconds) {
  holdclock(1991, 3, 15, 15, 30, 1);
  const TimeStamp t = timnow();
  EXPECT_EQ(timday(t), datmake(91, 3, 15));
  EXPECT_EQ(t & 0xFFFFu, (15u * 3600 + 30 * 60 + 1) / 2);
  EXPECT_EQ(timsecs(t), 15u * 3600 + 30 * 60);  // the odd second is lost
}

TEST_F(TimNow, EdgesOfTheDayAndTheCalendar) {
  holdclock(2078, 12, 31, 23, 59, 59);
  EXPECT_EQ(timday(timnow()), 65379);
  EXPECT_EQ(timsecs(timnow()), 86398u);
  holdclock(1900, 1, 1, 0, 0, 0);
  EXPECT_EQ(timnow(), 1u << 16);
  holdclock(2078, 12, 31, 23, 59, 60);  // a leap second stays inside the day
  EXPECT_EQ(timsecs(timnow()), 86398u);
}

TEST_F(TimNow, ClockOutsideTheCalendarGivesNoDate) {
  // The years and months above 65535 would look valid if cut to 16 bits: 67436 would become 1900
  // and 65537 would become 1. The time half is still filled in.
  const pc::LocalTime outside[] = {
      {1899, 12, 31, 12, 0, 0}, {2079, 1, 1, 12, 0, 0},  {67436, 1, 1, 12, 0, 0},
      {1991, 13, 1, 12, 0, 0},  {1991, 2, 30, 12, 0, 0}, {1991, 65537, 1, 12, 0, 0},
  };
  for (const pc::LocalTime& t : outside) {
    holdclock(t.year, t.month, t.day, t.hour, t.minute, t.second);
    EXPECT_EQ(timday(timnow()), 0) << t.year << "-" << t.month << "-" << t.day;
    EXPECT_EQ(timsecs(timnow()), 43200u);
  }
}

TEST(TimParts, HalvesOfAStamp) {
  const TimeStamp t = (TimeStamp{33312} << 16) | 43199u;
  EXPECT_EQ(timday(t), 33312);
  EXPECT_EQ(timsecs(t), 86398u);
  EXPECT_EQ(timday(0xFFFFFFFFu), 65535);
  // Unpacking does no range check: 65535 doubled is 131070, more than a day holds.
  EXPECT_EQ(timsecs(0xFFFFFFFFu), 131070u);
  EXPECT_EQ(timsecs(0), 0u);
}

}  // namespace
