// The hardware cursor: visible or hidden, underline or block.
//
// Hiding sets the BIOS shape to start 3Fh (bit 5 set: no cursor) after
// saving the shape it had; showing puts the saved shape back.
#pragma once

#include <cstdint>

// on = 1 shows the cursor, any other value hides it; the previous visible
// flag (0 or 1) is returned.
std::int16_t ttycursor(std::int16_t on);
// Show with the normal (underline) or the block shape for the adapter.
void ttycurline();
void ttycurblock();
// Shows the cursor with its saved shape if it is hidden; the visible flag
// is left alone.
void ttycursorshow();
// Writes the CRTC cursor start and end registers (0Ah, 0Bh) directly, as
// the EGA's tall modes need.
void ttycrtccursor(std::uint8_t start, std::uint8_t end);
// Puts the hardware cursor at a 0-based screen position.
void ttycursorat(int row, int col);

// Hidden flag, saved shape 6..7 (tests).
void ttycursorreset();
