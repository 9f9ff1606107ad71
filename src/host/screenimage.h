// A display image held apart from video memory: 50 x 80 cells of character
// and attribute, blank in attribute 7, with the view the renderer takes.
// The renderer's tests and benchmark draw on it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/hostif.h"

namespace host {

struct ScreenImage {
  std::array<std::uint8_t, 50 * 80 * 2> cells{};
  Screen screen;

  ScreenImage() {
    for (int i = 0; i < 50 * 80; ++i) put(i / 80, i % 80, ' ', 0x07);
    screen.cells = cells.data();
    screen.rows = 25;
  }
  void put(int row, int col, std::uint8_t c, std::uint8_t attr) {
    cells[static_cast<std::size_t>((row * 80 + col) * 2)] = c;
    cells[static_cast<std::size_t>((row * 80 + col) * 2 + 1)] = attr;
  }
  void text(int row, int col, std::string_view s, std::uint8_t attr) {
    for (char c : s) put(row, col++, static_cast<std::uint8_t>(c), attr);
  }
};

}  // namespace host
