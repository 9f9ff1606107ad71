// The error tone and the tick wait it is timed by.
#pragma once

#include <cstdint>

// 2000 Hz then 2500 Hz for two ticks each, when the header's sound switch is on.
void ttybeep();
// Waits until the BIOS tick counter has advanced by at least ticks.
void ttywait(std::uint16_t ticks);
