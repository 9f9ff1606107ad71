// The terminal's buffers and their flush to the display.
//
// Every output operation writes into ShadowScreen; DisplayCopy records what
// the display shows, and a cell is written there only at the moment it is
// sent. Per row, DirtyRange bounds the columns changed since the row was
// last flushed. Invariants:
//   - a clean row has low = 80 and high = -1;
//   - a cell outside its row's DirtyRange equals DisplayCopy, or differs
//     only because DisplayCopy was zeroed by ttyinvalidate, which also marks
//     every row wholly dirty;
//   - only rows 0..R-1 ever reach the display.
#pragma once

#include <array>
#include <cstdint>

using Cell = std::uint16_t;  // low byte the character, high byte the attribute

inline constexpr int ScreenCols = 80;
inline constexpr int ScreenRowsMax = 50;
inline constexpr int ScreenCells = ScreenCols * ScreenRowsMax;

using ShadowScreen = std::array<Cell, ScreenCells>;
using DisplayCopy = std::array<Cell, ScreenCells>;

struct DirtyRange {
  std::int8_t low = ScreenCols;
  std::int8_t high = -1;

  bool clean() const { return high < 0; }
  void widen(int col);            // include one column
  void widen(int from, int to);   // include from..to
  void clear() { low = ScreenCols; high = -1; }
};

// The buffers (0-based row and column everywhere in this header).
const ShadowScreen& ttyshadow();
const DisplayCopy& ttydisplaycopy();
const DirtyRange& ttydirty(int row);  // a clean range outside rows 0..49
Cell ttycell(int row, int col);
// Stores one cell of the shadow screen and widens its row's range. Cells
// outside the 50 x 80 buffer are ignored.
void ttystore(int row, int col, Cell cell);
// Gives one cell a new attribute, keeping its character.
void ttystoreattr(int row, int col, std::uint8_t attr);
// Blanks a row from col to column 79 in attr.
void ttyblankrow(int row, int col, std::uint8_t attr);

// Opens the terminal; false, with nothing changed, when input is not from
// the console: the program then ends with ttynotconsole on standard error.
[[nodiscard]] bool ttyopen();
inline constexpr const char* ttynotconsole = "input not from console\n";
// Closes it: Ctrl-Break checking back on, cursor shown again.
void ttyclose();
// Sends the changed cells to the display and puts the cursor at the output
// position (direct video, or the video BIOS when BIOS was set at open).
void ttyflush();
// Every row wholly dirty, DisplayCopy zeroed: the next flush sends every
// non-zero cell.
void ttyinvalidate();
void ttyredraw();
// Clears the physical screen through the BIOS (all R rows, attribute 7).
void ttycls();

// Empty buffers, as before ttyopen (tests).
void ttyscreenreset();

namespace term::detail {

// Writable views for the flush and the rectangle operations.
ShadowScreen& shadow();
DisplayCopy& display();
DirtyRange& dirty(int row);

}  // namespace term::detail
