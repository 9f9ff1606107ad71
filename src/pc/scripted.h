// The scripted host for tests: keys, mouse, clock, terminal size and printer
// behaviour come from the test; the display can be read back. Running out of
// queued keys while the program waits for one ends the test with a clear
// failure message, never a hang.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pc::script {

// Puts the scripted host in place and resets the whole PC (memory, BIOS
// state, keyboard ring, mouse, clock, printers) to power-on state with an
// 80 x 25 terminal (a colour adapter that cannot change rows).
void install();

// The terminal size decides the adapter found: >= 50 rows VGA, >= 43 EGA.
// The video BIOS starts afresh (mode 3, 25 rows, blank screen): set the
// size before the terminal opens.
void setsize(int rows, int cols);

// Keys: queued behind whatever is queued, delivered in order. A key at the
// front of the queue reaches the keyboard buffer at the next keyboard status
// call or key read that finds the buffer empty.
void key(std::uint16_t biosword);
void keys(std::string_view text);  // ASCII characters with US scan codes
// Keys not yet read: those queued and those in the keyboard buffer.
std::size_t pendingkeys();

// Mouse: present or not, relative motion in cells, button press/release
// (0 left, 1 right), applied in order with the keys queued around them.
// Mouse events at the front of the queue wait until the program places
// the pointer (int 33h AX=04h), as the key wait does when it begins before
// it forgets earlier clicks; they all happen at the keyboard status call
// that follows. A key read takes every event up to the next key.
// The ratio after a reset is 8 mickeys per 8 pixels on both axes: a move of
// one cell moves the driver's pointer one cell.
void mousepresent(bool present);
void mousemove(int dcols, int drows);
void mousebutton(int button, bool down);
// Applies the mouse events at the front of the queue now, as if they had
// happened while the program was busy.
void settle();

// Alt held down or not (keyboard flags bit 3).
void altdown(bool down);

// The timer: ticks move when the test moves them, and creep on by one for
// every 100 keyboard polls that find nothing queued and every 1000 reads
// of the tick count in a row, so that the program's waits end. A program
// that polls 100000 times in a row with nothing queued, or reads a key with
// nothing queued, ends the test with a message on standard error.
void advanceticks(std::uint32_t ticks);
std::uint32_t ticks();

// Printer ports 1..3: ready, or reporting a fault; what was printed. The
// status byte of int 17h: ready 90h; offline 08h (I/O error), printing 09h;
// out of paper 30h, printing 31h; absent 09h. Only a ready port prints.
// With `afterbytes` the port takes that many more bytes as it is and only
// then turns to `state` (a fault in the middle of a string).
enum class Printer { ready, offline, paperout, absent };
void setprinter(int port, Printer state, std::size_t afterbytes = 0);
std::string printed(int port);

// The display as the user would see it, read from video memory: row 1..R
// as code page 437 bytes (80 characters, code 0 as a blank), and one
// cell's attribute.
std::string displayrow(int row);
// What the terminal was last sent (at an input wait or a frame), which can
// lag behind video memory: row 1..R as above; empty before anything was.
std::string terminalrow(int row);
std::uint8_t displayattr(int row, int col);
int displayrows();
// Cursor as shown: 1-based position and whether it is visible.
int cursorrow();
int cursorcol();
bool cursorvisible();
// How many bell tone bursts the speaker made.
int beeps();

}  // namespace pc::script
