// The PC's clock. A test may fix it; otherwise it follows the system's local
// time, as the DOS clock follows the CMOS clock.
#include "pc/clock.h"

#include <ctime>
#include <optional>

namespace pc {
namespace {

std::optional<LocalTime> fixedtime;

LocalTime fromtm(const std::tm& t) {
  return LocalTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min,
                   t.tm_sec > 59 ? 59 : t.tm_sec};  // a leap second reads as :59
}

}  // namespace

LocalTime clocknow() {
  if (fixedtime) return *fixedtime;
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  return fromtm(parts);
}

void clockset(const LocalTime* fixed) {
  if (fixed)
    fixedtime = *fixed;
  else
    fixedtime.reset();
}

}  // namespace pc
