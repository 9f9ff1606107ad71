// BIOS key words (scan code x 256 + character) of a US keyboard.
#pragma once

#include <cstdint>

namespace host {

// The word a character byte gives when typed: ASCII with its US scan code
// (Enter 1C0D, Ctrl-J 240A, Backspace 0E08 for both 08h and 7Fh, Ctrl-A
// 1E01 ...); characters above 127 carry no scan code.
std::uint16_t asciiword(std::uint8_t c);
// Alt with a letter or digit: the scan code alone; 0 for other characters.
std::uint16_t altword(std::uint8_t c);

// Keys without a character, and their words with Shift, Ctrl and Alt.
enum class Special {
  up, down, left, right, home, end, pgup, pgdn, ins, del,
  f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
  tab, enter, backspace, escape,
};
enum Modifier : unsigned { shift = 1, alt = 2, ctrl = 4 };
std::uint16_t specialword(Special key, unsigned modifiers);

}  // namespace host
