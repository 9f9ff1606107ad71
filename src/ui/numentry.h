// Typed numbers within bounds, read by a number picture (numbers.h).
#pragma once

#include <cstdint>

#include "term/inputstate.h"

// The value of the last number numentry accepted, in units of the picture's
// last decimal place.
extern std::int32_t numvalue;

// A field at the output position, wide enough for the bounds, asked again
// with a complaint ("85? Enter 1980 to 2050") until the text is a number
// between minimum and maximum, a choice's letter, or nothing was entered.
// Returns fieldentered; the number is in numvalue.
std::int16_t numentry(const char* picture, std::int32_t minimum, std::int32_t maximum,
                      const char* exits, const char* choices, const char* topic);

// numvalue back to 0 (tests).
void numentryreset();
