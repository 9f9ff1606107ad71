// The mouse driver behind int 33h. Its pointer is its own, in pixels (8 per
// text cell); the real pointer only moves it by the distance it moved.
#pragma once

namespace pc::detail {

// The real pointer moved by so many cells (each cell counts 8 mickeys).
void mousemotion(int dcols, int drows);
// A button (0 left, 1 right, 2 middle) went down or up.
void mousebutton(int button, bool down);
// Power-on: driver present or not, pointer centred, counters zero.
void mousereset(bool present);

}  // namespace pc::detail
