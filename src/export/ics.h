// Reminders as an iCalendar file (RFC 5545), each line as libical writes
// it, long lines folded as the RFC says. The events come one by one from a
// plain source, so that this room knows nothing of where they were
// gathered.
#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "export/pagesink.h"

namespace exports {

struct CalEvent {
  std::string uid;  // stable for the same reminder in every export
  std::string summary, description;  // UTF-8
  std::vector<std::string> categories;
  int year = 0, month = 0, day = 0;
  bool timed = false;  // false: an all-day event
  int hour = 0, minute = 0, second = 0;  // local time
};

// The events of a calendar, one at a time, so that a calendar of any size
// is written without holding it.
struct EventSource {
  bool anytimed = false;  // some event has a time of day
  // The next event into `e`; false after the last.
  std::function<bool(CalEvent& e)> next;
};

// The calendar written to `out` an event at a time: times in the zone
// `tzid` (an Olson name) with its VTIMEZONE; with no known zone, times are
// written in UTC. `stamp` is the moment of the export (DTSTAMP). False with
// errno set when a write failed.
bool icswrite(const EventSource& events, const std::string& tzid, std::time_t stamp, const ByteSink& out);
// The Olson name of the local time zone (TZ, /etc/timezone, /etc/localtime),
// empty when it cannot be told.
std::string localzone();

}  // namespace exports
