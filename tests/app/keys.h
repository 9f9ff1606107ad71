// BIOS key words the screen tests queue on the scripted host.
#pragma once

#include <cstdint>

namespace kw {
inline constexpr std::uint16_t enter = 0x1C0D, esc = 0x011B, tab = 0x0F09;
inline constexpr std::uint16_t up = 0x4800, down = 0x5000, left = 0x4B00, right = 0x4D00, home = 0x4700;
inline constexpr std::uint16_t f1 = 0x3B00, altq = 0x1000;
}  // namespace kw
