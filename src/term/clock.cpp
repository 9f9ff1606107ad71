#include "term/clock.h"

#include "dates/template.h"
#include "dates/timestamp.h"
#include "term/attrs.h"
#include "term/hotkeys.h"
#include "term/output.h"
#include "term/screen.h"
#include "term/video.h"

namespace {

TimeStamp shown = 0;

// While a key is awaited nothing else flushes, so a new time would not reach
// the display until the next key: the idle clock sends its own change.
void clockidle() {
  const TimeStamp before = shown;
  ttyclock(0);
  if (shown != before) ttyflush();
}

}  // namespace

void ttyclock(std::int16_t force) {
  TimeStamp now = timnow();
  if (force == 0 && now == shown) return;
  TtyPos pos = ttygetpos();
  shown = now;
  ttyputsat(ttyrows(), 76, ttyattr(3), timfmt("%hh:%MM", now));
  ttysetpos(pos);
}

void ttyclockstart() { idleadd(clockidle); }

void ttyclockreset() { shown = 0; }
