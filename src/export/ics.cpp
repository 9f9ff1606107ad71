#include "export/ics.h"

#include <libical/ical.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <memory>

namespace exports {
namespace {

struct ComponentFree { void operator()(icalcomponent* c) const { icalcomponent_free(c); } };

icaltimezone* zonenamed(const std::string& tzid) {
  if (tzid.empty() || tzid == "UTC" || tzid == "Etc/UTC") return nullptr;
  return icaltimezone_get_builtin_timezone(tzid.c_str());
}

// The zone's definition under its own name as TZID, not libical's prefixed
// form, so that every reader matches the times to it.
icalcomponent* vtimezone(icaltimezone* zone, const std::string& tzid) {
  icalcomponent* vtz = icalcomponent_new_clone(icaltimezone_get_component(zone));
  icalproperty* id = icalcomponent_get_first_property(vtz, ICAL_TZID_PROPERTY);
  if (id != nullptr) icalproperty_set_tzid(id, tzid.c_str());
  return vtz;
}

icaltimetype eventstart(const CalEvent& e, icaltimezone* zone) {
  icaltimetype t = icaltime_null_time();
  t.year = e.year;
  t.month = e.month;
  t.day = e.day;
  if (!e.timed) {
    t.is_date = 1;
    return t;
  }
  t.hour = e.hour;
  t.minute = e.minute;
  t.second = e.second;
  if (zone != nullptr) return t;  // local time, its zone named by TZID
  // No zone known: the local time turned into UTC by the C library.
  std::tm local{};
  local.tm_year = e.year - 1900;
  local.tm_mon = e.month - 1;
  local.tm_mday = e.day;
  local.tm_hour = e.hour;
  local.tm_min = e.minute;
  local.tm_sec = e.second;
  local.tm_isdst = -1;
  return icaltime_from_timet_with_zone(std::mktime(&local), 0, icaltimezone_get_utc_timezone());
}

icalcomponent* vevent(const CalEvent& e, icaltimezone* zone, const std::string& tzid, icaltimetype stamp) {
  icalcomponent* ev = icalcomponent_new(ICAL_VEVENT_COMPONENT);
  icalcomponent_add_property(ev, icalproperty_new_uid(e.uid.c_str()));
  icalcomponent_add_property(ev, icalproperty_new_dtstamp(stamp));
  icalproperty* start = icalproperty_new_dtstart(eventstart(e, zone));
  if (e.timed && zone != nullptr)
    icalproperty_add_parameter(start, icalparameter_new_tzid(tzid.c_str()));
  icalcomponent_add_property(ev, start);
  icalcomponent_add_property(ev, icalproperty_new_summary(e.summary.c_str()));
  if (!e.description.empty()) icalcomponent_add_property(ev, icalproperty_new_description(e.description.c_str()));
  // One property per category: a comma in a category stays its own.
  for (const std::string& c : e.categories) icalcomponent_add_property(ev, icalproperty_new_categories(c.c_str()));
  return ev;
}

// A property's or a component's lines, the object released.
std::string serialised(icalproperty* p) {
  char* text = icalproperty_as_ical_string_r(p);
  std::string out = text != nullptr ? text : "";
  std::free(text);
  icalproperty_free(p);
  return out;
}

std::string serialised(icalcomponent* c) {
  std::unique_ptr<icalcomponent, ComponentFree> owned(c);
  char* text = icalcomponent_as_ical_string_r(c);
  std::string out = text != nullptr ? text : "";
  std::free(text);
  return out;
}

std::string firstline(const char* file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

}  // namespace

bool icswrite(const EventSource& events, const std::string& tzid, std::time_t stamp, const ByteSink& out) {
  icaltimezone* zone = zonenamed(tzid);
  bool written = out("BEGIN:VCALENDAR\r\n") && out(serialised(icalproperty_new_version("2.0"))) &&
                 out(serialised(icalproperty_new_prodid("-//Quillmate//CALENDAR GENERATOR 3.1//EN")));
  if (written && zone != nullptr && events.anytimed) written = out(serialised(vtimezone(zone, tzid)));
  const icaltimetype now = icaltime_from_timet_with_zone(stamp, 0, icaltimezone_get_utc_timezone());
  for (CalEvent e; written && events.next && events.next(e); e = CalEvent{})
    written = out(serialised(vevent(e, zone, tzid, now)));
  return written && out("END:VCALENDAR\r\n");
}

std::string localzone() {
  std::string tz = std::getenv("TZ") != nullptr ? std::getenv("TZ") : "";
  if (!tz.empty() && tz[0] == ':') tz.erase(0, 1);
  if (tz.empty()) tz = firstline("/etc/timezone");
  if (tz.empty()) {
    char link[PATH_MAX];
    const ssize_t n = readlink("/etc/localtime", link, sizeof link - 1);
    if (n > 0) tz.assign(link, static_cast<std::size_t>(n));
  }
  const auto at = tz.find("zoneinfo/");
  if (at != std::string::npos) tz.erase(0, at + 9);
  return tz;
}

}  // namespace exports
