// The key wait: the keyboard BIOS and the mouse turned into one stream of
// key codes (character codes, or minus the BIOS scan code).
#pragma once

#include <cstdint>

#include "term/hotkeys.h"
#include "term/keycodes.h"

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
