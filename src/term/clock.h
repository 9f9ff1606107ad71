// The clock in columns 76 to 80 of the last row.
#pragma once

#include <cstdint>

// Draws the time ("%hh:%MM") in attribute entry 3 unless force is zero and
// the time stamp is the one last shown. Leaves the output state as it was
// and does not flush.
void ttyclock(std::int16_t force);
// Registers the clock as an idle callback (ttyopen).
void ttyclockstart();

// Nothing shown yet (tests).
void ttyclockreset();
