/*
 * Moves one highlight by rewriting attributes only. The old bar is restored before the new first
 * cell is sampled, so overlapping bars do not save the highlight itself.
 */
#include "term/bar.h"

#include <cstdint>

#include "term/attrs.h"
#include "term/screen.h"
#include "term/video.h"

namespace {

struct Bar {
  int row = 0;  // 1-based
  int col = 0;
  int width = 0;  // 0: no bar shown
  std::uint8_t saved = 0;
};

Bar bar;

constexpr std::uint8_t noblink = 0x7F;

void paint(const Bar& b, std::uint8_t attr) {
  for (int c = b.col - 1; c < b.col - 1 + b.width; ++c) ttystoreattr(b.row - 1, c, attr);
}

}  // namespace

void ttybar(int row, int col, int width) {
  if (width < 0) width = 0;
  else if (width < 2) width = 2;
  if (row < 1 || row > ttyrows() || col < 1 || col > 80) return;
  // Column 75 with width 10 would end at 84, so the width becomes 6.
  if (col - 1 + width > 80) width = 81 - col;
  if (bar.width > 0) paint(bar, bar.saved & noblink);
  bar = Bar{row, col, width, static_cast<std::uint8_t>(ttycell(row - 1, col - 1) >> 8)};
  if (width > 0) paint(bar, ttyattr(24) & noblink);
}

void ttybaroff() { ttybar(1, 1, -1); }

void ttybarreset() { bar = Bar{}; }
