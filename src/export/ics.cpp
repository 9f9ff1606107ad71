/*
 * Writes a calendar piece by piece to a byte sink, and finds the local zone's name. icswrite()
 * sends the header, the zone's definition if a timed event needs it, then the events, which
 * appendevent() builds in the buffer of `pieces`, and last the closing line. `written` carries a
 * failure forward, so no further event is fetched after it. One LocalMoment passes through all
 * events, so that a repeated local time can reuse its conversion.
 */
#include "export/ics.h"

#include <libical/ical.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "export/icslines.h"

namespace exports {
namespace {

struct ComponentFree { void operator()(icalcomponent* c) const { icalcomponent_free(c); } };

// Null stands for UTC, asked for by name or because libical does not know the zone; times are then
// written in UTC and no VTIMEZONE is sent.
icaltimezone* zonenamed(const std::string& tzid) {
  if (tzid.empty() || tzid == "UTC" || tzid == "Etc/UTC") return nullptr;
  return icaltimezone_get_builtin_timezone(tzid.c_str());
}

// The zone's definition under its own name as TZID, not libical's prefixed
// form, so that every reader matches the times to it.
icalcomponent* vtimezone(icaltimezone* zone, const std::string& tzid) {
  // The built-in component belongs to libical, so the TZID is changed on a clone, which the caller
  // must free.
  icalcomponent* vtz = icalcomponent_new_clone(icaltimezone_get_component(zone));
  icalproperty* id = icalcomponent_get_first_property(vtz, ICAL_TZID_PROPERTY);
  if (id != nullptr) icalproperty_set_tzid(id, tzid.c_str());
  return vtz;
}

// The event's lines, each as libical writes it; `stamp` its DTSTAMP line.
void appendevent(std::string& out, const CalEvent& e, icaltimezone* zone, const std::string& tzid,
                 const std::string& stamp, LocalMoment& last) {
  out += "BEGIN:VEVENT\r\n";
  appendtext(out, "UID", e.uid, icalproperty_new_uid);
  out += stamp;
  appenddtstart(out, e, zone, tzid, last);
  appendtext(out, "SUMMARY", e.summary, icalproperty_new_summary);
  if (!e.description.empty()) appendtext(out, "DESCRIPTION", e.description, icalproperty_new_description);
  // One property per category: a comma in a category stays its own.
  for (const std::string& c : e.categories) appendtext(out, "CATEGORIES", c, icalproperty_new_categories);
  out += "END:VEVENT\r\n";
}

// A property's or a component's lines, the object released.
std::string serialised(icalproperty* p) {
  std::string out;
  appendserialised(out, p);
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
  const std::string stampline =
      serialised(icalproperty_new_dtstamp(icaltime_from_timet_with_zone(stamp, 0, icaltimezone_get_utc_timezone())));
  SinkPieces pieces(out);
  LocalMoment last;
  // A fresh CalEvent each round keeps one event's categories or time out of the next when the
  // source leaves a field unset.
  for (CalEvent e; written && events.next && events.next(e); e = CalEvent{}) {
    appendevent(pieces.text(), e, zone, tzid, stampline, last);
    written = pieces.due();
  }
  written = written && pieces.flush();
  return written && out("END:VCALENDAR\r\n");
}

// The sources are tried in order, each only if those before gave an empty string; a TZ of just a
// colon counts as empty.
std::string localzone() {
  std::string tz = std::getenv("TZ") != nullptr ? std::getenv("TZ") : "";
  if (!tz.empty() && tz[0] == ':') tz.erase(0, 1);
  if (tz.empty()) tz = firstline("/etc/timezone");
  if (tz.empty()) {
    char link[PATH_MAX];
    // readlink() adds no terminating NUL, so the string is built from the returned length.
    const ssize_t n = readlink("/etc/localtime", link, sizeof link - 1);
    if (n > 0) tz.assign(link, static_cast<std::size_t>(n));
  }
  // Cuts a path down to the zone name: in /usr/share/zoneinfo/Europe/Paris the match is at 11, and
  // erasing 20 characters leaves Europe/Paris.
  const auto at = tz.find("zoneinfo/");
  if (at != std::string::npos) tz.erase(0, at + 9);
  return tz;
}

}  // namespace exports
