// The field editor: every line the user types goes through fieldedit. It
// reports through the shared input results (term/inputstate.h): fieldbuf
// holds the final text, fieldexit how the field ended ('e' Enter, 's' ESC,
// 't' Tab, 'b' Shift-Tab, 'u' Up, 'd' Down, 'U' PgUp, 'D' PgDn, 'h' Home,
// 'l' Left, 'r' Right, 0 the key of a one-key field), fieldchoice the
// matched choice and the escape flag.
#pragma once

#include <cstdint>

#include "term/inputstate.h"

// Edits a field of `width` cells (the last one the "." end marker when the
// width is 3 or more; width 1 takes a single key as the answer) at row, col.
// `exits` lists the exit codes other than Enter and ESC that may end it
// (none: Enter on the first position asks for input). `choices` holds
// blank-separated words whose first letters are the one-letter answers.
// `topic` is the help topic F1 shows meanwhile. Returns fieldentered.
std::int16_t fieldedit(const char* text, int row, int col, int width, const char* exits,
                       const char* choices, const char* topic);

// fieldedit at the current output position.
std::int16_t fieldhere(const char* text, int width, const char* exits, const char* choices,
                       const char* topic);

// Complains about the text in fieldbuf on the message line: bell, the text
// followed by "?", a blank and the hint in attr.
void badentry(std::uint8_t attr, const char* hint);

// The number (from 1) of the first word of `choices` whose first letter is
// `key` (letters compared without regard to case); 0 when none is.
std::int16_t choicenumber(const char* choices, char key);
