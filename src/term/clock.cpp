#include "term/clock.h"

#include "dates/template.h"
#include "dates/timestamp.h"
#include "term/attrs.h"
#include "term/hotkeys.h"
#include "term/output.h"
#include "term/video.h"

namespace {

TimeStamp shown = 0;

void clockidle() { ttyclock(0); }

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
