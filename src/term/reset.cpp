/*
 * Calls the reset of each terminal module in turn, with no screen output requested here. A null
 * list empties the item table; fieldreset is not among the calls.
 */
#include "term/reset.h"

#include "term/attrs.h"
#include "term/bar.h"
#include "term/clock.h"
#include "term/cursor.h"
#include "term/frames.h"
#include "term/hotkeys.h"
#include "term/items.h"
#include "term/mouse.h"
#include "term/screen.h"
#include "term/screensave.h"
#include "term/settings.h"
#include "term/video.h"

void ttyreset() {
  ttysettingsreset();
  attrselect();
  ttyscreenreset();
  ttyvideoreset();
  ttycursorreset();
  hotkeysreset();
  ttyclockreset();
  mousereset();
  ttybarreset();
  framesreset();
  itemtable(nullptr);
  screensavereset();
}
