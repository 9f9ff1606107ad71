#include "report/pause.h"

#include "pc/dosfile.h"
#include "report/channel.h"
#include "term/attrs.h"
#include "term/inputstate.h"
#include "term/keys.h"
#include "term/regions.h"
#include "term/screen.h"
#include "ui/prompts.h"

namespace {

std::int16_t pause() {
  ttymessage(ttyattr(11), pausetext);
  waitkey("dopause");
  ttymessage(ttyattr(11), "");
  ttyflush();
  rptnonstop = 0;
  return escapeflag;
}

}  // namespace

std::int16_t dopause() {
  // Without a console there is no operator to ask.
  if (!pc::dosisdevice(0)) return 0;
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
