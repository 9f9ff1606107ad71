// The menu driver: items at fixed screen positions, a highlight bar moved
// with the arrows or a hot-key letter, Enter to choose. Only ESC leaves.
#pragma once

#include <cstdint>

// A chosen item's handler gets the item's index (from 0).
using MenuHandler = void (*)(int index);
// Draws the whole screen behind the menu.
using MenuRedraw = void (*)();

// The highlighted item, from 0; reset each time the driver is entered.
extern std::int16_t menucur;

// items: "RRCCKtext" texts (row, column, hot-key letter, shown text) ended
// by a null entry; handlers and helpkeys in the same order (a null help key
// has no topic). Returns on ESC, with the escape flag set.
void menudriver(std::uint8_t attr, MenuRedraw redraw, const char* const* items,
                const MenuHandler* handlers, const char* const* helpkeys);
