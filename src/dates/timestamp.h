// Time stamps: the high 16 bits a day serial, the low 16 bits the seconds
// since midnight divided by 2 (two-second resolution); 0 = no time set.
#pragma once

#include <cstdint>

#include "dates/serial.h"

using TimeStamp = std::uint32_t;

// Now, from the PC's local clock; the day half is 0 if the clock's date
// lies outside 1900 .. 2078.
TimeStamp timnow();

// The day serial of a stamp (its high half).
DaySerial timday(TimeStamp stamp);

// Seconds since midnight: the low half times 2 (an odd second is lost).
std::uint32_t timsecs(TimeStamp stamp);
