// The PC's power and the host it runs on (host/hostif.h), for the services
// inside pc/.
#pragma once

#include <memory>

#include "host/hostif.h"

namespace pc::detail {

// Switches the PC on (memory, BIOS state, a mouse driver loaded) unless it
// is on already; every service entry calls it before it does anything.
void poweron();
// The host in use; a scripted host with nothing queued until one is set.
host::Host& host();
void sethost(std::unique_ptr<host::Host> next);
// The PC's side of the host interface: the keyboard ring, the mouse
// driver and the display, as every host is given them.
host::Machine& machine();

// The display as video memory and the video BIOS state describe it now.
host::Screen currentscreen();

// Video memory and BIOS state back to power-on, with the adapter that a
// terminal of this many rows stands for.
void machinereset(int terminalrows);

}  // namespace pc::detail
