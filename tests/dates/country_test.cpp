/*
 * Checks which country settings are in force at the start, after loading from the DOS service and
 * after a reset. Each test ends with resetdates, so settings changed by one do not reach the next.
 */
#include "dates/country.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "dates/fixedclock.h"
#include "pc/dosfile.h"

namespace {

class Country : public ::testing::Test {
 protected:
  void TearDown() override { resetdates(); }
};

// Compares every byte of the records, not only the visible text.
bool same(const CountryInfo& a, const CountryInfo& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST_F(Country, EarlyDosTakesTheUsSettings) {
  const CountryInfo us = earlycountry();
  EXPECT_EQ(us.dateorder, 0);
  EXPECT_STREQ(us.currency, "$");
  EXPECT_STREQ(us.thousands, ",");
  EXPECT_STREQ(us.decimal, ".");
  EXPECT_STREQ(us.datesep, "/");
  EXPECT_STREQ(us.timesep, ":");
  EXPECT_EQ(us.currencyformat, 0);
  EXPECT_TRUE(same(countryinfo(), us));  // in force before loadcountry
}

TEST_F(Country, LoadReadsTheDosServiceOnDos3) {
  ASSERT_GE(pc::dosversion(), 0x0300);
  setenv("LC_ALL", "C", 1);
  // Day-month order is put in force first, so the 0 expected below can only come from the load.
  CountryInfo other = earlycountry();
  other.dateorder = 1;
  countryset(other);
  loadcountry();
  EXPECT_TRUE(same(countryinfo(), pc::doscountry()));
  EXPECT_EQ(countryinfo().dateorder, 0);
  EXPECT_STREQ(countryinfo().datesep, "/");
}

TEST_F(Country, ResetGoesBackToTheUsSettings) {
  CountryInfo other = earlycountry();
  other.datesep[0] = '.';
  countryset(other);
  EXPECT_EQ(countryinfo().datesep[0], '.');
  countryreset();
  EXPECT_TRUE(same(countryinfo(), earlycountry()));
}

}  // namespace
