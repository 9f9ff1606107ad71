// The key wait: the keyboard BIOS and the mouse turned into one stream of
// key codes (character codes, or minus the BIOS scan code).
#pragma once

#include <cstdint>

#include "term/hotkeys.h"

// Key codes the terminal and its callers use.
inline constexpr KeyCode key_enter = 10;
inline constexpr KeyCode key_esc = 27;
inline constexpr KeyCode key_space = 32;
inline constexpr KeyCode key_f1 = -59;
inline constexpr KeyCode key_f2 = -60;
inline constexpr KeyCode key_f10 = -68;
inline constexpr KeyCode key_up = -72;
inline constexpr KeyCode key_down = -80;
inline constexpr KeyCode key_left = -75;
inline constexpr KeyCode key_right = -77;
inline constexpr KeyCode key_altq = -16;
inline constexpr KeyCode key_shifttab = -15;

// The next key; runs the idle callbacks while it waits. With a mouse,
// releasing the left button is Enter, the right button ESC, and moving the
// pointer away from the centre an arrow key. 13 is delivered as 10.
KeyCode getkey();
// The next key that is not a hot key; hot-key handlers run meanwhile.
KeyCode ttygetkey();
// Nonzero when input is pending: 32 a left click, 27 a right click, else
// the keyboard status (0 none, -1 a key whose word is 0, else the word).
// Reading a click consumes it.
std::int16_t inputready();
std::int16_t keywaiting();
// Appends a BIOS key word (scan code x 256 + character) to the BIOS
// keyboard ring; dropped when the ring is full.
void kbdstuff(std::uint16_t word);
