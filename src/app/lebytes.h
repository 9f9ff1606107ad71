// Little-endian fields inside byte records, as the PC stores them. Reads and
// writes go byte by byte, so records need no alignment and no packing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace detail {

inline std::uint16_t getle16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t getle32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(getle16(p)) | (static_cast<std::uint32_t>(getle16(p + 2)) << 16);
}

inline void putle16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

inline void putle32(std::uint8_t* p, std::uint32_t v) {
  putle16(p, static_cast<std::uint16_t>(v));
  putle16(p + 2, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace detail
