// The PC's clock: system local time unless a test fixes it.
#include <gtest/gtest.h>

#include <ctime>

#include "pc/clock.h"

namespace {

TEST(Clock, FollowsTheSystemsLocalTime) {
  std::time_t before = std::time(nullptr);
  pc::LocalTime now = pc::clocknow();
  std::time_t after = std::time(nullptr);
  std::tm t{};
  // struct tm counts years from 1900 and months from 0: March 1991 becomes 91 and 2.
  t.tm_year = now.year - 1900;
  t.tm_mon = now.month - 1;
  t.tm_mday = now.day;
  t.tm_hour = now.hour;
  t.tm_min = now.minute;
  t.tm_sec = now.second;
  // Negative makes mktime decide whether daylight saving applies; 0 would put summer times an hour
  // off.
  t.tm_isdst = -1;
  std::time_t back = std::mktime(&t);
  EXPECT_GE(back, before - 1);
  EXPECT_LE(back, after + 1);
}

TEST(Clock, FixedByATestUntilReleased) {
  pc::LocalTime fixed{1991, 3, 15, 13, 45, 30};
  pc::clockset(&fixed);
  fixed.hour = 0;  // the clock keeps its own copy
  pc::LocalTime now = pc::clocknow();
  EXPECT_EQ(now.year, 1991);
  EXPECT_EQ(now.month, 3);
  EXPECT_EQ(now.day, 15);
  EXPECT_EQ(now.hour, 13);
  EXPECT_EQ(now.minute, 45);
  EXPECT_EQ(now.second, 30);
  // Null returns the clock to system time; otherwise later tests in this process would still read
  // 1991.
  pc::clockset(nullptr);
  EXPECT_GT(pc::clocknow().year, 2000);
}

}  // namespace
