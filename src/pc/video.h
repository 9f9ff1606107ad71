// The video adapter behind int 10h: which one the terminal stands for, its
// row count, and the CRTC cursor registers.
#pragma once

#include <cstdint>

namespace pc::detail {

enum class Adapter { colour, ega, vga };  // colour: a CGA-like adapter of 25 rows

// Power-on state for a terminal of the given height (>= 50 VGA, >= 43 EGA).
void videoreset(int terminalrows);
Adapter videoadapter();
// The rows shown now (25, 43 or 50).
int videorows();
// A CRTC register written through the index/data port pair.
void crtcwrite(std::uint8_t index, std::uint8_t value);
// The display status port and the speaker back to rest.
void portsreset();

}  // namespace pc::detail
