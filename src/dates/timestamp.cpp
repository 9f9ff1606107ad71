#include "dates/timestamp.h"

#include "pc/clock.h"

namespace {

bool within(long value, long low, long high) { return value >= low && value <= high; }

DaySerial clockdate(const pc::LocalTime& t) {
  const long year = t.year - 1900L;  // no overflow for any clock value
  // Checked here so that no clock value can wrap in the 16-bit arguments.
  if (!within(year, 0, 178) || !within(t.month, 1, 12) || !within(t.day, 1, 31)) return 0;
  return datmake(static_cast<std::int16_t>(year), static_cast<std::int16_t>(t.month),
                 static_cast<std::int16_t>(t.day));
}

// Seconds since midnight, kept inside one day (a leap second counts as 59).
std::uint32_t clockseconds(const pc::LocalTime& t) {
  const long secs = t.hour * 3600L + t.minute * 60L + t.second;
  if (secs < 0) return 0;
  return static_cast<std::uint32_t>(secs < 86400 ? secs : 86399);
}

}  // namespace

TimeStamp timnow() {
  const pc::LocalTime t = pc::clocknow();
  return static_cast<TimeStamp>(clockdate(t)) << 16 | clockseconds(t) / 2;
}

DaySerial timday(TimeStamp stamp) { return static_cast<DaySerial>(stamp >> 16); }

std::uint32_t timsecs(TimeStamp stamp) { return (stamp & 0xFFFFu) * 2; }
