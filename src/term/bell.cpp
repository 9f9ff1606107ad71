/*
 * Sounds two tones, timed by a busy wait on the BIOS tick count.
 */
#include "term/bell.h"

#include "pc/memory.h"
#include "term/settings.h"

namespace {

std::uint16_t tickcount() { return pc::peekw(0x0040, 0x006C); }

}  // namespace

void ttywait(std::uint16_t ticks) {
  std::uint16_t start = tickcount();
  // The 16-bit difference survives a wrap: 65535 to 1 counts as 2.
  while (static_cast<std::uint16_t>(tickcount() - start) < ticks) {
  }
}

void ttybeep() {
  if (ttysettings.soundon == 0) return;
  pc::sound(2000);
  ttywait(2);
  pc::sound(2500);
  ttywait(2);
  pc::nosound();
}
