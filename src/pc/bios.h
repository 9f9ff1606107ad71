// The PC's BIOS and mouse driver as the program calls them: by interrupt
// number with a register set, exactly as on the PC. The terminal host or the
// scripted host stands behind them (see host.h).
//
// Services provided:
//   int 10h video:   AH=00h set mode (3 colour text, 7 mono text),
//                    AH=01h set cursor shape (CH start, CL end; CH bit 5 hides),
//                    AH=02h set cursor position (BH page, DH row, DL col),
//                    AH=03h read cursor (CH/CL shape, DH/DL position),
//                    AH=06h scroll up / clear window (AL lines, BH attr, CX..DX),
//                    AH=09h write character and attribute (AL char, BL attr, CX count),
//                    AH=0Fh read mode (AL mode, AH columns, BH page),
//                    AH=11h AL=11h/12h/14h load ROM 8x14 / 8x8 / 8x16 font
//                           (changes the row count as on an EGA/VGA),
//                    AH=12h BL=10h EGA information,
//                    AH=1Ah AL=00h read display combination (AL=1Ah if supported).
//   int 11h          equipment word (returned in AX).
//   int 16h keyboard: AH=00h read key (AX word, waits), AH=01h status (ZF set
//                    when no key; AX the waiting word), AH=02h shift flags.
//   int 17h printer: AH=00h print AL, AH=01h initialise, AH=02h status; DX port 0..2.
//   int 33h mouse:   AX=00h reset (AX FFFFh present, BX buttons), 03h position
//                    and buttons, 04h set position, 05h press data, 06h release
//                    data (BX button in, count out, CX/DX position),
//                    0Fh mickey/pixel ratio.
#pragma once

#include <cstdint>

namespace pc {

struct Regs {
  std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, es = 0;
  bool zf = false;  // zero flag on return (keyboard status)
  bool cf = false;  // carry flag on return

  std::uint8_t al() const { return static_cast<std::uint8_t>(ax); }
  std::uint8_t ah() const { return static_cast<std::uint8_t>(ax >> 8); }
  std::uint8_t bl() const { return static_cast<std::uint8_t>(bx); }
  std::uint8_t bh() const { return static_cast<std::uint8_t>(bx >> 8); }
  std::uint8_t cl() const { return static_cast<std::uint8_t>(cx); }
  std::uint8_t ch() const { return static_cast<std::uint8_t>(cx >> 8); }
  std::uint8_t dl() const { return static_cast<std::uint8_t>(dx); }
  std::uint8_t dh() const { return static_cast<std::uint8_t>(dx >> 8); }
  static std::uint16_t word(std::uint8_t hi, std::uint8_t lo) {
    return static_cast<std::uint16_t>(hi << 8 | lo);
  }
};

void int10(Regs& r);
std::uint16_t int11();
void int16(Regs& r);
void int17(Regs& r);
void int33(Regs& r);

}  // namespace pc
