// Prompts and questions: the building blocks the screens talk to the user
// with. They report through the shared input results (term/inputstate.h).
#pragma once

#include <cstdint>

#include "term/hotkeys.h"
#include "term/inputstate.h"

// The answer of the last askyesno: 1 yes, 0 no, -1 no answer.
extern std::int16_t yesnoanswer;

// The text and "? " at (row, col) in attr; from column 1 the rest of the
// row is blanked too.
void askprompt(int row, int col, std::uint8_t attr, const char* text);
// A No/Yes list at (row, col) with No (deflt 0) or Yes (1) highlighted:
// 1 yes, 0 no, -1 ESC or left without an answer (Tab, arrows).
std::int16_t askyesno(int row, int col, int deflt, const char* topic);
// One key at the output position, asked again with "x? Enter a,b,c" until
// it is a choice's letter or nothing was entered (ESC, an allowed exit).
// Returns fieldchoice; the key, in lower case, is fieldbuf[0].
std::int16_t askkey(const char* exits, const char* choices, const char* topic);
// The first letters of the words of choices, separated by commas ("a b c"
// gives "a,b,c"); out needs room for twice the length of choices plus one.
void choiceletters(const char* choices, char* out);
// A "." at the output position and one key: the key read, or 1 for ESC
// (which sets the escape flag; any other key clears it).
KeyCode waitkey(const char* topic);
// "yes" for nonzero, "no" for 0.
const char* yesnotext(int flag);

// yesnoanswer back to -1 (tests).
void promptsreset();
