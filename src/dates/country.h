// The country settings: the DOS country information block (date order,
// separators, currency), read once when the main menu starts.
#pragma once

#include "pc/country.h"

using CountryInfo = pc::CountryBlock;

// Reads the settings of the current country on DOS 3 and later; on an
// earlier DOS, which has no such service, takes the US settings.
void loadcountry();

// The settings in force: the US settings until loadcountry has run.
const CountryInfo& countryinfo();

// The settings of early DOS: month-day-year, "$", ",", ".", "/", ":".
CountryInfo earlycountry();

// Puts given settings in force (tests of other date orders and separators).
void countryset(const CountryInfo& info);

// Back to the US settings, for tests.
void countryreset();
