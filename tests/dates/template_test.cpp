/*
 * Checks the text made from day serials and packed stamps: datfmt and timfmt expand templates of
 * percent codes, while datshort and timampm write fixed forms. A stamp holds the day serial above
 * its low 16 bits and half the seconds of the day within them. Results of datfmt and timfmt lie in
 * one shared buffer, so each must be compared or copied before the next call. Some tests change
 * the country's separators, and the fixture calls resetdates after each test.
 */
#include "dates/template.h"

#include <gtest/gtest.h>

#include <string>

#include "dates/fixedclock.h"

namespace {

// Halving makes a day fit in 16 bits, since its last second, 86399, becomes 43199, but it loses
// odd seconds. 17:04:09 is 61449 seconds, stored as 30724, and reads back as 17:04:08.
TimeStamp stampat(DaySerial day, int hour, int minute, int second) {
  return TimeStamp{day} << 16 | static_cast<TimeStamp>((hour * 3600 + minute * 60 + second) / 2);
}

class Templates : public ::testing::Test {
 protected:
  void TearDown() override { resetdates(); }
  // Years count from 1900, so 101 is 2001. This member must stay above afternoon, whose
  // initializer reads it.
  const DaySerial july5 = datmake(101, 7, 5);  // Thursday 5 July 2001
  const TimeStamp afternoon = stampat(july5, 17, 4, 9);
};

struct Case {
  const char* tpl;
  const char* text;
};

// A doubled letter pads numbers with a zero to two digits and names with blanks to nine places. A
// digit from 1 up sets a width instead: %m4 pads with blanks and %n3 cuts July to Jul, yet %H1
// keeps both digits of 17. Capitals select upper-case names, but for hours they select the 24-hour
// clock. An unknown letter loses just its percent sign, and the third m of %mmm is plain text.
TEST_F(Templates, CodesAndWidthsAt5July2001After5pm) {
  const Case cases[] = {
      {"%m", "7"},          {"%mm", "07"},        {"%m0", "07"},         {"%m1", "7"},
      {"%m2", " 7"},        {"%m4", "   7"},      {"%m9", "        7"},  {"%d", "5"},
      {"%dd", "05"},        {"%y", "1"},          {"%yy", "01"},         {"%c", "20"},
      {"%cc%yy", "2001"},   {"%c%yy", "2001"},    {"%h", "5"},           {"%hh", "05"},
      {"%H", "17"},         {"%HH", "17"},        {"%H1", "17"},         {"%H4", "  17"},
      {"%M", "4"},          {"%MM", "04"},        {"%SS", "08"},         {"%hh:%MM", "05:04"},
      {"%w", "Thursday"},   {"%w0", "Thursday"},  {"%ww", "Thursday "},  {"%W3", "THU"},
      {"%W", "THURSDAY"},   {"%w9", "Thursday "}, {"%n", "July"},        {"%NN", "JULY     "},
      {"%n3", "Jul"},       {"%n1", "J"},         {"%N", "JULY"},        {"%x%%", "x%"},
      {"%mx", "7x"},        {"%mmm", "07m"},      {"%q3", "q3"},         {"%%m", "%m"},
      {"abc%", "abc"},      {"%", ""},            {"", ""},              {"at %hh:%MM:%SS", "at 05:04:08"},
      {"%NN %cc%yy", "JULY      2001"},           {"SCHEDULE FOR %NN %cc%yy", "SCHEDULE FOR JULY      2001"},
  };
  for (const Case& c : cases) EXPECT_STREQ(timfmt(c.tpl, afternoon), c.text) << c.tpl;
}

TEST_F(Templates, DatesHaveNoTimeOfDay) {
  // A bare serial has no time, so the time codes read as midnight.
  EXPECT_STREQ(datfmt("%HH:%MM:%SS %h", july5), "00:00:00 0");
  EXPECT_STREQ(datfmt("%W %dd %N", july5), "THURSDAY 05 JULY");
}

struct DateCase {
  int year, month, day;
  const char* tpl;
  const char* text;
};

// The single %c is empty for years of the 1900s and gives 20 from 2000 on, so year 91 shows as 91
// but 105 as 2005. The doubled %cc writes the century in both cases.
TEST_F(Templates, CenturyNamesAndPadding) {
  const DateCase cases[] = {
      {91, 3, 15, "%c%yy", "91"},          {91, 3, 15, "%cc%yy", "1991"},
      {105, 1, 1, "%c%yy", "2005"},        {0, 1, 1, "%cc%yy", "1900"},
      {99, 12, 31, "%cc%yy", "1999"},      {100, 1, 1, "%cc%yy", "2000"},
      {178, 12, 31, "%dd %n3 %cc%yy", "31 Dec 2078"},
      {91, 5, 1, "%NN|", "MAY      |"},    {91, 9, 1, "%nn|", "September|"},
      {91, 9, 1, "%n4|", "Sept|"},         {91, 5, 1, "%n5|", "May  |"},
      {91, 5, 1, "%W2 %w", "WE Wednesday"}, {91, 3, 15, "%W ", "FRIDAY "},
  };
  for (const DateCase& c : cases)
    EXPECT_STREQ(datfmt(c.tpl, datmake(static_cast<std::int16_t>(c.year), static_cast<std::int16_t>(c.month),
                                       static_cast<std::int16_t>(c.day))),
                 c.text)
        << c.tpl << " " << c.year;
}

// Midnight shows as hour 0, not 12; noon stays 12 and 13 wraps to 1.
TEST_F(Templates, TwelveHourClock) {
  const struct {
    int hour;
    const char* text;
  } cases[] = {{0, "0|00"}, {1, "1|01"}, {11, "11|11"}, {12, "12|12"}, {13, "1|01"}, {23, "11|11"}};
  for (const auto& c : cases) EXPECT_STREQ(timfmt("%h|%hh", stampat(july5, c.hour, 0, 0)), c.text) << c.hour;
}

TEST_F(Templates, NoDateIsNever) {
  // The calendar ends at serial 65379, so 65380 is the first value past it. NEVER replaces the
  // whole template for these serials, whereas a zero stamp given to timfmt yields empty text.
  for (DaySerial s : {DaySerial{0}, DaySerial{65380}, DaySerial{65535}})
    EXPECT_STREQ(datfmt("%dd", s), "NEVER") << s;
  EXPECT_STREQ(datshort(65380), "NEVER");
  EXPECT_STREQ(timfmt("%hh:%MM", 0), "");
}

TEST_F(Templates, OutputIsCutAt63Characters) {
  const std::string x62(62, 'x');
  // One place is left after 62 characters, so the two digits of 07 are cut in the middle.
  EXPECT_EQ(std::string(datfmt((x62 + "%mm").c_str(), july5)), x62 + "0");
  EXPECT_EQ(std::string(datfmt(std::string(200, 'y').c_str(), july5)), std::string(63, 'y'));
  std::string names;
  // Eight names of nine places make 72 characters. The 63 that fit are exactly seven names, the
  // last starting at offset 54.
  for (int i = 0; i < 8; ++i) names += "%NN";
  const std::string cut = timfmt(names.c_str(), afternoon);
  EXPECT_EQ(cut.size(), 63u);
  EXPECT_EQ(cut.substr(54), "JULY     ");
  EXPECT_STREQ(datfmt("%dd", july5), "05");  // the buffer starts afresh
}

// The pointers are equal, so the second call has overwritten the 05 that the first one returned.
TEST_F(Templates, ResultsShareOneBuffer) {
  const char* first = datfmt("%dd", july5);
  const char* second = timfmt("%HH", afternoon);
  EXPECT_EQ(first, second);
  EXPECT_STREQ(first, "17");
}

// Serial 0 gives a starred mask built with the country's date separator, unlike a serial past the
// calendar, which gives NEVER.
TEST_F(Templates, ShortDateAndItsMask) {
  EXPECT_STREQ(datshort(july5), "05 Jul 01");
  EXPECT_STREQ(datshort(datmake(178, 12, 31)), "31 Dec 78");
  EXPECT_STREQ(datshort(0), "**/**/**");
  CountryInfo info = earlycountry();
  info.datesep[0] = '.';
  countryset(info);
  EXPECT_STREQ(datshort(0), "**.**.**");
  info.datesep[0] = '-';
  countryset(info);
  EXPECT_STREQ(datshort(0), "**-**-**");
  info.datesep[0] = '\0';  // a separator that shows nothing keeps the mask whole
  countryset(info);
  EXPECT_STREQ(datshort(0), "**/**/**");
}

TEST_F(Templates, AmPmTimes) {
  const struct {
    int hour, minute;
    const char* text;
  } cases[] = {{17, 4, "05:04p"}, {12, 0, "12:00p"}, {0, 30, "00:30a"}, {11, 59, "11:59a"},
               {23, 59, "11:59p"}, {0, 2, "00:02a"}, {13, 0, "01:00p"}};
  for (const auto& c : cases) {
    EXPECT_STREQ(timampm(stampat(july5, c.hour, c.minute, 0)), c.text) << c.hour;
    EXPECT_STREQ(timampm(stampat(0, c.hour, c.minute, 0)), c.text) << c.hour;  // no date needed
  }
}

// A zero time half means that no time is set, so exact midnight shows the blank form too. That
// form is six places wide, like 05:04p, which keeps columns aligned.
TEST_F(Templates, AmPmWithoutTimeAndWithTheCountrySeparator) {
  EXPECT_STREQ(timampm(0), "  -   ");
  EXPECT_STREQ(timampm(TimeStamp{july5} << 16), "  -   ");
  EXPECT_STREQ(timampm(stampat(july5, 0, 0, 1)), "  -   ");  // below the 2-second resolution
  CountryInfo info = earlycountry();
  info.timesep[0] = '.';
  countryset(info);
  EXPECT_STREQ(timampm(afternoon), "05.04p");
}

TEST_F(Templates, AmPmKeepsItsOwnBuffer) {
  // This pointer is kept across the timfmt call to show that template output does not overwrite
  // it.
  const char* pm = timampm(afternoon);
  timfmt("%hh", stampat(july5, 9, 0, 0));  // another afternoon note in between
  EXPECT_STREQ(pm, "05:04p");
  EXPECT_STREQ(timampm(stampat(july5, 9, 0, 0)), "09:00a");
}

}  // namespace
