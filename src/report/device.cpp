#include "report/device.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "pc/dosfile.h"
#include "report/capture.h"
#include "report/channel.h"
#include "report/printer.h"
#include "report/settings.h"
#include "term/attrs.h"
#include "term/output.h"
#include "term/regions.h"
#include "ui/errtext.h"

namespace {

void capwrite(const char* text, std::size_t count) {
  const long written = pc::doswrite(rptfd, text, count);
  if (written == static_cast<long>(count)) return;
  if (errno == 0) errno = -1;
  errline();
  ttyprintf(ttyattr(11), "printer error - %s", errtext());
  rptenabled = 0;
}

}  // namespace

void rptdevwrite(const char* text) {
  if (rptenabled == 0 || *text == '\0') return;
  if (rptfd >= 0) capwrite(text, std::strlen(text));
  else prnsend(text);
}

namespace report::detail {

void devline(const char* text, bool terminate) {
  if (rptmargin > 0) rptdevwrite(std::string(static_cast<std::size_t>(rptmargin), ' ').c_str());
  rptdevwrite(text);
  if (terminate) rptdevwrite(rptlineend);
}

void devformfeed() { rptdevwrite("\f"); }

}  // namespace report::detail
