// The whole PC's test side: the scripted host's queue, clock and size
// (host/scriptedhost.h), and the PC's own state the test sets or reads back.
#include "pc/scripted.h"

#include "host/scriptedhost.h"
#include "pc/bda.h"
#include "pc/machine.h"
#include "pc/mouse.h"
#include "pc/printer.h"
#include "pc/video.h"

namespace pc::script {
namespace {

host::Screen shown() { return detail::currentscreen(); }

// Row and col count from 1. A position off the display gives 0, so displayattr returns 0 there
// too.
std::uint16_t cell(int row, int col) {
  host::Screen s = shown();
  if (row < 1 || row > s.rows || col < 1 || col > detail::video_cols) return 0;
  // Each cell is two bytes, character then attribute: with 80 columns, row 2, col 3 starts at byte
  // (80 + 2) * 2 = 164.
  std::size_t at = static_cast<std::size_t>(((row - 1) * detail::video_cols + col - 1) * 2);
  return static_cast<std::uint16_t>(s.cells[at] | s.cells[at + 1] << 8);
}

}  // namespace

void install() {
  // The script is reset first because machinereset below takes its row count from it.
  host::script::reset();
  detail::sethost(host::makescripted(detail::machine()));
  detail::machinereset(host::script::rows());
  detail::printerreset(true);
}

void setsize(int rows, int cols) {
  host::script::setsize(rows, cols);
  // This picks the adapter and clears the screen to 25 rows whatever the height; 43 or 50 rows
  // appear only once the program loads a smaller font.
  detail::videoreset(rows);
}

void key(std::uint16_t biosword) { host::script::key(biosword); }
void keys(std::string_view text) { host::script::keys(text); }

std::size_t pendingkeys() {
  std::uint16_t head = detail::rdw(detail::bda_kbdhead), tail = detail::rdw(detail::bda_kbdtail);
  // Head and tail are byte offsets in a 32-byte ring of two-byte words. Adding 32 keeps the
  // difference from going negative once the tail has wrapped: head 60 and tail 32 give 4 bytes, so
  // 2 keys.
  return host::script::queuedkeys() + static_cast<std::size_t>((tail - head + 32) % 32 / 2);
}

void mousepresent(bool present) { detail::mousereset(present); }
void mousemove(int dcols, int drows) { host::script::mousemove(dcols, drows); }
void mousebutton(int button, bool down) { host::script::mousebutton(button, down); }
void settle() { host::script::settle(detail::machine()); }

void altdown(bool down) {
  std::uint8_t flags = detail::rdb(detail::bda_kbdflags);
  // Only bit 3 changes; the other keyboard flags keep their state.
  detail::wrb(detail::bda_kbdflags, static_cast<std::uint8_t>(down ? flags | 0x08 : flags & ~0x08));
}

void advanceticks(std::uint32_t ticks) { host::script::advanceticks(ticks); }
std::uint32_t ticks() { return host::script::ticks(); }

void setprinter(int port, Printer how, std::size_t afterbytes) { detail::printerscript(port, how, afterbytes); }
std::string printed(int port) { return detail::printerscripted(port); }

std::string displayrow(int row) { return host::script::rowtext(shown().cells, shown().rows, row); }
std::string terminalrow(int row) { return host::script::terminalrow(row); }

std::uint8_t displayattr(int row, int col) { return static_cast<std::uint8_t>(cell(row, col) >> 8); }
int displayrows() { return shown().rows; }
int cursorrow() { return shown().cursorrow + 1; }
int cursorcol() { return shown().cursorcol + 1; }
// Also false when the cursor lies outside the rows or columns shown, not just when its shape
// switches it off.
bool cursorvisible() { return shown().cursorvisible; }
int beeps() { return host::script::beeps(); }

}  // namespace pc::script
