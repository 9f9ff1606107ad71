// The output position and text output into the shadow screen.
//
// Positions are 1-based: rows 1..R, columns 1..80. There is no wrap and no
// scrolling: characters past column 80 overwrite column 80, and a newline on
// row R leaves the position below the screen (row R + 1), where output is
// dropped until ttymove brings it back.
#pragma once

#include <cstdint>

// Ignored unless 1 <= row <= R and 1 <= col <= 80.
void ttymove(int row, int col);
void ttyline(int row);
void ttyhome();
int ttyrow();
int ttycol();

// One character, with LF/CR (newline memory: CR LF and LF CR are one
// newline), tab to the next multiple of 8 and backspace.
void ttyputc(std::uint8_t attr, std::uint8_t ch);
void ttyputcat(int row, int col, std::uint8_t attr, std::uint8_t ch);
void ttyputs(std::uint8_t attr, const char* text);
void ttyputsat(int row, int col, std::uint8_t attr, const char* text);
// printf rules into a 300-byte buffer; longer output is cut at 299 characters.
void ttyprintf(std::uint8_t attr, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
void ttyprintfat(int row, int col, std::uint8_t attr, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
// Blanks to column 80 of the row; the position does not move.
void ttyclreol(std::uint8_t attr);
// count blanks, then the position goes back where it was.
void ttyblank(std::uint8_t attr, int count);

// The whole output state, for code that must leave it as it found it (the
// clock, hot keys, message boxes): the position, also below the screen, and
// the newline memory.
struct TtyPos {
  int row = 0;  // 0-based
  int col = 0;
  std::uint8_t newline = 0;
};
TtyPos ttygetpos();
void ttysetpos(const TtyPos& pos);

// Row 1, column 1, no newline memory (ttyopen, tests).
void ttyoutputreset();
