// ttyflush: the only code that writes the display.
#include "pc/bios.h"
#include "pc/host.h"
#include "pc/memory.h"
#include "term/cursor.h"
#include "term/keys.h"
#include "term/output.h"
#include "term/screen.h"
#include "term/settings.h"
#include "term/video.h"

namespace {

using term::detail::dirty;
using term::detail::display;
using term::detail::shadow;

std::size_t at(int row, int col) { return static_cast<std::size_t>(row * ScreenCols + col); }

bool changed(int row, int col) { return shadow()[at(row, col)] != display()[at(row, col)]; }

void waitretrace(std::uint16_t port) {
  while ((pc::inp(port) & 1) == 0) {
  }
}

// Direct video: each changed cell of the row's range goes straight into
// video memory, after the retrace when the header asks for the snow wait
// on a colour adapter.
void directrow(int row) {
  DirtyRange range = dirty(row);
  dirty(row).clear();
  std::uint16_t port = ttystatusport();
  bool snow = ttysettings.snowcheck != 0 && port == 0x3DA;
  for (int c = range.low; c <= range.high; ++c) {
    if (!changed(row, c)) continue;
    Cell cell = shadow()[at(row, c)];
    display()[at(row, c)] = cell;
    if (snow) waitretrace(port);
    pc::pokew(ttyvideoseg(), static_cast<std::uint16_t>(at(row, c) * 2), cell);
  }
}

void bioscell(int row, int col, Cell cell) {
  ttycursorat(row, col);
  pc::Regs r;
  r.ax = pc::Regs::word(0x09, static_cast<std::uint8_t>(cell));
  r.bx = static_cast<std::uint8_t>(cell >> 8);
  r.cx = 1;
  pc::int10(r);
}

// Video BIOS: a row whose range still holds a difference is sent whole,
// cell by cell, two BIOS calls a cell.
void biosrow(int row) {
  if (dirty(row).clean()) return;
  int low = dirty(row).low, high = dirty(row).high;
  dirty(row).clear();
  while (low <= high && !changed(row, low)) ++low;
  while (high >= low && !changed(row, high)) --high;
  if (low > high) return;
  for (int c = 0; c < ScreenCols; ++c) {
    if (!changed(row, c)) continue;
    display()[at(row, c)] = shadow()[at(row, c)];
    bioscell(row, c, shadow()[at(row, c)]);
  }
}

// Slow output gives way to the user: from the fourth row on, pending input
// leaves the rest, still dirty, to a later flush.
void biosflush() {
  for (int r = 0; r < ttyrows(); ++r) {
    if (inputready() != 0 && r >= 3) return;
    biosrow(r);
  }
}

void cursortoposition() {
  TtyPos pos = ttygetpos();
  ttycursorat(pos.row, pos.col);
}

}  // namespace

// Direct video moves the cursor while it is still hidden; the BIOS path
// shows it again before moving it.
void ttyflush() {
  std::int16_t visible = ttycursor(0);
  if (ttybiosoutput()) {
    biosflush();
    ttycursor(visible);
    cursortoposition();
  } else {
    for (int r = 0; r < ttyrows(); ++r)
      if (!dirty(r).clean()) directrow(r);
    cursortoposition();
    ttycursor(visible);
  }
  // What the program flushes is meant to be seen, even with no key wait to
  // follow (the progress of a long gathering).
  pc::hostframe();
}
