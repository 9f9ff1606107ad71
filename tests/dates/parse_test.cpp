/*
 * Feeds date texts to datparse with the clock held at a fixed day and compares the returned serial
 * with the one datmake gives for the expected date. Tables of cases run through expectall: a
 * shared one under the month-first and day-first orders, and small ones for what an order reads
 * differently. The later tests cover the changes datparse makes to its text, the length limit,
 * skipped characters and a missing today.
 */
#include "dates/parse.h"

#include <gtest/gtest.h>

#include <string>

#include "dates/fixedclock.h"

namespace {

struct Ymd {
  int year, month, day;  // full year; {0, 0, 0}: no date
};

// Turns a full year into the years since 1900 that datmake takes, 1991 into 91. Year 0 gives
// serial 0, which is what datparse returns for no date.
DaySerial serialof(Ymd d) {
  if (d.year == 0) return 0;
  return datmake(static_cast<std::int16_t>(d.year - 1900), static_cast<std::int16_t>(d.month),
                 static_cast<std::int16_t>(d.day));
}

struct Case {
  const char* text;
  Ymd date;
};

constexpr Ymd never{0, 0, 0};

// Today is Friday 15 March 1991, in the order the fixture's country gives.
class DatParse : public ::testing::Test {
 protected:
  void SetUp() override {
    holdclock(1991, 3, 15, 9, 30, 0);
    // The clock has to be held before this, since cases such as "7" or "+3d" count from today.
    ASSERT_EQ(settoday(), 1);
  }
  void TearDown() override { resetdates(); }
  static void dateorder(std::uint16_t order) {
    CountryInfo info = earlycountry();
    info.dateorder = order;
    countryset(info);
  }
  static void expectall(const Case* begin, const Case* end) {
    for (const Case* c = begin; c != end; ++c) {
      // datparse writes into its text, so each case gets a copy and the message below still shows
      // the original.
      std::string text = c->text;
      EXPECT_EQ(datparse(text.data()), serialof(c->date)) << '"' << c->text << '"';
    }
  }
  template <std::size_t N>
  static void expectall(const Case (&cases)[N]) {
    expectall(cases, cases + N);
  }
};

// The same in every date order.
const Case common[] = {
    {"", {1991, 3, 15}},
    {".", {1991, 3, 15}},
    {"  .  ", {1991, 3, 15}},
    {"7", {1991, 3, 7}},
    {"31", {1991, 3, 31}},
    {"32", never},
    {"0", never},
    {"315", {1991, 3, 15}},
    {"229", never},
    {"40191", {1991, 4, 1}},
    {"4/01/91", {1991, 4, 1}},
    {"04011991", {1991, 4, 1}},
    {"4011991", {1991, 4, 1}},
    {"1231078", never},
    {"12312078", {2078, 12, 31}},
    {"01012079", never},
    {"01011899", never},
    {"01011900", {1900, 1, 1}},
    {"123456789", never},
    {"000000001", never},
    {"1jan", {1991, 1, 1}},
    {"1 JAN 92", {1992, 1, 1}},
    {"15Mar1991", {1991, 3, 15}},
    {"1jan05", {1905, 1, 1}},
    {"1jan2005", {2005, 1, 1}},
    {"31dec2078", {2078, 12, 31}},
    {"1jan2079", never},
    {"30feb", never},
    {"1jan9", never},
    {"1jan123", never},
    {"15january91", never},
    {"1xyz", never},
    {"x", never},
    {"15mar91x", never},
    {"..", never},
    {"7.", never},
    {".+2w", {1991, 3, 29}},
    {". +2W", {1991, 3, 29}},
    {".-2w", {1991, 3, 1}},
    {"+3d", {1991, 3, 18}},
    {"+3", {1991, 3, 18}},
    {"-3d", {1991, 3, 12}},
    {"+3d-1d", {1991, 3, 17}},
    {"-3d-1d", {1991, 3, 11}},
    {"15-3d-1d", {1991, 3, 11}},
    {"1-2", {1991, 2, 27}},
    {"+1m", {1991, 4, 15}},
    {"-1y", {1990, 3, 15}},
    {"+1M+1Y", {1992, 4, 15}},
    {"-3m", {1990, 12, 15}},
    {"+fri", {1991, 3, 22}},
    {"-fri", {1991, 3, 8}},
    {"+thu", {1991, 3, 21}},
    {"-THU", {1991, 3, 14}},
    {"+sat", {1991, 3, 16}},
    {"-sat", {1991, 3, 9}},
    {"+mon+1d", {1991, 3, 19}},
    {"+monday", never},
    {"+fr", never},
    {"+", never},
    {"-", never},
    {"+3x", never},
    {"7+", never},
    {"31jan+1m", never},
    {"29feb92+1y", {1993, 3, 1}},
    {"29feb92+4y", {1996, 2, 29}},
    {"29jan91+1m", {1991, 3, 1}},
    {"1jan+1d", {1991, 1, 2}},
    {"1jan00-1d", never},
    {"1jan00-1m", never},
    {"1jan00+0d", {1900, 1, 1}},
    {"31dec2078+1d", never},
    {"1dec2078+1m", never},
    {"+9999d", {2018, 7, 30}},
    {"+12345", never},
    {"+9999w", never},
    {"-9999w", never},
    {"+9999m", never},
    {"+9999y", never},
    {"-9999y", never},
    {"31dec2078+sat", never},
    {"1jan00-mon", never},
    {"1jan00+mon", {1900, 1, 8}},
    {"4-01-91", {1991, 4, 1}},
    {"04-01-1991", {1991, 4, 1}},
    {"04 - 01 - 1991 +3d", {1991, 4, 4}},
    {"1-23-45", {1945, 1, 23}},
};

TEST_F(DatParse, MonthDayYearCountries) {
  dateorder(0);
  expectall(common);
  // 0401 is 1 April here, while 1301 and 15/03/91 fail because 13 and 15 are no months. 1/5/91 has
  // only four digits, too few for a date with a year.
  const Case cases[] = {
      {"0401", {1991, 4, 1}},
      {"1301", never},
      {"040191", {1991, 4, 1}},
      {"04/01/91", {1991, 4, 1}},
      {"04-01-91", {1991, 4, 1}},
      {"04-01-91+3d", {1991, 4, 4}},
      {"010105", {1905, 1, 1}},
      {"1/5/91", never},
      {"15/03/91", never},
      {"0230", never},
  };
  expectall(cases);
}

TEST_F(DatParse, DayMonthYearCountries) {
  dateorder(1);
  // Only four and six digits follow the country's order; 315 and 04011991 stay month first even
  // here, as 15 March and 1 April.
  expectall(common);
  const Case cases[] = {
      {"0401", {1991, 1, 4}},
      {"3101", {1991, 1, 31}},
      {"0113", never},
      {"040191", {1991, 1, 4}},
      {"04/01/91", {1991, 1, 4}},
      {"04-01-91", {1991, 1, 4}},
      {"15/03/91", {1991, 3, 15}},
      {"1/5/91", never},
  };
  expectall(cases);
}

TEST_F(DatParse, YearMonthDayCountriesReadLikeMonthDayYear) {
  dateorder(2);
  const Case cases[] = {{"0401", {1991, 4, 1}}, {"040191", {1991, 4, 1}}};
  expectall(cases);
}

TEST_F(DatParse, SlashesAndDateDashesBecomeBlanksInTheText) {
  // A slash goes wherever it stands, but a dash only when it separates the parts of a date:
  // 04-01-91 loses its dashes, while those in 15-3d-1d and 1-2-3-4 stay.
  const struct {
    const char* before;
    const char* after;
  } cases[] = {
      {"04/01/91", "04 01 91"}, {"1/5/91", "1 5 91"},   {"04-01-91", "04 01 91"},
      {"+3d-1d", "+3d-1d"},     {"15-3d-1d", "15-3d-1d"}, {"1-2-3-4", "1-2-3-4"},
      {"/-/", " - "},
  };
  for (const auto& c : cases) {
    std::string text = c.before;
    datparse(text.data());
    EXPECT_EQ(text, c.after);
  }
}

TEST_F(DatParse, AtMost63SignificantCharacters) {
  // One dot and 31 times +0 make 63 characters that still mean today.
  std::string full = ".";
  while (full.size() < 63) full += "+0";
  ASSERT_EQ(full.size(), 63u);
  std::string text = full;
  EXPECT_EQ(datparse(text.data()), today());
  text = std::string(500, ' ') + full + std::string(500, ' ');  // blanks do not count
  EXPECT_EQ(datparse(text.data()), today());
  // The 64th character only turns the last +0 into +00, so it is the length that makes this fail.
  text = full + "0";
  EXPECT_EQ(datparse(text.data()), 0);
  text = std::string(10000, '7');
  EXPECT_EQ(datparse(text.data()), 0);
}

TEST_F(DatParse, ControlAndHighCharactersAreLeftOut) {
  // The literal is split because a hex escape would take in the digits after it. Without the
  // control and high characters 040191 remains, 1 April 1991.
  std::string text = "\t0\x01" "4\xff" "01\n91";
  EXPECT_EQ(datparse(text.data()), datmake(91, 4, 1));
  EXPECT_EQ(datparse(nullptr), 0);
}

TEST_F(DatParse, WithoutTodayOnlyFullDatesParse) {
  // Undoes the settoday of SetUp. A dot needs today itself and 7 needs its month and year, so both
  // give no date.
  todayreset();
  const Case cases[] = {{"04011991", {1991, 4, 1}}, {"1jan92", {1992, 1, 1}}, {".", never}, {"7", never}};
  expectall(cases);
}

}  // namespace
