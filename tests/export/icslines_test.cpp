// The event lines written directly are the bytes libical writes for the
// same property: texts that need escaping, quoting or folding and those
// that just miss it, dates, zoned and UTC times.
#include <gtest/gtest.h>
#include <libical/ical.h>
#include <stdlib.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "export/icslines.h"

namespace {

std::string bylibical(icalproperty* p) {
  char* text = icalproperty_as_ical_string_r(p);
  std::string out = text;
  std::free(text);
  icalproperty_free(p);
  return out;
}

std::vector<std::string> texts() {
  std::vector<std::string> all = {"", "Ann Lee", "Acme, Inc.", "a;b", "a:b", "back\\slash", "say \"hi\"",
                                  "two\nlines", "tab\there", "Z\xc3\xbcrich", "\x7f", "~ ok ~"};
  // Around the fold for every name used: the line, its name and colon
  // counted, of 72, 73 and 74 octets and longer.
  for (std::size_t n = 55; n <= 80; ++n) all.push_back(std::string(n, 'x'));
  all.push_back(std::string(70, 'x') + "\xc3\xa9\xc3\xa9");
  return all;
}

TEST(IcsLines, TextPropertiesAsLibicalWritesThem) {
  struct Name {
    const char* name;
    exports::TextProperty make;
  } names[] = {{"UID", icalproperty_new_uid},
               {"SUMMARY", icalproperty_new_summary},
               {"DESCRIPTION", icalproperty_new_description},
               {"CATEGORIES", icalproperty_new_categories}};
  for (const Name& n : names) {
    for (const std::string& value : texts()) {
      SCOPED_TRACE(std::string(n.name) + ":" + value);
      std::string out = "kept";
      exports::appendtext(out, n.name, value, n.make);
      EXPECT_EQ(out, "kept" + bylibical(n.make(value.c_str())));
    }
  }
}

class IcsStart : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    saved_ = tz != nullptr ? tz : "";
    had_ = tz != nullptr;
  }
  void TearDown() override {
    if (had_) setenv("TZ", saved_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  std::string saved_;
  bool had_ = false;
};

exports::CalEvent at(int year, int month, int day, bool timed, int hour, int minute) {
  exports::CalEvent e;
  e.year = year;
  e.month = month;
  e.day = day;
  e.timed = timed;
  e.hour = hour;
  e.minute = minute;
  e.second = timed ? 30 : 0;
  return e;
}

// What libical writes for the start: a date, a local time with its TZID,
// or without a zone the moment in UTC.
std::string startbylibical(const exports::CalEvent& e, icaltimezone* zone, const std::string& tzid) {
  icaltimetype t = icaltime_null_time();
  t.year = e.year;
  t.month = e.month;
  t.day = e.day;
  t.is_date = e.timed ? 0 : 1;
  t.hour = e.hour;
  t.minute = e.minute;
  t.second = e.second;
  if (e.timed && zone == nullptr) {
    std::tm local{};
    local.tm_year = e.year - 1900;
    local.tm_mon = e.month - 1;
    local.tm_mday = e.day;
    local.tm_hour = e.hour;
    local.tm_min = e.minute;
    local.tm_sec = e.second;
    local.tm_isdst = -1;
    t = icaltime_from_timet_with_zone(std::mktime(&local), 0, icaltimezone_get_utc_timezone());
  }
  icalproperty* p = icalproperty_new_dtstart(t);
  if (e.timed && zone != nullptr) icalproperty_add_parameter(p, icalparameter_new_tzid(tzid.c_str()));
  return bylibical(p);
}

TEST_F(IcsStart, StartsAsLibicalWritesThem) {
  // Repeated times too, and the hours around the switch to summer time.
  const std::vector<exports::CalEvent> events = {
      at(2026, 12, 3, false, 0, 0),  at(2026, 12, 3, true, 9, 5),  at(2026, 12, 3, true, 9, 5),
      at(2026, 3, 29, true, 1, 30),  at(2026, 3, 29, true, 2, 30), at(2026, 3, 29, true, 3, 30),
      at(2026, 10, 25, true, 2, 30), at(1, 1, 1, false, 0, 0),     at(2026, 7, 4, true, 23, 59)};
  for (const char* tzid : {"Europe/Paris", "America/New_York", "Etc/UTC"}) {
    setenv("TZ", tzid, 1);
    tzset();
    for (const bool zoned : {true, false}) {
      icaltimezone* zone = zoned ? icaltimezone_get_builtin_timezone(tzid) : nullptr;
      exports::LocalMoment last;  // one calendar's
      for (const exports::CalEvent& e : events) {
        SCOPED_TRACE(std::string(tzid) + (zoned ? " zoned " : " UTC ") + std::to_string(e.month) + "/" +
                     std::to_string(e.day) + " " + std::to_string(e.hour) + ":" + std::to_string(e.minute));
        std::string out;
        exports::appenddtstart(out, e, zone, tzid, last);
        EXPECT_EQ(out, startbylibical(e, zone, tzid));
      }
    }
  }
}

}  // namespace
