/*
 * Builds the content lines of an event, writing simple ones directly and leaving the rest to
 * libical. appendtext() and appenddtstart() test whether a line can do without escaping, quoting
 * and folding; if so they append it by hand, else they make a property and hand it to
 * appendserialised(), which also frees it. A timed start without a zone goes through
 * localmoment(), which keeps its last answer in the caller's LocalMoment.
 */
#include "export/icslines.h"

#include <cctype>
#include <cstdlib>
#include <ctime>

namespace exports {
namespace {

// libical folds a line, its CR LF counted, of 75 octets or more.
constexpr std::size_t foldat = 75;

// `length` leaves out the CR LF: 72 octets make 74 and pass, 73 make 75 and would be folded.
bool unfolded(std::size_t length) { return length + 2 < foldat; }

// Printable ASCII that TEXT escaping leaves as it is.
bool plainchar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 0x20 && u <= 0x7E && c != '\\' && c != ';' && c != ',' && c != '"';
}

bool plaintext(std::string_view s) {
  for (const char c : s)
    if (!plainchar(c)) return false;
  return true;
}

void digits(std::string& out, int value, int width) {
  char text[12];
  int n = 0;
  // Digits are gathered last first, then written backwards: 7 at width 2 is stored as 7, 0 and
  // comes out as 07. A value longer than `width` is written whole.
  for (auto v = static_cast<unsigned>(value); n < width || v != 0; v /= 10) text[n++] = static_cast<char>('0' + v % 10);
  while (n > 0) out += text[--n];
}

// YYYYMMDD, then THHMMSS when there is a time.
void timetext(std::string& out, const icaltimetype& t) {
  digits(out, t.year, 4);
  digits(out, t.month, 2);
  digits(out, t.day, 2);
  if (t.is_date) return;
  out += 'T';
  digits(out, t.hour, 2);
  digits(out, t.minute, 2);
  digits(out, t.second, 2);
}

std::time_t localmoment(const CalEvent& e, LocalMoment& last) {
  std::tm local{};
  local.tm_year = e.year - 1900;
  local.tm_mon = e.month - 1;
  local.tm_mday = e.day;
  local.tm_hour = e.hour;
  local.tm_min = e.minute;
  local.tm_sec = e.second;
  // Leaves it to mktime() to work out whether daylight saving time applies.
  local.tm_isdst = -1;
  const std::tm& asked = last.asked;
  // An answer of -1 is never reused, so a failed conversion is tried again.
  const bool same = last.answer != -1 && asked.tm_year == local.tm_year && asked.tm_mon == local.tm_mon &&
                    asked.tm_mday == local.tm_mday && asked.tm_hour == local.tm_hour &&
                    asked.tm_min == local.tm_min && asked.tm_sec == local.tm_sec;
  if (same) return last.answer;
  // Stored before the call, because mktime() normalises its argument in place and the comparison
  // needs the values as asked.
  last.asked = local;
  last.answer = std::mktime(&local);
  return last.answer;
}

icaltimetype eventstart(const CalEvent& e, icaltimezone* zone, LocalMoment& last) {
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
  return icaltime_from_timet_with_zone(localmoment(e, last), 0, icaltimezone_get_utc_timezone());
}

// Zone names as the zone database spells them need no quoting.
bool plainzone(std::string_view tzid) {
  for (const char c : tzid)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '_' || c == '-' || c == '+')) return false;
  return !tzid.empty();
}

}  // namespace

void appendserialised(std::string& out, icalproperty* p) {
  char* text = icalproperty_as_ical_string_r(p);
  if (text != nullptr) out += text;
  std::free(text);
  icalproperty_free(p);
}

void appendtext(std::string& out, std::string_view name, const std::string& value, TextProperty make) {
  if (!unfolded(name.size() + 1 + value.size()) || !plaintext(value)) return appendserialised(out, make(value.c_str()));
  out += name;
  out += ':';
  out += value;
  out += "\r\n";
}

void appenddtstart(std::string& out, const CalEvent& e, icaltimezone* zone, const std::string& tzid,
                   LocalMoment& last) {
  const icaltimetype t = eventstart(e, zone, last);
  const bool zoned = e.timed && zone != nullptr;
  // The 29 is "DTSTART;TZID=" (13), the colon (1) and the date and time (15), so a zone name of up
  // to 43 characters fits. Years outside 0 .. 9999 do not fit the four-digit field and go to
  // libical.
  const bool direct = t.year >= 0 && t.year <= 9999 && (!zoned || (plainzone(tzid) && unfolded(tzid.size() + 29)));
  if (!direct) {
    icalproperty* start = icalproperty_new_dtstart(t);
    if (zoned) icalproperty_add_parameter(start, icalparameter_new_tzid(tzid.c_str()));
    return appendserialised(out, start);
  }
  if (!e.timed) out += "DTSTART;VALUE=DATE:";
  else if (zoned) out += "DTSTART;TZID=" + tzid + ':';
  else out += "DTSTART:";
  timetext(out, t);
  // Only a time converted by eventstart() carries the UTC zone; a zoned or all-day start has none
  // set and gets no Z.
  if (icaltime_is_utc(t)) out += 'Z';
  out += "\r\n";
}

}  // namespace exports
