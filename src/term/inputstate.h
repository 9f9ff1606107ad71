// The shared input results: one set for the whole program, overwritten by the
// next field or list. They live below the input layer because the key wait
// resets them after every hot key and message boxes set the escape flag.
#pragma once

#include <cstdint>

extern char fieldbuf[81];         // the text of the last field
extern char fieldexit;            // how the last field or list ended ('e', 's', 't', ... or 0)
extern std::int16_t fieldchoice;  // the option or choice number
extern std::int16_t fieldentered; // nonzero: something was entered
extern std::uint8_t escapeflag;   // 1 when the last prompt, list, box or pause was left with ESC
extern const char* helptopic;     // the help key that F1 shows ("main_1", "which", ...)

// Empties fieldbuf and clears fieldentered, fieldchoice and the escape flag.
void fieldreset();
