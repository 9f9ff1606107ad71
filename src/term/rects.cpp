/*
 * Works on rectangles and runs of shadow cells on top of the output position and the cell store.
 * ttysave and ttyrestore form a pair: both walk the rectangle in the same order and skip the same
 * cells.
 */
#include "term/rects.h"

#include "term/output.h"
#include "term/video.h"

namespace {

// The cell at a 0-based position with a new attribute, its character kept.
void recolour(int row, int col, std::uint8_t attr) {
  if (row < ttyrows()) ttystoreattr(row, col, attr);
}

bool inside(int row, int col) {
  return row >= 0 && row < ScreenRowsMax && col >= 0 && col < ScreenCols;
}

}  // namespace

void ttyfillrect(std::uint8_t attr, int row, int col, int height, int width) {
  for (int r = row; r < row + height; ++r) {
    // ttyblank returns to col after each row, so the position ends on the last row.
    ttymove(r, col);
    ttyblank(attr, width);
  }
}

void ttysetattr(std::uint8_t attr) { recolour(ttyrow() - 1, ttycol() - 1, attr); }

void ttyattrs(std::uint8_t attr, int count) {
  int row = ttyrow() - 1, col = ttycol() - 1;
  for (int i = 0; i < count && col + i < ScreenCols; ++i) recolour(row, col + i, attr);
}

void ttysave(Cell* buffer, int row, int col, int height, int width) {
  // The buffer pointer also advances over skipped cells, so each cell keeps its place in the
  // buffer; the skipped ones stay unset, and ttyrestore does not read them.
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c, ++buffer)
      if (inside(row - 1 + r, col - 1 + c)) *buffer = ttycell(row - 1 + r, col - 1 + c);
}

void ttyrestore(const Cell* buffer, int row, int col, int height, int width) {
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c, ++buffer)
      if (inside(row - 1 + r, col - 1 + c)) ttystore(row - 1 + r, col - 1 + c, *buffer);
}
