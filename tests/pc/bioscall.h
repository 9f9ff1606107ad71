// Calling a BIOS service with a register set, as the program does.
#pragma once

#include "pc/bios.h"

inline pc::Regs bioscall(void (*service)(pc::Regs&), std::uint16_t ax, std::uint16_t bx = 0,
                         std::uint16_t cx = 0, std::uint16_t dx = 0) {
  pc::Regs r;
  r.ax = ax;
  r.bx = bx;
  r.cx = cx;
  r.dx = dx;
  service(r);
  return r;
}
