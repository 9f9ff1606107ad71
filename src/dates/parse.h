// Typed dates: digits in several lengths (7, 315, 0401, 040191, 04011991),
// a day with a month abbreviation (1jan, 1 JAN 92), "." or nothing for today,
// each optionally followed by offset terms (+2w, -3d, +1m, +1y, -fri).
#pragma once

#include "dates/serial.h"

// The serial of the typed date, or 0 if it is not a valid date. Missing
// parts come from today; the country's day-month-year order swaps day and
// month in the four- and six-digit forms. The text is changed in place: every
// "/" becomes a blank, and so do the two dashes of a date typed as mm-dd-yy.
DaySerial datparse(char* text);
