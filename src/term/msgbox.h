// Message boxes: a text in a framed, shadowed box over the screen, one key,
// and the screen put back. An apostrophe in the text switches between
// attribute entry 3 and the emphasis entry 13 and is not shown.
#pragma once

#include <cstdint>

struct MsgSize {
  int lines = 1;   // L: 1..10
  int width = 27;  // N: the longest line, 27..70
};

// Shows text (lines separated by line feeds) in colour attr (normally entry
// 4; the box is drawn bright); row and col 0 centre it; flag nonzero adds
// the press-any-key line. The escape flag becomes 1 if the key was ESC,
// else 0. Hot keys do not act here.
void msgbox(std::uint8_t attr, int row, int col, int flag, const char* text);
MsgSize msgmeasure(const char* text);
// Fill, frame, title and, with flag, the divider and the press-any-key line
// of a box H high and W wide.
void msgframe(std::uint8_t attr, int row, int col, int height, int width, int flag);
// The text lines from row + 1 on, at column col + 2.
void msgtext(int row, int col, const char* text);
