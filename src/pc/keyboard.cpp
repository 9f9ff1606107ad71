#include "pc/keyboard.h"

#include "pc/bda.h"
#include "pc/bios.h"
#include "pc/faults.h"
#include "pc/machine.h"

namespace pc {
namespace detail {
namespace {

struct KeyboardState {
  // Status calls in a row that found nothing, with nothing else happening
  // in between. Only a long run of them is a program idling at a key wait:
  // a flush on the BIOS path asks once per screen row and must not wait.
  long emptypolls = 0;
  bool activity = false;
  long fileops = 0;  // file reads, writes and seeks seen at the last status call
};

KeyboardState keyboard;

constexpr std::uint32_t ringbase = 0x400;
constexpr long polls_before_waiting = 64;  // more than the 50 rows of a flush

std::uint16_t next(std::uint16_t offset) {
  offset = static_cast<std::uint16_t>(offset + 2);
  return offset >= kbd_end ? kbd_first : offset;
}

std::uint16_t head() { return rdw(bda_kbdhead); }
std::uint16_t tail() { return rdw(bda_kbdtail); }

// Head and tail are the program's to write too (kbdstuff); a value outside
// the ring is taken as its start rather than read out of bounds.
std::uint16_t sane(std::uint16_t offset) {
  return offset < kbd_first || offset >= kbd_end || (offset & 1) != 0 ? kbd_first : offset;
}

std::uint16_t pop() {
  std::uint16_t h = sane(head());
  std::uint16_t word = rdw(ringbase + h);
  wrw(bda_kbdhead, next(h));
  return word;
}

// The display follows video memory whenever the program asks for input.
bool show() { return host().update(currentscreen()); }

}  // namespace

bool kbdpush(std::uint16_t word) {
  std::uint16_t t = sane(tail());
  if (next(t) == sane(head())) return false;
  wrw(ringbase + t, word);
  wrw(bda_kbdtail, next(t));
  return true;
}

bool kbdempty() { return sane(head()) == sane(tail()); }

void kbdreset() {
  keyboard = KeyboardState{};
  wrw(bda_kbdhead, kbd_first);
  wrw(bda_kbdtail, kbd_first);
  wrw(bda_kbdstart, kbd_first);
  wrw(bda_kbdstop, kbd_end);
  wrw(bda_kbdflags, 0);
}

void kbdactivity() { keyboard.activity = true; }

}  // namespace detail

namespace {

using namespace detail;

void readkey(Regs& r) {
  show();
  keyboard.emptypolls = 0;
  while (kbdempty()) host().poll(host::Wait::block);
  r.ax = pop();
}

// File work between two polls (a report to a capture file, an index build)
// means the program is busy, not waiting.
bool filework() {
  long ops = faultcount(FaultOp::read) + faultcount(FaultOp::write) + faultcount(FaultOp::seek);
  bool changed = ops != keyboard.fileops;
  keyboard.fileops = ops;
  return changed;
}

void status(Regs& r) {
  bool sent = show();
  bool files = filework();  // asked every time, so that the next call compares afresh
  bool busy = sent || files || keyboard.activity;
  keyboard.activity = false;
  if (busy) keyboard.emptypolls = 0;
  if (kbdempty()) host().poll(keyboard.emptypolls >= polls_before_waiting ? host::Wait::idle : host::Wait::look);
  r.zf = kbdempty();
  if (r.zf) {
    ++keyboard.emptypolls;
    r.ax = 0;
    return;
  }
  keyboard.emptypolls = 0;
  r.ax = rdw(ringbase + sane(head()));
}

}  // namespace

void int16(Regs& r) {
  poweron();
  switch (r.ah()) {
    case 0x00: case 0x10: readkey(r); break;
    case 0x01: case 0x11: status(r); break;
    case 0x02: case 0x12: r.ax = static_cast<std::uint16_t>((r.ax & 0xFF00) | rdb(bda_kbdflags)); break;
    default: break;
  }
}

}  // namespace pc
