// Hands the settings of the loaded header to the layers that use them. The
// order matters: the terminal switches must be in place before ttyvideo
// picks the attribute table of the colour scheme.
#include <algorithm>
#include <string_view>

#include "app/header.h"
#include "report/settings.h"
#include "term/mouse.h"
#include "term/settings.h"
#include "term/video.h"

namespace {

void copytext(char* to, std::size_t size, std::string_view text) {
  const std::size_t n = std::min(text.size(), size - 1);
  text.copy(to, n);
  to[n] = '\0';
}

void handswitches() {
  ttysettings.soundon = hdrrec.soundon();
  ttysettings.snowcheck = hdrrec.snowcheck();
  ttysettings.colourscheme = hdrrec.colourscheme();
  ttysettings.graphchars = hdrrec.graphchars();
  tallreports = hdrrec.tallreports();
}

void handmouse() {
  if (!hdrrec.mouseon()) return;
  mouseinit();
  mouseratio(hdrrec.mousehratio(), hdrrec.mousevratio());
}

void handprinter() {
  prnportno = static_cast<std::uint8_t>(hdrrec.prnport() - 1);
  const bool strings = hdrrec.prnstrings() != 0;
  copytext(prnsetup, sizeof prnsetup, strings ? hdrrec.prninit() : std::string_view{});
  copytext(prnresetstr, sizeof prnresetstr, strings ? hdrrec.prnreset() : std::string_view{});
}

}  // namespace

void hdrhandon() {
  handswitches();
  ttyvideo();
  handmouse();
  handprinter();
  // A negative margin would make no sense to the report channel; none is
  // written then.
  rptmargin = std::max<std::int16_t>(0, hdrrec.leftmargin());
  // An empty terminator would run the printed lines together; the
  // built-in one stays then, as it does for one that is too long.
  const std::string_view end = hdrrec.lineend();
  if (!end.empty() && end.size() <= 4) copytext(rptlineend, sizeof rptlineend, end);
}
