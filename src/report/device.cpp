/*
 * Sends report text to the open capture file or, when rptfd is negative, to the printer, and
 * passes lines to a page sink if one is set. Writes are gated by rptenabled, which a short write
 * clears, so the output after it is dropped. The first fault text stays until devfaultclear.
 */
#include "report/device.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "report/capture.h"
#include "report/channel.h"
#include "report/printer.h"
#include "report/settings.h"
#include "term/attrs.h"
#include "term/output.h"
#include "term/regions.h"
#include "ui/errtext.h"

namespace {

char fault[120] = "";
exports::PageSink* pagesink = nullptr;

// The rest of the report is not written; the message is kept for the
// report's last line, since the next entry's progress line covers it.
void shortwrite() {
  // A write can fall short with errno still 0, which would read as no error.
  if (errno == 0) errno = -1;
  char text[sizeof fault];
  std::snprintf(text, sizeof text, "printer error - %s", errtext());
  errline();
  ttyputs(ttyattr(11), text);
  report::detail::devfault(text);
  rptenabled = 0;
}

}  // namespace

void rptdevwrite(const char* text) {
  if (rptenabled == 0 || *text == '\0') return;
  if (rptfd < 0) {
    prnsend(text);
  } else if (!capput(text, std::strlen(text))) {
    shortwrite();
  }
}

void rptpagesink(exports::PageSink* sink) { pagesink = sink; }

const char* rptfaulttext() { return fault; }

namespace report::detail {

void devline(const char* text, bool terminate) {
  // No margin wider than a device line.
  static const std::string blanks(256, ' ');
  const std::size_t margin = rptmargin > 0 ? std::min<std::size_t>(static_cast<std::size_t>(rptmargin), 256) : 0;
  // Comes before the writes below: a fault there clears rptenabled, and the sink would miss this
  // line.
  if (pagesink != nullptr && rptenabled != 0) {
    pagesink->piece(static_cast<int>(margin), text);
    if (terminate) pagesink->lineend();
  }
  // Points into the tail of the blanks: margin 8 starts at offset 248, leaving 8.
  if (margin > 0) rptdevwrite(blanks.c_str() + blanks.size() - margin);
  rptdevwrite(text);
  if (terminate) rptdevwrite(rptlineend);
}

void devformfeed() { rptdevwrite("\f"); }

void devpageend() {
  if (pagesink != nullptr) pagesink->pageend();
}

void devflush() {
  // After a short write rptenabled is 0, so a later flush does not report it again.
  if (rptfd >= 0 && rptenabled != 0 && !capflush()) shortwrite();
}

void devfault(const char* text) {
  if (fault[0] == '\0') std::snprintf(fault, sizeof fault, "%s", text);
}

void devfaultclear() { fault[0] = '\0'; }

}  // namespace report::detail
