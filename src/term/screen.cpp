/*
 * Owns the shadow screen, the copy of what the display shows and the dirty range of each row.
 * Stores change the shadow and widen a range; ttyflush later compares shadow and copy within it
 * and sends the differences. Opening, closing and resetting replace all three together, so they
 * stay consistent.
 */
#include "term/screen.h"

#include <algorithm>
#include <cstdlib>

#include "pc/bios.h"
#include "pc/dosfile.h"
#include "term/clock.h"
#include "term/cursor.h"
#include "term/hotkeys.h"
#include "term/output.h"
#include "term/video.h"

namespace {

struct Buffers {
  ShadowScreen shadow{};
  DisplayCopy display{};
  std::array<DirtyRange, ScreenRowsMax> dirty{};
};

Buffers buffers;

bool inside(int row, int col) {
  return row >= 0 && row < ScreenRowsMax && col >= 0 && col < ScreenCols;
}

}  // namespace

namespace term::detail {

ShadowScreen& shadow() { return buffers.shadow; }
DisplayCopy& display() { return buffers.display; }
// No range check, so row must be 0 to 49; ttydirty is the checked, read-only way in.
DirtyRange& dirty(int row) { return buffers.dirty[static_cast<std::size_t>(row)]; }

}  // namespace term::detail

void DirtyRange::widen(int col) { widen(col, col); }

// The range only grows: a clean row widened by column 12 and then by column 5 ends as 5 to 12.
void DirtyRange::widen(int from, int to) {
  if (from < low) low = static_cast<std::int8_t>(from);
  if (to > high) high = static_cast<std::int8_t>(to);
}

const ShadowScreen& ttyshadow() { return buffers.shadow; }
const DisplayCopy& ttydisplaycopy() { return buffers.display; }
const DirtyRange& ttydirty(int row) {
  static const DirtyRange none;
  return row >= 0 && row < ScreenRowsMax ? term::detail::dirty(row) : none;
}

Cell ttycell(int row, int col) {
  return inside(row, col) ? buffers.shadow[static_cast<std::size_t>(row * ScreenCols + col)] : 0;
}

void ttystore(int row, int col, Cell cell) {
  if (!inside(row, col)) return;
  buffers.shadow[static_cast<std::size_t>(row * ScreenCols + col)] = cell;
  // Marked even when the cell keeps its value; the flush drops cells that equal the display copy.
  term::detail::dirty(row).widen(col);
}

void ttystoreattr(int row, int col, std::uint8_t attr) {
  ttystore(row, col, static_cast<Cell>(attr << 8 | (ttycell(row, col) & 0xFF)));
}

void ttyblankrow(int row, int col, std::uint8_t attr) {
  if (!inside(row, col)) return;
  Cell blank = static_cast<Cell>(attr << 8 | ' ');
  for (int c = col; c < ScreenCols; ++c)
    buffers.shadow[static_cast<std::size_t>(row * ScreenCols + c)] = blank;
  term::detail::dirty(row).widen(col, ScreenCols - 1);
}

void ttyinvalidate() {
  auto cells = static_cast<std::size_t>(ttyrows() * ScreenCols);
  // Shadow cells that are zero now match the copy and are not sent, so ttyopen needs ttycls to
  // blank them physically.
  std::fill_n(buffers.display.begin(), cells, Cell{0});
  for (DirtyRange& d : buffers.dirty) d.widen(0, ScreenCols - 1);
}

void ttyredraw() {
  ttyinvalidate();
  ttyflush();
}

void ttycls() {
  pc::Regs r;
  r.ax = 0x0600;
  r.bx = 0x0700;
  r.cx = 0;
  r.dx = pc::Regs::word(static_cast<std::uint8_t>(ttyrows() - 1), ScreenCols - 1);
  pc::int10(r);
}

bool ttyopen() {
  if (!pc::dosisdevice(0)) return false;
  pc::dossetbreak(false);
  ttyvideo();
  buffers = Buffers{};
  ttyoutputreset();
  ttysetbiosoutput(std::getenv("BIOS") != nullptr);
  ttyinvalidate();
  ttycls();
  ttyhookterminalkeys();
  ttyclockstart();
  ttycursor(1);
  ttysetadapter(ttydetect());
  // Forced, because the time last shown may equal the current one although the buffers were just
  // emptied.
  ttyclock(1);
  return true;
}

void ttyclose() {
  pc::dossetbreak(true);
  // Nothing is flushed first, so output still waiting in the shadow screen is dropped.
  buffers = Buffers{};
  ttycursorshow();
}

void ttyscreenreset() {
  buffers = Buffers{};
  ttyoutputreset();
}
