// The scripted host's test side: what the test queues for the program
// (keys, mouse events), the clock it moves, the terminal size it sets, and
// what the terminal was sent. The state outlives the host objects made with
// makescripted() (hostif.h): a test queues keys before the host is in place.
// pc/scripted.h is the whole PC's test side built on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/hostif.h"

namespace host::script {

// Nothing queued, an 80 x 25 terminal, the clock at 0, no bells.
void reset();
void setsize(int rows, int cols);
int rows();

void key(std::uint16_t biosword);
void keys(std::string_view text);  // ASCII characters with US scan codes
// Keys queued and not yet handed to the PC.
std::size_t queuedkeys();
void mousemove(int dcols, int drows);
void mousebutton(int button, bool down);
// Hands the mouse events at the front of the queue to `machine` now.
void settle(Machine& machine);

void advanceticks(std::uint32_t ticks);
std::uint32_t ticks();
int beeps();

// Row 1..rows of a display image as text, code 0 as a blank; empty outside.
std::string rowtext(const std::uint8_t* cells, int rows, int row);
// Row 1..rows of what the terminal was last sent.
std::string terminalrow(int row);

}  // namespace host::script
