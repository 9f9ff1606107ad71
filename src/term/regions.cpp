/*
 * Clears and fills the shared screen regions, counting rows back from ttyrows(). With 25 rows the
 * body ends at 22, the prompt area is 22 and 23, and messages go on 24; the clears here leave row
 * 25 alone.
 */
#include "term/regions.h"

#include "term/attrs.h"
#include "term/bell.h"
#include "term/output.h"
#include "term/screen.h"
#include "term/video.h"

namespace {

// 1-based rows first..last, whole rows.
void blankrows(int first, int last, std::uint8_t attr) {
  for (int r = first; r <= last; ++r) ttyblankrow(r - 1, 0, attr);
}

// Clearing after the text removes what a longer earlier line left, and the position stays behind
// the text, ready for input.
void lineputs(int row, std::uint8_t attr, const char* text) {
  ttyline(row);
  ttyputs(attr, text);
  ttyclreol(attr);
}

}  // namespace

void ttyclear(std::uint8_t attr) { blankrows(1, ttyrows() - 1, attr); }

void ttyclrbody(std::uint8_t attr) {
  ttyhome();
  ttyclreob(attr);
}

void ttyclreob(std::uint8_t attr) {
  ttyclreol(attr);
  blankrows(ttyrow() + 1, ttyrows() - 3, attr);
}

void ttyclrprompt(std::uint8_t attr) { blankrows(ttyrows() - 3, ttyrows() - 2, attr); }

void ttyprompt(std::uint8_t attr, const char* text) { lineputs(ttyrows() - 2, attr, text); }

void ttymessage(std::uint8_t attr, const char* text) { lineputs(ttyrows() - 1, attr, text); }

void errline() {
  ttybeep();
  ttyline(ttyrows() - 1);
  ttyclreol(ttyattr(3));
}
