/*
 * Checks the program's current date, which settoday stores and today and todayparts read until
 * todayreset clears it. Typed text is resolved against the clock held in SetUp, not against the
 * date stored before. The return value of settoday tells whether the text was accepted, not
 * whether a date was stored.
 */
#include "dates/today.h"

#include <gtest/gtest.h>

#include "dates/fixedclock.h"

namespace {

class Today : public ::testing::Test {
 protected:
  void SetUp() override { holdclock(1991, 3, 15, 10, 0, 0); }
  void TearDown() override { resetdates(); }
  const DaySerial clockdate = datmake(91, 3, 15);
};

TEST_F(Today, EmptyUntilSet) {
  EXPECT_EQ(today(), 0);
  EXPECT_EQ(todayparts().year, 0);
  // The month table must be there even without a date.
  ASSERT_NE(todayparts().monthdays, nullptr);
  settoday();
  todayreset();
  EXPECT_EQ(today(), 0);
  EXPECT_NE(todayparts().monthdays, nullptr);
}

TEST_F(Today, ClockDateWithoutTextOrWithDot) {
  EXPECT_EQ(settoday(), 1);
  EXPECT_EQ(today(), clockdate);
  todayreset();
  EXPECT_EQ(settoday("."), 1);
  EXPECT_EQ(today(), clockdate);
  EXPECT_EQ(todayparts().year, 91);
  EXPECT_EQ(todayparts().month, 3);
  EXPECT_EQ(todayparts().day, 15);
  EXPECT_EQ(todayparts().weekday, 4);  // a Friday
}

TEST_F(Today, TextMovesTheDateRelativeToTheClock) {
  EXPECT_EQ(settoday("+1d"), 1);
  EXPECT_EQ(today(), clockdate + 1);
  EXPECT_EQ(settoday("1jan"), 1);  // the clock's year, not that of the last today
  EXPECT_EQ(today(), datmake(91, 1, 1));
  EXPECT_EQ(settoday("04/01/92"), 1);  // a constant text: parsed from a copy
  EXPECT_EQ(today(), datmake(92, 4, 1));
}

TEST_F(Today, UnparsedTextLeavesTheClockDate) {
  // Stores 1 April 1992 first, so the check below proves that a failed parse replaces the old date
  // with the clock's.
  ASSERT_EQ(settoday("040192"), 1);
  EXPECT_EQ(settoday("bogus"), 0);
  EXPECT_EQ(today(), clockdate);
}

TEST_F(Today, CallerTextIsNotChanged) {
  char text[] = "04/01/91";
  EXPECT_EQ(settoday(text), 1);
  EXPECT_STREQ(text, "04/01/91");
}

TEST_F(Today, ClockOutsideTheCalendarLeavesNoDate) {
  holdclock(2100, 1, 1);
  // Without text there is nothing to reject, so the result is 1 although the stored date is 0.
  EXPECT_EQ(settoday(), 1);
  EXPECT_EQ(today(), 0);
  EXPECT_EQ(settoday("."), 0);  // nothing to take today's parts from
}

}  // namespace
