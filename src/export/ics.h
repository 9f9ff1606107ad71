// Reminders as an iCalendar file (RFC 5545), written through libical. The
// events come as a plain list, so that this room knows nothing of where
// they were gathered.
#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace exports {

struct CalEvent {
  std::string uid;  // stable for the same reminder in every export
  std::string summary, description;  // UTF-8
  std::vector<std::string> categories;
  int year = 0, month = 0, day = 0;
  bool timed = false;  // false: an all-day event
  int hour = 0, minute = 0, second = 0;  // local time
};

// The calendar's text: times in the zone `tzid` (an Olson name) with its
// VTIMEZONE; with no known zone, times are written in UTC. `stamp` is the
// moment of the export (DTSTAMP).
std::string icstext(const std::vector<CalEvent>& events, const std::string& tzid, std::time_t stamp);
// The Olson name of the local time zone (TZ, /etc/timezone, /etc/localtime),
// empty when it cannot be told.
std::string localzone();

}  // namespace exports
