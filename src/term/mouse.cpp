/*
 * Sends each request to the mouse driver through mousecall, which returns the registers as the
 * driver left them. mousepresent stays false until mouseinit has had a nonzero status, and the key
 * wait asks it first.
 */
#include "term/mouse.h"

#include "pc/bios.h"
#include "pc/dosfile.h"

namespace {

bool present = false;

pc::Regs mousecall(std::uint16_t function, std::uint16_t bx = 0, std::uint16_t cx = 0,
                   std::uint16_t dx = 0) {
  pc::Regs r;
  r.ax = function;
  r.bx = bx;
  r.cx = cx;
  r.dx = dx;
  pc::int33(r);
  return r;
}

}  // namespace

std::int16_t mouseinit() {
  if ((pc::dosversion() >> 8) < 2) return 0;
  auto status = static_cast<std::int16_t>(mousecall(0x00).ax);
  if (status != 0) present = true;
  return status;
}

void mouseratio(std::uint16_t horizontal, std::uint16_t vertical) {
  mousecall(0x0F, 0, horizontal, vertical);
}

bool mousepresent() { return present; }

MouseCell mouseposition() {
  pc::Regs r = mousecall(0x03);
  return MouseCell{r.dx / 8, r.cx / 8};
}

std::uint16_t mousereleases(std::uint16_t button) { return mousecall(0x06, button).bx; }

void mousecentre() {
  // 320 / 8 is column 40 and 96 / 8 is row 12, inside the zone that mousewait does not read as an
  // arrow.
  mousecall(0x04, 0, 320, 96);
  mousecall(0x05, 0);
  mousecall(0x05, 1);
  mousecall(0x06, 0);
  mousecall(0x06, 1);
}

void mousereset() { present = false; }
