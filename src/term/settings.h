// The header switches the terminal, the screen save and the bell obey. The
// header loader copies them in before it calls ttyvideo; until then the
// defaults below hold (sound on, no snow wait, scheme 2, line drawing
// characters translated in screen.sav).
#pragma once

#include <cstdint>

struct TtySettings {
  std::uint8_t soundon = 1;       // nonzero: ttybeep and errline sound
  std::uint8_t snowcheck = 0;     // nonzero: wait for retrace on a colour adapter
  std::uint8_t colourscheme = 0;  // 1..10 picks an attribute table, anything else scheme 2
  std::uint8_t graphchars = 0;    // nonzero: screen.sav keeps the PC's line characters
};

extern TtySettings ttysettings;

// Back to the defaults (tests).
void ttysettingsreset();
