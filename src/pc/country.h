// DOS country information (int 21h function 38h), taken from the user's locale.
#pragma once

#include <cstdint>
#include <string>

namespace pc {

// The 34-byte country information block of DOS 3 and later, byte for byte.
#pragma pack(push, 1)
struct CountryBlock {
  std::uint16_t dateorder;  // 0 month-day-year, 1 day-month-year, 2 year-month-day
  char currency[5];         // NUL-terminated
  char thousands[2];
  char decimal[2];
  char datesep[2];
  char timesep[2];
  std::uint8_t currencyformat;  // bit 0: symbol after the number; bit 1: a blank between
  std::uint8_t currencydigits;
  std::uint8_t timeformat;  // bit 0: 24-hour clock
  std::uint32_t casemap;    // far pointer on DOS; 0 here
  char datalistsep[2];
  char reserved[10];
};
#pragma pack(pop)
static_assert(sizeof(CountryBlock) == 34);

// The settings of the current locale (LC_ALL / LC_TIME / LC_NUMERIC / LC_MONETARY).
CountryBlock doscountry();

// The mapping on its own, for tests: the locale's date format (nl_langinfo
// D_FMT, e.g. "%m/%d/%y"), time format (T_FMT), decimal and thousands
// points, and currency symbol with its position (p_cs_precedes,
// p_sep_by_space). A symbol code page 437 cannot show becomes `intlcode`
// (e.g. "EUR"). Texts are UTF-8; what cannot be had in one code page 437
// byte falls back to what DOS would show for such a country.
struct LocaleFacts {
  std::string datefmt;
  std::string timefmt;
  std::string decimal;
  std::string thousands;
  std::string currency;
  std::string intlcode;
  bool symbolfirst = true;
  bool spaced = false;
  int digits = 2;  // frac_digits; out of range (CHAR_MAX in C) means 2
};
CountryBlock countryfromfacts(const LocaleFacts& facts);

}  // namespace pc
