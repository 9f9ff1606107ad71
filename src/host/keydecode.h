// The terminal's input bytes as BIOS key words and mouse reports.
//
// A pure function of the bytes: escape sequences (CSI and SS3) are parsed
// generically into parameters, modifier and final byte, so that every
// modifier combination of xterm, VTE, Konsole, kitty, alacritty, rxvt, the
// Linux console and screen/tmux maps without an entry of its own. Where a
// read() ends does not matter: an unfinished sequence is left for the next
// call, or taken as typed once the quiet time has passed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace host {

struct MouseReport {
  int button = -1;      // 0 left, 1 right, 2 middle; -1 none (motion) or any (release)
  bool down = false;    // a press (or a move with the button held)
  bool motion = false;  // the pointer moved, no button changed
  int col = 0, row = 0; // 0-based cell
};

struct Input {
  enum class Kind { key, mouse } kind = Kind::key;
  std::uint16_t word = 0;
  MouseReport mouse{};
};

struct Decoded {
  std::vector<Input> inputs;
  std::size_t used = 0;  // bytes consumed; the rest is an unfinished sequence
};

// `quiet`: no further byte came within the quiet time, so an unfinished
// sequence is what was typed (ESC alone is the ESC key, ESC O is Alt-O).
Decoded keydecode(std::string_view bytes, bool quiet);

// How long to wait for the rest of an unfinished sequence: the ESC delay
// after a lone ESC, longer once a sequence has begun.
int keyquietms(std::string_view pending, int escdelayms);

}  // namespace host
