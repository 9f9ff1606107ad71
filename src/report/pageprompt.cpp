/*
 * Opens a report page. A screen report first prompts when rptshown is set and nonstop is off, then
 * clears the body and prompt regions; other reports go straight to the header. The header routine
 * runs between saving and restoring the line buffer, with rptinheader set so that a page start
 * from inside it returns at once.
 */
#include "report/pageprompt.h"

#include <cstring>

#include "report/channel.h"
#include "term/attrs.h"
#include "term/inputstate.h"
#include "term/keys.h"
#include "term/output.h"
#include "term/regions.h"
#include "term/screen.h"
#include "term/screensave.h"
#include "term/video.h"

namespace {

// The prompt between screen pages; false when the operator stopped.
bool pageprompt() {
  const int row = ttyrows() - 2;
  ttyputsat(row, 1, ttyattr(10), "Press a key for the next page, ");
  ttyputs(ttyattr(13), "ESC ");
  ttyputs(ttyattr(10), "to stop, ");
  ttyputs(ttyattr(13), "N ");
  ttyputs(ttyattr(10), "for Nonstop: ");
  ttyclreol(ttyattr(10));
  ttyflush();
  const KeyCode key = getkey();
  if (key == key_esc) {
    escapeflag = 1;
    return false;
  }
  if (key == 'N' || key == 'n') rptnonstop = 1;
  // F2 calls screensave and then goes on to the next page without asking again.
  if (key == key_f2) screensave();
  return true;
}

void runheader() {
  char kept[sizeof rptbuf];
  const std::int16_t keptlen = rptlen;
  const std::uint8_t keptnl = rptlastnl;
  std::memcpy(kept, rptbuf, sizeof kept);
  // The header gets an empty buffer; text it leaves unfinished is lost when the kept bytes return.
  rptlen = 0;
  rptinheader = 1;
  rptheader();
  rptinheader = 0;
  std::memcpy(rptbuf, kept, sizeof kept);
  rptlen = keptlen;
  // The header's own line ends must not pair with the report's next one.
  rptlastnl = keptnl;
}

}  // namespace

void rptpagestart() {
  if (rptinheader != 0) return;
  if (rptscreen != 0) {
    if (rptshown != 0 && rptnonstop == 0) {
      if (!pageprompt()) return;
    } else {
      ttyflush();
    }
    ttyclrbody(ttyattr(3));
    ttyclrprompt(ttyattr(3));
  }
  rptpending = 0;
  if (rptheader != nullptr) runheader();
}
