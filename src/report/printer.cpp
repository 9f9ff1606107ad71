#include "report/printer.h"

#include <cerrno>
#include <cstdio>

#include "pc/bios.h"
#include "report/channel.h"
#include "report/device.h"
#include "report/printjob.h"
#include "report/settings.h"
#include "term/attrs.h"
#include "term/bell.h"
#include "term/inputstate.h"
#include "term/msgbox.h"
#include "term/output.h"
#include "term/screen.h"

namespace {

constexpr const char* faultbox =
    "A printer '%s' error occurred.  It may be due\n"
    "to one of several reasons.  The printer may be:\n\n"
    "    1) Out of paper\n"
    "    2) Jammed\n"
    "    3) Off-line or unplugged.\n\n"
    "Press 'ESC' to stop the report, 'ENTER' to retry.";

// One call of the BIOS printer service; its status byte.
std::uint8_t bios(std::uint8_t service, std::uint8_t ch = 0) {
  pc::Regs r;
  r.ax = pc::Regs::word(service, ch);
  r.dx = prnportno;
  pc::int17(r);
  return r.ah();
}

// While printing only the time-out bit counts: a busy printer that runs out
// of paper keeps its other bits set for the whole job.
const char* faultname(std::uint8_t status, int checkall) {
  if (checkall != 0 && (status & prnst_ioerror) != 0) return "I/O error";
  if (checkall != 0 && (status & prnst_paperout) != 0) return "out of paper";
  if ((status & prnst_timeout) != 0) return "timeout";
  return nullptr;
}

}  // namespace

bool prnportvalid() { return prnportno <= 2; }

std::int16_t prnsend(const char* text) {
  // A port the BIOS does not have would only ever time out.
  if (!prnportvalid()) {
    rptenabled = 0;
    return 0;
  }
  if (prnjobtake()) return 1;
  for (; *text != '\0'; ++text) {
    while (prnfault(bios(0x00, static_cast<std::uint8_t>(*text)), 0) != 0) {
    }
    if (escapeflag != 0) return 0;
  }
  return 1;
}

std::int16_t prnfault(std::uint8_t status, int checkall) {
  const char* name = faultname(status, checkall);
  if (name == nullptr || prnjobrefused()) return 0;
  const TtyPos where = ttygetpos();
  bios(0x01);
  char text[400];
  std::snprintf(text, sizeof text, faultbox, name);
  ttybeep();
  msgbox(ttyattr(4), 0, 0, 0, text);
  ttyflush();
  ttysetpos(where);
  if (escapeflag == 0) return 1;
  errno = -1;
  rptenabled = 0;
  std::snprintf(text, sizeof text, "A printer '%s' error occurred", name);
  report::detail::devfault(text);
  return 0;
}

std::int16_t prnwaitready() {
  for (;;) {
    const std::uint8_t status = bios(0x02);
    if (faultname(status, 1) == nullptr) return 1;
    if (prnfault(status, 1) == 0) return 0;
  }
}

std::int16_t prncontrol(const char* text) {
  // A control string cut short would leave the printer halfway through an
  // escape sequence, so an earlier ESC does not stop it; only a stop at a
  // printer fault does.
  const std::uint8_t stopped = escapeflag;
  escapeflag = 0;
  const std::int16_t sent = prnsend(text);
  escapeflag = static_cast<std::uint8_t>(escapeflag | stopped);
  return sent;
}
