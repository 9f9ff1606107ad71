// Rectangles of the shadow screen: fills, attribute-only changes, and the
// save and restore of what a popup covers. Positions are 1-based.
#pragma once

#include <cstdint>

#include "term/screen.h"

// height rows of width blanks from (row, col); the position ends where
// ttyblank leaves it, at col of the last row.
void ttyfillrect(std::uint8_t attr, int row, int col, int height, int width);
// The cell at the position takes attr, keeping its character.
void ttysetattr(std::uint8_t attr);
// ttysetattr on count cells rightwards; the position is put back.
void ttyattrs(std::uint8_t attr, int count);
// Copies the rectangle into buffer (height x width cells, row after row) and
// back. Restoring marks the cells dirty; the flush sends only those that
// differ from the display. Cells outside the 50 x 80 screen are skipped.
void ttysave(Cell* buffer, int row, int col, int height, int width);
void ttyrestore(const Cell* buffer, int row, int col, int height, int width);
