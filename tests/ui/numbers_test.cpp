/*
 * Checks how numbers are written by a picture string, how typed text is read back by the same kind
 * of picture, and which text an error code gets. Output depends on the country settings, which are
 * shared state: a test sets them first and then calls numfmt. Reading reports its result twice, as
 * the returned value and as a code in errno, and errtext takes its code from errno too. Values are
 * whole numbers throughout; the picture says how many of their last digits are decimals.
 */
#include "ui/numbers.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include "dates/country.h"
#include "ui/errtext.h"

namespace {

struct FmtCase {
  const char* picture;
  std::int32_t value;
  const char* shown;
};

// Other tests here leave their own country set, so each case starts by resetting it and does not
// depend on the order of the tests.
class NumfmtUs : public ::testing::TestWithParam<FmtCase> {
 protected:
  void SetUp() override { countryreset(); }
};

TEST_P(NumfmtUs, FormatsByPicture) {
  const FmtCase& c = GetParam();
  EXPECT_EQ(std::string(numfmt(c.picture, c.value)), c.shown)
      << "picture \"" << c.picture << "\" value " << c.value;
}

// The width is a minimum: "2" prints 1234 in full, and signs and "%" count towards it, so "%3"
// gives " 5%". With "v2" the value 5 becomes ".05", without a zero before the point. For zero, "d"
// shows a dash and "b" blanks. INT32_MIN is included because its magnitude does not fit in an
// int32_t.
INSTANTIATE_TEST_SUITE_P(
    Pictures, NumfmtUs,
    ::testing::Values(
        FmtCase{"", 0, "0"}, FmtCase{"", 123, "123"}, FmtCase{"", -5, "-5"},
        FmtCase{"2", 5, " 5"}, FmtCase{"2", 15, "15"}, FmtCase{"2", 1234, "1234"},
        FmtCase{",", 1234567, "1,234,567"}, FmtCase{",", 123, "123"},
        FmtCase{",", -123456, "-123,456"},
        FmtCase{",", INT32_MIN, "-2,147,483,648"},
        FmtCase{"d5", 0, "    -"}, FmtCase{"b5", 0, "     "}, FmtCase{"d", 0, "-"},
        FmtCase{"d5", 7, "    7"},
        FmtCase{"$", 12, "$12"}, FmtCase{"$", -12, "-$12"},
        FmtCase{"-10", -5, "        -5"}, FmtCase{"-10", 5, "         5"},
        FmtCase{"+", 5, "+5"}, FmtCase{"+", -5, "-5"},
        FmtCase{"v2", 5, ".05"}, FmtCase{"v2", 0, ".00"}, FmtCase{".2", 123456, "1234.56"},
        FmtCase{",v2", 123456789, "1,234,567.89"}, FmtCase{"8.1", -15, "    -1.5"},
        FmtCase{"5+", 5, "   5+"}, FmtCase{"5+", -5, "   5-"},
        FmtCase{"5-", 5, "   5 "}, FmtCase{"5-", -5, "   5-"}, FmtCase{"v2-", 5, ".05"},
        FmtCase{"%", 50, "50%"}, FmtCase{"%3", 5, " 5%"},
        FmtCase{"99", 1, "                              1"}));

TEST(Numfmt, CurrencyFormatsPlaceTheSymbol) {
  const struct {
    std::uint8_t format;
    const char* shown;
  } cases[] = {{0, "$12"}, {1, "12$"}, {2, "$ 12"}, {3, "12 $"}};
  for (const auto& c : cases) {
    // Starting from a fresh copy each time leaves the currency format as the only difference
    // between the cases.
    CountryInfo info = earlycountry();
    info.currencyformat = c.format;
    countryset(info);
    EXPECT_EQ(std::string(numfmt("$", 12)), c.shown) << "format " << int(c.format);
  }
}

TEST(Numfmt, SeparatorsComeFromTheCountry) {
  CountryInfo info = earlycountry();
  std::strcpy(info.thousands, ".");
  std::strcpy(info.decimal, ",");
  std::strcpy(info.currency, "EUR");
  info.currencyformat = 3;
  countryset(info);
  EXPECT_EQ(std::string(numfmt("$,v2", 123456)), "1.234,56 EUR");
  // The result is 18 characters, more than the 12 asked for, and nothing is cut. The trailing sign
  // stands directly after the digits, before the currency and the percent sign.
  EXPECT_EQ(std::string(numfmt("$,%12v2+", -123456789)), "1.234.567,89- EUR%");
  // A leading "+" flag beside a trailing sign shows both signs.
  EXPECT_EQ(std::string(numfmt("+v2+", -5)), "-,05-");
}

TEST(Numfmt, EveryPartAtOnceInTheWidestField) {
  CountryInfo info = earlycountry();
  // Five bytes: the four letters and the terminator.
  std::memcpy(info.currency, "XXXX", 5);
  info.currencyformat = 2;
  countryset(info);
  // The text is 19 characters, so 12 blanks fill the 31 columns. Nine decimals turn the ten digits
  // of INT32_MIN into 2.147483648.
  EXPECT_EQ(std::string(numfmt("$%,+31v9+", INT32_MIN)),
            std::string(12, ' ') + "-XXXX 2.147483648-%");
  EXPECT_EQ(std::string(numfmt("$%,+31v9+", 0)), std::string(13, ' ') + "+XXXX .000000000+%");
}

struct ParseCase {
  const char* picture;
  const char* text;
  std::int32_t value;
  int error;
};

class Numparse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(Numparse, ReadsByPicture) {
  const ParseCase& c = GetParam();
  // A value that no case expects: the cases with error 0 pass only if numparse clears errno
  // itself.
  errno = 12345;
  EXPECT_EQ(numparse(c.picture, c.text), c.value) << "\"" << c.text << "\" by \"" << c.picture << "\"";
  EXPECT_EQ(errno, c.error) << "\"" << c.text << "\" by \"" << c.picture << "\"";
}

// Without a typed point, "v2" takes the digits as they are ("1234" is 1234), while ".2" counts
// whole units ("12" is 1200). With a point both fill up the decimals, so "12.3" is 1230. Leading
// zeros do not count towards the length. "v2" accepts seven digits and refuses eight, even when no
// point is typed. Blank text is 0 without an error, but a lone sign or point is an error.
INSTANTIATE_TEST_SUITE_P(
    Texts, Numparse,
    ::testing::Values(
        ParseCase{"v2", "1234", 1234, 0}, ParseCase{"v2", "12.3", 1230, 0},
        ParseCase{"v2", "1.234", 0, numtoomanydec}, ParseCase{"v2", "-1.5", -150, 0},
        ParseCase{".2", "12", 1200, 0}, ParseCase{".2", "12.5", 1250, 0},
        ParseCase{"", "12.5", 0, numnopoint}, ParseCase{"", " -7 ", -7, 0},
        ParseCase{"", "\t5\t", 5, 0}, ParseCase{"", "7-", -7, 0}, ParseCase{"", "7+", 7, 0},
        ParseCase{"", "+5", 5, 0}, ParseCase{"", "+5-", 0, numbadchars},
        ParseCase{"", "1x", 0, numbadchars}, ParseCase{"", "-", 0, numbadchars},
        ParseCase{"v2", ".", 0, numbadchars}, ParseCase{"", "", 0, 0},
        ParseCase{"", "   ", 0, 0}, ParseCase{"", "0000", 0, 0}, ParseCase{"", "007", 7, 0},
        ParseCase{"", "123456789", 123456789, 0},
        ParseCase{"", "0001234567890", 0, numtoolong},
        ParseCase{"v2", "1234567", 1234567, 0}, ParseCase{"v2", "12345678", 0, numtoolong},
        ParseCase{"", "999999999999999999999999999999", 0, numtoolong},
        ParseCase{"v2", "1.999999999999999999999999999", 0, numtoomanydec}));

struct ErrCase {
  int code;
  const char* text;
};

// Codes without a text of their own, positive or negative, are shown as their number.
TEST(Errtext, NamesEveryCode) {
  const ErrCase cases[] = {{0, "OK"}, {-41, "invalid date"}, {-1, "out of disk space"},
                           {5, "error 5"}, {numbadchars, "error -42"}, {8, "error 8"}};
  for (const ErrCase& c : cases) {
    errno = c.code;
    EXPECT_EQ(std::string(errtext()), c.text);
  }
}

}  // namespace
