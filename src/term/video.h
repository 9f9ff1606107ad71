// Video set-up: the video memory in use, the display adapter and the row
// count (25, 43 or 50).
#pragma once

#include <cstdint>

// Display adapter codes, as ttydetect reports them.
using AdapterCode = std::int16_t;
inline constexpr AdapterCode adapter_none = 0;  // or the BIOS reports none
inline constexpr AdapterCode adapter_mono = 1;
inline constexpr AdapterCode adapter_mcgamono = 3;
inline constexpr AdapterCode adapter_colour = 8;  // CGA or any colour adapter not listed
inline constexpr AdapterCode adapter_ega = 9;
inline constexpr AdapterCode adapter_mcgacolour = 10;
inline constexpr AdapterCode adapter_vga = 11;

// Reads the video mode (forcing mode 3 unless it is 3 or 7), picks the video
// segment and status port, and selects the attribute table of the header's
// colour scheme. Called by ttyopen and by the header loader.
void ttyvideo();
// What the video BIOS says the display is.
AdapterCode ttydetect();
AdapterCode ttyadapter();
std::int16_t ttyrows();
// 0 done, 1 the adapter cannot show that many rows, 2 not 25, 43 or 50.
std::int16_t ttysetrows(std::int16_t rows, std::int16_t redraw);

// For the flush: where video memory is and how to write it.
std::uint16_t ttyvideoseg();
std::uint16_t ttystatusport();
bool ttybiosoutput();

// Set by ttyopen: the BIOS-output switch, then the adapter it detected.
void ttysetbiosoutput(bool on);
void ttysetadapter(AdapterCode adapter);
// Power-on state: 25 rows, colour memory, no adapter, direct video (tests).
void ttyvideoreset();
