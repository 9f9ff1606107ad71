// Bytes sent to the terminal: a full repaint of a busy 80 x 25 screen, and
// moving a menu's highlight bar from one item to the next.
#include <array>
#include <cstdio>
#include <string>

#include "host/render.h"
#include "host/screenimage.h"

namespace {

using Display = host::ScreenImage;

// A calendar page: a framed grid of day numbers in several colours, a
// title, the prompt, message and legend rows.
void busy(Display& d) {
  for (int row = 0; row < 25; ++row) {
    for (int col = 0; col < 80; ++col) d.put(row, col, ' ', 0x17);
  }
  d.text(0, 0, "  CALENDAR GENERATOR 3.1          Monthly calendar           March 1991        ", 0x70);
  for (int row = 2; row < 20; ++row) {
    for (int col = 2; col < 78; ++col) {
      bool line = row % 3 == 2 || col % 11 == 2;
      std::uint8_t attr = static_cast<std::uint8_t>(line ? 0x1B : 0x1F + (col / 11) % 3);
      d.put(row, col, static_cast<std::uint8_t>(line ? 0xC5 : '0' + (row * col) % 10), attr);
    }
  }
  d.text(22, 0, "Enter the month and year:", 0x1E);
  d.text(23, 0, "Press F1 for help", 0x4F);
  d.text(24, 0, "F1 Help  F2 Save  F10 Menu  ESC Back                                     12:34", 0x30);
}

void menu(Display& d, int selected) {
  static constexpr const char* items[] = {" Choose month/year  ", " Select database    ", " Monthly calendar   ",
                                          " Today's ticklers   "};
  for (int i = 0; i < 4; ++i) d.text(8 + i, 30, items[i], i == selected ? 0x70 : 0x1F);
}

}  // namespace

int main() {
  Display d;
  busy(d);
  host::Renderer ansi({host::Palette::ansi, true});
  host::Renderer truecolor({host::Palette::truecolor, true});
  std::printf("full repaint, busy 80x25, 16 colours:  %zu bytes\n", ansi.update(d.screen).size());
  std::printf("full repaint, busy 80x25, true colour: %zu bytes\n", truecolor.update(d.screen).size());
  menu(d, 0);
  ansi.update(d.screen);
  truecolor.update(d.screen);
  menu(d, 1);
  std::printf("highlight bar to the next item, 16 colours:  %zu bytes (goal < 100)\n", ansi.update(d.screen).size());
  std::printf("highlight bar to the next item, true colour: %zu bytes (goal < 100)\n",
              truecolor.update(d.screen).size());
  std::printf("no change: %zu bytes\n", ansi.update(d.screen).size());
  return 0;
}
