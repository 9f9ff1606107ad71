// Selection lists: a framed box of options over the screen, a highlight bar
// moved with the arrows or by an option's key letter, Enter to take it.
// The outcome is reported like a field's (term/inputstate.h): taken
// fieldexit 'e', ESC 's' with the escape flag, Right/Tab 'r', Left/Shift-Tab
// 'l'; fieldchoice and the result the option's number or 0.
#pragma once

#include <cstdint>

#include "term/inputstate.h"

// options: texts ended by a null entry; the first character of each is its
// key letter, and a text that starts with NUL is an empty line the bar
// passes over. When the first two are "No" and "Yes" the digits 0 and 1
// answer too. deflt is the option highlighted first (from 1; 0 means 1);
// title goes into the top frame line when shorter than the longest option.
std::int16_t picklist(const char* const* options, int row, int col, int deflt,
                      const char* topic, const char* title);
