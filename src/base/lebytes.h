// Little-endian fields inside byte records, as the PC stores them. Reads and
// writes go byte by byte, so records need no alignment and no packing.
#pragma once

#include <cstdint>

namespace le {

inline std::uint16_t get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

inline std::int16_t gets16(const std::uint8_t* p) { return static_cast<std::int16_t>(get16(p)); }

inline std::uint32_t get32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(get16(p)) | static_cast<std::uint32_t>(get16(p + 2)) << 16;
}

// The low 16 bits of v; a signed value is stored as its two's complement.
inline void put16(std::uint8_t* p, unsigned v) {
  p[0] = static_cast<std::uint8_t>(v & 0xFF);
  p[1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}

inline void put32(std::uint8_t* p, std::uint32_t v) {
  put16(p, v & 0xFFFF);
  put16(p + 2, v >> 16);
}

}  // namespace le
