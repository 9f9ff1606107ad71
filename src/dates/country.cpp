/*
 * Keeps one settings block for the whole program, which loading, setting and resetting overwrite
 * whole and date parsing and formatting read.
 */
#include "dates/country.h"

#include "pc/dosfile.h"

namespace {

CountryInfo current = earlycountry();

// Copies a short text into a fixed field, NUL-padded and always closed.
template <std::size_t N>
void settext(char (&field)[N], const char* text) {
  std::size_t i = 0;
  // Stopping at i + 1 < N leaves the last byte for the NUL, so a two-byte field takes one
  // character.
  for (; i + 1 < N && text[i] != '\0'; ++i) field[i] = text[i];
  for (; i < N; ++i) field[i] = '\0';
}

}  // namespace

CountryInfo earlycountry() {
  CountryInfo info{};
  info.dateorder = 0;
  settext(info.currency, "$");
  settext(info.thousands, ",");
  settext(info.decimal, ".");
  settext(info.datesep, "/");
  settext(info.timesep, ":");
  info.currencyformat = 0;
  return info;
}

void loadcountry() {
  constexpr std::uint16_t dos3 = 0x0300;
  current = pc::dosversion() >= dos3 ? pc::doscountry() : earlycountry();
}

// The reference stays valid after later changes and then shows the new values.
const CountryInfo& countryinfo() { return current; }

void countryset(const CountryInfo& info) { current = info; }

void countryreset() { current = earlycountry(); }
