// An event's content lines with the bytes libical writes for them. A line
// whose value needs none of libical's escaping, quoting or folding is
// written here directly, which is most of a large calendar; any other line
// is serialised by libical itself, so the two never disagree.
#pragma once

#include <libical/ical.h>

#include <ctime>
#include <string>
#include <string_view>

#include "export/ics.h"

namespace exports {

// The property's lines appended to `out`, the property released.
void appendserialised(std::string& out, icalproperty* p);

// A TEXT property ("UID", "SUMMARY"...): `make` builds it when libical has
// to write it.
using TextProperty = icalproperty* (*)(const char* value);
void appendtext(std::string& out, std::string_view name, const std::string& value, TextProperty make);

// The last local time turned into a moment. The C library reads the zone's
// rules on each call, and a calendar's events come in time order: one cache
// for the events of one calendar.
struct LocalMoment {
  std::tm asked{};
  std::time_t answer = -1;
};

// The event's start: a date, a local time in the zone `tzid`, or with no
// zone (null) the local time as a moment in UTC.
void appenddtstart(std::string& out, const CalEvent& e, icaltimezone* zone, const std::string& tzid,
                   LocalMoment& last);

}  // namespace exports
