// The PC's first megabyte: the BIOS data area at 0040:0000 (keyboard flags
// 0017h, keyboard ring 001Eh-003Dh with head 001Ah and tail 001Ch, CRTC port
// 0063h, tick count 006Ch, rows - 1 at 0084h) and text video memory at
// B800:0000 (colour) and B000:0000 (monochrome), 50 x 80 cells each.
#pragma once

#include <cstdint>

namespace pc {

std::uint8_t peekb(std::uint16_t seg, std::uint16_t off);
std::uint16_t peekw(std::uint16_t seg, std::uint16_t off);
void pokeb(std::uint16_t seg, std::uint16_t off, std::uint8_t value);
void pokew(std::uint16_t seg, std::uint16_t off, std::uint16_t value);
// Direct pointer to seg:off, for block moves into video memory.
std::uint8_t* farptr(std::uint16_t seg, std::uint16_t off);

// I/O ports: the CRTC index/data pair (word output: low byte register, high
// byte value) and the display status ports 3DAh / 3BAh (bit 0 retrace).
void outpw(std::uint16_t port, std::uint16_t value);
std::uint8_t inp(std::uint16_t port);

// The speaker: a tone of the given frequency until nosound().
void sound(unsigned hz);
void nosound();

}  // namespace pc
