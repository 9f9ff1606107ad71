// Frames and dividers, with drop shadows and the three-dimensional style.
//
// Styles: 0 single line, 1 double line, 2 blank, 3 three-dimensional. While
// the 3-D switch is on (and the colour scheme is not 1, 5 or 7) style 1 is
// drawn as style 3. A frame's corners are (row, col) and (row + height,
// col + width); the inside is not touched.
#pragma once

#include <cstdint>

void ttybox(std::uint8_t attr, int row, int col, int height, int width, int style, int shadow);
// A divider from col to col + width with the T-shaped ends of the style
// (2 is the single divider inside a double frame).
void ttyhline(std::uint8_t attr, int row, int col, int width, int style);
void ttyuse3d();
// 1 when style 1 is currently drawn as style 3.
std::int16_t ttyis3d();

// The 3-D switch off (tests).
void framesreset();
