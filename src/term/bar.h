// The one highlight bar of menus and lists: a run of cells shown in
// attribute entry 24, the text under it kept.
#pragma once

// Restores the bar shown (to the attribute its first cell had, without
// blink) and shows it at (row, col), width cells (at least 2, cut at
// column 80). A position off the screen leaves the old bar in place.
void ttybar(int row, int col, int width);
// Restores the bar and shows none.
void ttybaroff();

// No bar (tests).
void ttybarreset();
