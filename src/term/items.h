// The item position table: where the entries of the list on the screen
// stand, so that the cursor keys can move between entries laid out in
// columns (the database selection).
#pragma once

#include <cstdint>

inline constexpr int ItemMax = 219;

struct ItemPos {
  int row = -1;     // screen row of the entry
  int endcol = -1;  // the column just after its text
};

// Fills the table from entry texts "RRCCtext" (two digits of row, two of
// column, the visible text), ended by a null entry; at most 219 items. A
// pair that is not two digits counts as -1.
void itemtable(const char* const* list);
// Item i (1-based) as the table holds it; {-1, -1} outside the table.
ItemPos itempos(int item);
// The item to go to from cur (1..last) after the last field or list was
// left with the exit letter in fieldexit; wraps around. 0 for ESC.
int itemmove(int cur, int last);
