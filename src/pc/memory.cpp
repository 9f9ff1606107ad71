#include "pc/memory.h"

#include <array>

#include "pc/bda.h"
#include "pc/machine.h"

namespace pc {
namespace {

// One megabyte plus the 64 KiB that FFFF:FFFF reaches past it, so that no
// segment:offset pair can point outside.
std::array<std::uint8_t, 0x110000 + 2> memory{};

std::uint32_t address(std::uint16_t seg, std::uint16_t off) {
  return (static_cast<std::uint32_t>(seg) << 4) + off;
}

// The tick count is kept by the host's clock; reading it brings it up to date.
void refreshticks(std::uint32_t at, std::uint32_t size) {
  if (at < detail::bda_ticks + 4 && at + size > detail::bda_ticks) {
    std::uint32_t t = detail::host().ticks();
    for (std::uint32_t i = 0; i < 4; ++i) {
      memory[detail::bda_ticks + i] = static_cast<std::uint8_t>(t >> (8 * i));
    }
  }
}

}  // namespace

namespace detail {

std::uint8_t* linear(std::uint32_t at) { return &memory.at(at); }
std::uint8_t rdb(std::uint32_t at) { return memory.at(at); }
std::uint16_t rdw(std::uint32_t at) {
  return static_cast<std::uint16_t>(memory.at(at) | memory.at(at + 1) << 8);
}
void wrb(std::uint32_t at, std::uint8_t value) { memory.at(at) = value; }
void wrw(std::uint32_t at, std::uint16_t value) {
  memory.at(at) = static_cast<std::uint8_t>(value);
  memory.at(at + 1) = static_cast<std::uint8_t>(value >> 8);
}
void memoryclear() { memory.fill(0); }

}  // namespace detail

std::uint8_t peekb(std::uint16_t seg, std::uint16_t off) {
  detail::poweron();
  refreshticks(address(seg, off), 1);
  return detail::rdb(address(seg, off));
}

std::uint16_t peekw(std::uint16_t seg, std::uint16_t off) {
  detail::poweron();
  refreshticks(address(seg, off), 2);
  return detail::rdw(address(seg, off));
}

void pokeb(std::uint16_t seg, std::uint16_t off, std::uint8_t value) {
  detail::poweron();
  detail::wrb(address(seg, off), value);
}

void pokew(std::uint16_t seg, std::uint16_t off, std::uint16_t value) {
  detail::poweron();
  detail::wrw(address(seg, off), value);
}

std::uint8_t* farptr(std::uint16_t seg, std::uint16_t off) {
  detail::poweron();
  return detail::linear(address(seg, off));
}

}  // namespace pc
