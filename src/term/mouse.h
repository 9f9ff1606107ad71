// The mouse driver (int 33h): detected once while the header is loaded,
// then read by the key wait in text cells (8 pixels a cell).
#pragma once

#include <cstdint>

// Resets the driver; returns its status (0: no mouse). Nonzero status
// makes the mouse present for the rest of the run.
std::int16_t mouseinit();
// Mickey-to-pixel ratios (driver function 0Fh).
void mouseratio(std::uint16_t horizontal, std::uint16_t vertical);

bool mousepresent();

struct MouseCell {
  int row = 0;  // 0-based text row and column
  int col = 0;
};
MouseCell mouseposition();
// Release count of a button (0 left, 1 right) since the last read; reading
// clears it.
std::uint16_t mousereleases(std::uint16_t button);
// Pointer to the centre (row 12, column 40) and both buttons' press and
// release counts discarded, so that earlier clicks are forgotten.
void mousecentre();

// No mouse (tests).
void mousereset();
