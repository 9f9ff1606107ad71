/*
 * Writes characters into the shadow screen at one shared position, which is 0-based here and
 * 1-based for callers. Text passes through ttyputc, which sorts out newlines, tabs and backspaces
 * and hands the rest to put. Nothing reaches the display until ttyflush. A position on row
 * ttyrows() is below the screen, and stores there are dropped.
 */
#include "term/output.h"

#include <cstdarg>
#include <cstdio>

#include "term/screen.h"
#include "term/video.h"

namespace {

TtyPos pos;

constexpr std::uint8_t lf = 10, cr = 13, tab = 9, backspace = 8;

bool onscreen() { return pos.row < ttyrows(); }

Cell makecell(std::uint8_t attr, std::uint8_t ch) {
  return static_cast<Cell>(attr << 8 | ch);
}

// Stores at the position and moves right, staying on column 80.
void put(std::uint8_t attr, std::uint8_t ch) {
  if (!onscreen()) return;
  ttystore(pos.row, pos.col, makecell(attr, ch));
  if (pos.col < ScreenCols - 1) ++pos.col;
}

// For CR LF CR LF the first CR moves down, its LF is swallowed and clears the memory, and the next
// pair does the same: two newlines. LF LF is also two, since only unlike characters pair up.
void newline(std::uint8_t ch) {
  if ((ch == lf && pos.newline == cr) || (ch == cr && pos.newline == lf)) {
    pos.newline = 0;
    return;
  }
  // Set before the screen test so that pairs are also recognised below the screen.
  pos.newline = ch;
  if (!onscreen()) return;
  ++pos.row;
  pos.col = 0;
}

void tabulate(std::uint8_t attr) {
  int n = 8 - pos.col % 8;
  // From 0-based column 5 a tab writes 3 blanks and stops at 8; from column 72 on it does nothing.
  if (pos.col + n >= ScreenCols) return;
  for (int i = 0; i < n; ++i) put(attr, ' ');
}

void rubout(std::uint8_t attr) {
  if (pos.col == 0) return;
  --pos.col;
  if (onscreen()) ttystore(pos.row, pos.col, makecell(attr, ' '));
}

}  // namespace

void ttymove(int row, int col) {
  // A refused move leaves the old position, and the calls that move and then write put their text
  // there.
  if (row < 1 || row > ttyrows() || col < 1 || col > ScreenCols) return;
  pos.row = row - 1;
  pos.col = col - 1;
}

void ttyline(int row) { ttymove(row, 1); }
void ttyhome() { ttymove(1, 1); }
int ttyrow() { return pos.row + 1; }
int ttycol() { return pos.col + 1; }

void ttyputc(std::uint8_t attr, std::uint8_t ch) {
  if (ch == lf || ch == cr) {
    newline(ch);
    return;
  }
  pos.newline = 0;
  if (ch == tab) tabulate(attr);
  else if (ch == backspace) rubout(attr);
  else put(attr, ch);
}

void ttyputcat(int row, int col, std::uint8_t attr, std::uint8_t ch) {
  ttymove(row, col);
  ttyputc(attr, ch);
}

void ttyputs(std::uint8_t attr, const char* text) {
  for (; *text != '\0'; ++text) ttyputc(attr, static_cast<std::uint8_t>(*text));
}

void ttyputsat(int row, int col, std::uint8_t attr, const char* text) {
  ttymove(row, col);
  ttyputs(attr, text);
}

void ttyprintf(std::uint8_t attr, const char* format, ...) {
  char buffer[300];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  ttyputs(attr, buffer);
}

void ttyprintfat(int row, int col, std::uint8_t attr, const char* format, ...) {
  char buffer[300];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  ttymove(row, col);
  ttyputs(attr, buffer);
}

void ttyclreol(std::uint8_t attr) {
  if (onscreen()) ttyblankrow(pos.row, pos.col, attr);
}

void ttyblank(std::uint8_t attr, int count) {
  TtyPos saved = pos;
  for (int i = 0; i < count; ++i) ttyputc(attr, ' ');
  // Only row and column go back; the newline memory stays cleared by the blanks.
  pos.row = saved.row;
  pos.col = saved.col;
}

TtyPos ttygetpos() { return pos; }
void ttysetpos(const TtyPos& p) { pos = p; }
void ttyoutputreset() { pos = TtyPos{}; }
