// I/O ports and the speaker.
#include "pc/bda.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/video.h"

namespace pc {
namespace {

struct Ports {
  bool retrace = false;  // the status port alternates so that retrace waits end
  bool speaking = false;
};

Ports ports;

}  // namespace

void detail::portsreset() { ports = Ports{}; }

void outpw(std::uint16_t port, std::uint16_t value) {
  detail::poweron();
  if (port != detail::rdw(detail::bda_crtcport)) return;
  detail::crtcwrite(static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8));
}

std::uint8_t inp(std::uint16_t port) {
  detail::poweron();
  if (port != 0x3DA && port != 0x3BA) return 0xFF;
  ports.retrace = !ports.retrace;
  return ports.retrace ? 0x09 : 0x00;
}

// A tone burst lasts from the first sound() to nosound(); the terminal
// rings its bell once for it.
void sound(unsigned hz) {
  detail::poweron();
  if (hz == 0 || ports.speaking) return;
  ports.speaking = true;
  detail::host().bell();
}

void nosound() {
  detail::poweron();
  ports.speaking = false;
}

}  // namespace pc
