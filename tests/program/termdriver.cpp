// A small program on the terminal host for the end-to-end test: it draws a
// frame in colours through video memory, shows the key words it reads and
// ends on "q"; "!" makes it crash (SIGSEGV). With --farewell it leaves its
// last line on the screen, as the program does when the contact manager
// started it.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "pc/bios.h"
#include "pc/host.h"
#include "pc/memory.h"

namespace {

void put(int row, int col, std::uint8_t c, std::uint8_t attr) {
  pc::pokew(0xB800, static_cast<std::uint16_t>((row * 80 + col) * 2), static_cast<std::uint16_t>(attr << 8 | c));
}

void text(int row, int col, const std::string& s, std::uint8_t attr) {
  for (char c : s) put(row, col++, static_cast<std::uint8_t>(c), attr);
}

void frame() {
  constexpr std::uint8_t attr = 0x1E;  // yellow on blue
  for (int row = 1; row <= 5; ++row) {
    for (int col = 10; col <= 50; ++col) {
      bool top = row == 1, bottom = row == 5, left = col == 10, right = col == 50;
      std::uint8_t c = ' ';
      if ((top || bottom) && !left && !right) c = 0xCD;
      else if ((left || right) && !top && !bottom) c = 0xBA;
      else if (top) c = left ? 0xC9 : 0xBB;
      else if (bottom) c = left ? 0xC8 : 0xBC;
      put(row, col, c, attr);
    }
  }
  text(3, 20, "DRIVER READY", 0x1F);
  for (int i = 0; i < 16; ++i) put(7, 10 + i, 0xDB, static_cast<std::uint8_t>(i));
}

void clearscreen() {
  pc::Regs r;
  r.ax = 0x0600;
  r.bx = 0x0700;
  r.dx = pc::Regs::word(24, 79);
  pc::int10(r);
}

// The key wait of the program: poll the status until a key waits, then read.
std::uint16_t getkey() {
  for (;;) {
    pc::Regs r;
    r.ax = 0x0100;
    pc::int16(r);
    if (!r.zf) break;
  }
  pc::Regs r;
  r.ax = 0x0000;
  pc::int16(r);
  return r.ax;
}

}  // namespace

int main(int argc, char** argv) {
  bool farewell = false;
  const char* pidfile = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--farewell") == 0) farewell = true;
    if (std::strcmp(argv[i], "--pidfile") == 0 && i + 1 < argc) pidfile = argv[++i];
  }
  if (!pc::hostterminal()) {
    std::fprintf(stderr, "termdriver: no terminal\n");
    return 2;
  }
  if (pidfile != nullptr) {
    if (FILE* f = std::fopen(pidfile, "w")) {
      std::fprintf(f, "%d\n", static_cast<int>(getpid()));
      std::fclose(f);
    }
  }
  std::fprintf(stderr, "termdriver: deferred stderr\n");
  clearscreen();
  frame();
  int count = 0;
  for (;;) {
    std::uint16_t word = getkey();
    if (word == 0x1071) break;
    if (word == 0x0221) std::raise(SIGSEGV);
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(word));
    if (count % 12 == 0) text(10 + count / 12, 0, "KEYS:", 0x07);
    text(10 + count / 12, 6 + (count % 12) * 5, hex, 0x07);
    ++count;
  }
  clearscreen();
  if (farewell) text(0, 0, "Returning back to Quillmate ... standby", 0x07);
  return 0;
}
