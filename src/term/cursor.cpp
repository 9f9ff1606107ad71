/*
 * Controls the hardware cursor through BIOS video calls, with direct CRTC writes for the EGA's
 * tall screen. Hiding saves the current shape in one shared record and showing puts it back. The
 * visible flag there remembers only the last request to ttycursor, whose return value lets a
 * caller such as ttyflush restore it.
 */
#include "term/cursor.h"

#include "pc/bios.h"
#include "pc/memory.h"
#include "term/video.h"

namespace {

struct CursorState {
  std::int16_t visible = 0;
  std::uint8_t start = 6;  // shape saved while hidden
  std::uint8_t end = 7;
};

CursorState cursor;

constexpr std::uint8_t hiddenbits = 0x30;

pc::Regs readshape() {
  pc::Regs r;
  r.ax = 0x0300;
  r.bx = 0;
  pc::int10(r);
  return r;
}

void setshape(std::uint8_t start, std::uint8_t end) {
  pc::Regs r;
  r.ax = 0x0100;
  r.cx = pc::Regs::word(start, end);
  pc::int10(r);
}

void hide() {
  pc::Regs r = readshape();
  // A second hide must not save 3Fh as the shape, or showing would have nothing visible to
  // restore.
  if ((r.ch() & hiddenbits) != 0) return;
  cursor.start = r.ch();
  cursor.end = r.cl();
  setshape(0x3F, 0);
}

// The EGA in 43 rows keeps its shape in the CRTC; everything else in the
// BIOS. Monochrome and unknown displays have 14 scan lines.
void shape(std::uint8_t colourstart, std::uint8_t egastart, std::uint8_t egaend,
           std::uint8_t monostart) {
  // The CRTC path leaves the BIOS shape unchanged, so a hidden cursor must be shown there first.
  ttycursorshow();
  AdapterCode a = ttyadapter();
  if (a == adapter_ega && ttyrows() != 25) ttycrtccursor(egastart, egaend);
  else if (a == adapter_colour || a == adapter_vga || a == adapter_ega) setshape(colourstart, 7);
  else setshape(monostart, 12);
}

}  // namespace

void ttycursorshow() {
  pc::Regs r = readshape();
  if ((r.ch() & hiddenbits) != 0) setshape(cursor.start, cursor.end);
}

std::int16_t ttycursor(std::int16_t on) {
  std::int16_t old = cursor.visible;
  cursor.visible = on == 1 ? 1 : 0;
  if (cursor.visible) ttycursorshow();
  else hide();
  return old;
}

void ttycurline() { shape(6, 6, 0, 11); }
void ttycurblock() { shape(1, 0, 10, 1); }

void ttycrtccursor(std::uint8_t start, std::uint8_t end) {
  std::uint16_t port = pc::peekw(0x0040, 0x0063);
  // The low byte selects the register; the high byte lands in the data port one above.
  pc::outpw(port, pc::Regs::word(start, 0x0A));
  pc::outpw(port, pc::Regs::word(end, 0x0B));
}

void ttycursorat(int row, int col) {
  pc::Regs r;
  r.ax = 0x0200;
  r.bx = 0;
  r.dx = pc::Regs::word(static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(col));
  pc::int10(r);
}

void ttycursorreset() { cursor = CursorState{}; }
