#include "report/pause.h"

#include "pc/dosfile.h"
#include "pc/host.h"
#include "report/channel.h"
#include "report/device.h"
#include "term/attrs.h"
#include "term/inputstate.h"
#include "term/keys.h"
#include "term/regions.h"
#include "term/screen.h"
#include "ui/prompts.h"

namespace {

int console = -1;  // standard input is a console: 1, not: 0, not asked yet: -1

std::int16_t pause() {
  // The operator may leave the program from the wait (Alt-Q): what the
  // capture file holds so far is on disk first.
  report::detail::devflush();
  ttymessage(ttyattr(11), pausetext);
  waitkey("dopause");
  ttymessage(ttyattr(11), "");
  ttyflush();
  rptnonstop = 0;
  return escapeflag;
}

}  // namespace

std::int16_t dopause() {
  // Without a console there is no operator to ask, nor on the headless
  // host, where no key ever comes.
  if (console < 0) console = pc::dosisdevice(0) && !pc::hostisheadless() ? 1 : 0;
  if (console == 0) return 0;
  if (escapeflag != 0) return 1;
  while (inputready() != 0) {
    const KeyCode key = getkey();
    if (key == key_esc) {
      escapeflag = 1;
      return 1;
    }
    if (key == key_space) return pause();
  }
  return 0;
}

namespace report::detail {

void pauserecheck() { console = -1; }

}  // namespace report::detail
