#include "term/keys.h"

#include <cstdlib>

#include "pc/bios.h"
#include "pc/memory.h"
#include "term/inputstate.h"
#include "term/mouse.h"
#include "term/output.h"
#include "term/screen.h"

namespace {

// Keyboard BIOS status: true when a key is waiting, its word in *word.
bool keystatus(std::uint16_t* word = nullptr) {
  pc::Regs r;
  r.ax = 0x0100;
  pc::int16(r);
  if (word != nullptr) *word = r.ax;
  return !r.zf;
}

KeyCode readkey() {
  pc::Regs r;
  r.ax = 0x0000;
  pc::int16(r);
  return r.al() != 0 ? static_cast<KeyCode>(r.al()) : static_cast<KeyCode>(-r.ah());
}

// Without a mouse (or with a key already there): poll, running the idle
// callbacks, unless NOPOLL asks to block in the BIOS after one pass.
KeyCode keyboardwait() {
  if (std::getenv("NOPOLL") == nullptr) {
    AltState alt;
    while (!keystatus()) {
      altcheck(alt);
      idlerun();
    }
  }
  idlerun();
  return readkey();
}

// With a mouse: a key, a button release, or the pointer two rows or four
// columns from the centre, tested in that order.
KeyCode mousewait() {
  AltState alt;
  for (;;) {
    if (keystatus()) return readkey();
    if (mousereleases(0) != 0) return key_enter;
    if (mousereleases(1) != 0) return key_esc;
    MouseCell at = mouseposition();
    if (at.row <= 10) return key_up;
    if (at.row >= 14) return key_down;
    if (at.col <= 36) return key_left;
    if (at.col >= 44) return key_right;
    altcheck(alt);
    idlerun();
  }
}

constexpr std::uint16_t ringstart = 0x1E, ringend = 0x3E;

}  // namespace

KeyCode getkey() {
  bool mouse = mousepresent();
  if (mouse && !keystatus()) mousecentre();
  KeyCode code = mouse && !keystatus() ? mousewait() : keyboardwait();
  return code == 13 ? KeyCode{10} : code;
}

KeyCode ttygetkey() {
  for (;;) {
    KeyCode code = getkey();
    HotKeyHandler handler = keyhandler(code);
    if (handler == nullptr) return code;
    TtyPos pos = ttygetpos();
    handler();
    fieldreset();
    ttysetpos(pos);
    ttyflush();
  }
}

std::int16_t inputready() {
  if (mousepresent()) {
    if (mousereleases(0) != 0) return 32;
    if (mousereleases(1) != 0) return 27;
  }
  std::uint16_t word = 0;
  if (!keystatus(&word)) return 0;
  return word == 0 ? std::int16_t{-1} : static_cast<std::int16_t>(word);
}

std::int16_t keywaiting() { return inputready(); }

void kbdstuff(std::uint16_t word) {
  std::uint16_t head = pc::peekw(0x0040, 0x001A);
  std::uint16_t tail = pc::peekw(0x0040, 0x001C);
  // A tail outside the ring would store the word over the data area.
  if (tail < ringstart || tail >= ringend || (tail & 1) != 0) return;
  if (tail + 2 == head || (tail == ringend - 2 && head == ringstart)) return;
  pc::pokew(0x0040, tail, word);
  tail = static_cast<std::uint16_t>(tail + 2);
  if (tail == ringend) tail = ringstart;
  pc::pokew(0x0040, 0x001C, tail);
}
