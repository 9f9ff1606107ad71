#include "pc/mouse.h"

#include <algorithm>
#include <array>

#include "pc/bios.h"
#include "pc/machine.h"
#include "pc/video.h"

namespace pc {
namespace {

struct Counter {
  std::uint16_t count = 0;
  std::uint16_t x = 0, y = 0;  // where the last one happened
};

struct Axis {
  int pixel = 0;
  int ratio = 8;      // mickeys per 8 pixels
  long mickeys = 0;   // motion not yet worth a whole pixel, x 8
};

struct MouseState {
  bool present = false;
  Axis x, y;
  std::uint16_t buttons = 0;  // bit n: button n is down
  std::array<Counter, 3> presses{}, releases{};
};

MouseState mouse;

int width() { return 640; }
int height() { return detail::videorows() * 8; }

void centre() {
  mouse.x.pixel = width() / 2;
  mouse.y.pixel = height() / 2;
}

// Real motion counts 8 mickeys a cell; the ratio turns mickeys into pixels
// (8 mickeys per 8 pixels: one cell per cell). Remainders carry over, so
// slow motion is not lost.
void move(Axis& axis, int cells, int limit) {
  axis.mickeys += static_cast<long>(cells) * 8 * 8;
  long ratio = std::max(axis.ratio, 1);
  long pixels = axis.mickeys / ratio;
  axis.mickeys -= pixels * ratio;
  axis.pixel = static_cast<int>(std::clamp<long>(axis.pixel + pixels, 0, limit - 1));
}

std::uint16_t u16(int v) { return static_cast<std::uint16_t>(v); }

void reset(Regs& r) {
  bool present = mouse.present;
  mouse = MouseState{};
  mouse.present = present;
  centre();
  r.ax = present ? 0xFFFF : 0;
  r.bx = present ? 2 : 0;
}

void position(Regs& r) {
  r.bx = mouse.buttons;
  r.cx = u16(mouse.x.pixel);
  r.dx = u16(mouse.y.pixel);
}

void setposition(const Regs& r) {
  detail::host().poll(host::Wait::pointer);
  mouse.x.pixel = std::clamp<int>(r.cx, 0, width() - 1);
  mouse.y.pixel = std::clamp<int>(r.dx, 0, height() - 1);
}

// AX=05h/06h: the count since the last call, then zero.
void counter(Regs& r, std::array<Counter, 3>& counters) {
  r.ax = mouse.buttons;
  if (r.bx >= counters.size()) {
    r.bx = 0;
    return;
  }
  Counter& c = counters[r.bx];
  r.bx = c.count;
  r.cx = c.x;
  r.dx = c.y;
  c.count = 0;
}

}  // namespace

namespace detail {

void mousemotion(int dcols, int drows) {
  move(mouse.x, dcols, width());
  move(mouse.y, drows, height());
}

void mousebutton(int button, bool down) {
  if (button < 0 || button > 2) return;
  auto bit = static_cast<std::uint16_t>(1 << button);
  if (((mouse.buttons & bit) != 0) == down) return;
  mouse.buttons = static_cast<std::uint16_t>(down ? mouse.buttons | bit : mouse.buttons & ~bit);
  Counter& c = (down ? mouse.presses : mouse.releases)[static_cast<std::size_t>(button)];
  ++c.count;
  c.x = u16(mouse.x.pixel);
  c.y = u16(mouse.y.pixel);
}

void mousereset(bool present) {
  mouse = MouseState{};
  mouse.present = present;
  centre();
}

}  // namespace detail

void int33(Regs& r) {
  detail::poweron();
  if (!mouse.present) {
    if (r.ax == 0) r.bx = 0;
    return;
  }
  switch (r.ax) {
    case 0x00: reset(r); break;
    case 0x03: position(r); break;
    case 0x04: setposition(r); break;
    case 0x05: counter(r, mouse.presses); break;
    case 0x06: counter(r, mouse.releases); break;
    case 0x0F:
      mouse.x.ratio = r.cx;
      mouse.y.ratio = r.dx;
      break;
    default: break;
  }
}

}  // namespace pc
