#include "report/destination.h"

#include <cerrno>
#include <cstring>

#include "report/capture.h"
#include "report/channel.h"
#include "report/device.h"
#include "report/printer.h"
#include "report/printjob.h"
#include "report/settings.h"
#include "report/tallscreen.h"
#include "term/attrs.h"
#include "term/output.h"
#include "term/regions.h"
#include "term/screen.h"
#include "term/video.h"
#include "ui/fieldedit.h"
#include "ui/picklist.h"
#include "ui/prompts.h"

DestType rptdest = -1;

namespace {

constexpr const char* destitems[] = {"Screen", "Printer", "Capturefile", nullptr};
constexpr DestType desttypes[] = {dest_screen, dest_printer, dest_capture};

void clearrow(int row, std::uint8_t attr) { ttyblankrow(row - 1, 0, attr); }

void clearasking() {
  clearrow(ttyrows() - 1, ttyattr(10));
  clearrow(ttyrows() - 2, ttyattr(10));
}

// The destination picked from the list: its type, -1 ESC, -2 none taken.
DestType pickdest() {
  const int row = ttyrows() - 2;
  clearrow(row, ttyattr(3));
  ttyputsat(row, 1, ttyattr(10), "output destination :");
  const std::int16_t picked = picklist(destitems, 18, 25, 1, "emit_where", nullptr);
  if (escapeflag != 0) return -1;
  if (picked < 1 || picked > 3) return -2;
  return desttypes[picked - 1];
}

// Asks for the capture file name until one opens: true, or false when
// nothing was entered (back to the list).
bool capturedest(std::uint8_t attr) {
  for (;;) {
    clearasking();
    ttyputsat(ttyrows() - 2, 1, ttyattr(10), "Capture file name:  ");
    if (fieldhere("", 41, nullptr, "", "capname") == 0) return false;
    std::strncpy(capname, fieldbuf, sizeof capname - 1);
    capname[sizeof capname - 1] = '\0';
    if (rptopen(attr, dest_capture) != 0) return true;
  }
}

bool otherdest(std::uint8_t attr, DestType type) {
  if (type == dest_printer) {
    ttymessage(attr, "redirecting print output - ");
    ttyflush();
  }
  if (rptopen(attr, type) == 0) return false;
  if (type == dest_screen) rpttallon();
  return true;
}

// The list is drawn again at once: the message waits for a key, so that it
// can be read.
void refuse(const char* text) {
  errline();
  ttyputs(ttyattr(11), text);
  waitkey("");
}

// Waits for the printer and sends its set-up string: 1 ready.
std::int16_t openprinter() {
  if (!prnportvalid()) {
    refuse("the printer port must be 1, 2 or 3");
    return 0;
  }
  if (prnwaitready() == 0) return 0;
  prnjobbegin();
  if (prnsetup[0] != '\0' && prncontrol(prnsetup) == 0) return 0;
  return 1;
}

}  // namespace

std::int16_t outdest(std::uint8_t attr) {
  rptnonstop = 0;
  for (;;) {
    const DestType type = pickdest();
    if (type == -1) return -1;
    if (type < 0) continue;
    clearasking();
    const bool open = type == dest_capture ? capturedest(attr) : otherdest(attr, type);
    if (!open) continue;
    ttymessage(attr, "");
    return 0;
  }
}

namespace {

void prepare(std::uint8_t attr, DestType type) {
  rptclose();
  rptattr = attr;
  rptenabled = 0;
  rptdest = type;
  rptscreen = type == dest_screen ? 1 : 0;
}

std::int16_t ready() {
  errno = 0;
  rptenabled = 1;
  return 1;
}

}  // namespace

std::int16_t rptopen(std::uint8_t attr, DestType type) {
  prepare(attr, type);
  switch (type) {
    case dest_screen: break;
    case dest_capture:
      if (capopen() == 0) return 0;
      break;
    case dest_printer:
      if (openprinter() == 0) return 0;
      break;
    case dest_spooled:
      refuse("spooled output not supported");
      return 0;
    default:
      return 0;
  }
  return ready();
}

std::int16_t rptopenfile(std::uint8_t attr, int fd) {
  prepare(attr, dest_capture);
  rptfd = fd;
  return ready();
}

void rptclose() {
  rptpage();
  report::detail::destend();
  rptenabled = 0;
}

namespace report::detail {

void destend() {
  // After a stop at a printer fault the printer is not asked again.
  if (rptdest == dest_printer && prnresetstr[0] != '\0' && rptenabled != 0)
    prncontrol(prnresetstr);
  rptpageno = 0;
  devflush();
  capclose();
  prnjobend();
}

}  // namespace report::detail
