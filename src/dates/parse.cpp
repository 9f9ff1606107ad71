#include "dates/parse.h"

#include <cstddef>
#include <optional>
#include <string_view>

#include "dates/country.h"
#include "dates/today.h"

namespace {

// The significant characters of a typed date: at most 63 of them.
constexpr std::size_t workmax = 63;

struct Ymd {
  int year;  // since 1900
  int month;
  int day;
};

bool isdigit(char c) { return c >= '0' && c <= '9'; }

// Blanks, control characters and bytes above 127 separate nothing.
bool significant(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 33 && u <= 127;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::size_t digitsat(std::string_view s, std::size_t pos) {
  std::size_t n = 0;
  while (pos + n < s.size() && isdigit(s[pos + n])) ++n;
  return n;
}

int number(std::string_view s, std::size_t pos, std::size_t count) {
  int v = 0;
  for (std::size_t i = 0; i < count; ++i) v = v * 10 + (s[pos + i] - '0');
  return v;
}

// The index of the name whose first three letters are those at `pos`
// (without regard to case), or -1.
int abbreviation(std::string_view s, std::size_t pos, int first, int last,
                 const char* (*name)(int)) {
  if (pos + 3 > s.size()) return -1;
  for (int i = first; i <= last; ++i) {
    const char* n = name(i);
    if (lower(s[pos]) == lower(n[0]) && lower(s[pos + 1]) == n[1] && lower(s[pos + 2]) == n[2])
      return i;
  }
  return -1;
}

DaySerial makedate(int year, int month, int day) {
  // Anything that could wrap in 16 bits is no date in 1900 .. 2078 anyway.
  if (year < 0 || year > 178 || month < 0 || month > 99 || day < 0 || day > 99) return 0;
  return datmake(static_cast<std::int16_t>(year), static_cast<std::int16_t>(month),
                 static_cast<std::int16_t>(day));
}

// Year digits: two are years since 1900 ("05" is 1905), four a full year.
std::optional<int> yearof(std::string_view s, std::size_t pos, std::size_t count, int none) {
  if (count == 0) return none;
  if (count == 2) return number(s, pos, 2);
  if (count == 4) return number(s, pos, 4) - 1900;
  return std::nullopt;
}

Ymd todayymd() {
  const DateParts& t = todayparts();
  return {t.year, t.month, t.day};
}

// "1jan", "15Mar91", "1jan1992": one or two digits of day, three letters of
// month, then none, two or four digits of year. Nothing if the text has
// another shape (the digit forms then read it).
std::optional<Ymd> daymonthform(std::string_view s, std::size_t& pos) {
  if (s.empty() || !isdigit(s[0])) return std::nullopt;
  const std::size_t daylen = s.size() >= 2 && isdigit(s[1]) ? 2 : 1;
  const int month = abbreviation(s, daylen, 1, 12, datmonthname);
  if (month < 0) return std::nullopt;
  const std::size_t at = daylen + 3;
  const std::size_t yearlen = digitsat(s, at);
  const std::optional<int> year = yearof(s, at, yearlen, todayymd().year);
  if (!year) return std::nullopt;
  pos = at + yearlen;
  return Ymd{*year, month, number(s, 0, daylen)};
}

// The leading digits: d, dd, mdd, mmdd, mddyy, mmddyy, mddyyyy, mmddyyyy,
// the parts not typed taken from today. Day-month-year countries type ddmm
// and ddmmyy; the odd lengths read the same everywhere.
std::optional<Ymd> digitform(std::string_view s, std::size_t& pos) {
  const std::size_t len = digitsat(s, 0);
  if (len > 8) return std::nullopt;
  Ymd r = todayymd();
  pos = len;
  if (len == 0) {
    if (!s.empty() && s[0] == '.') pos = 1;
  } else if (len <= 2) {
    r.day = number(s, 0, len);
  } else {
    const std::size_t monthlen = len % 2 == 1 ? 1 : 2;
    const bool swap = countryinfo().dateorder == 1 && (len == 4 || len == 6);
    r.month = number(s, swap ? 2 : 0, monthlen);
    r.day = number(s, swap ? 0 : monthlen, 2);
    r.year = yearof(s, monthlen + 2, len - monthlen - 2, r.year).value_or(-1);
  }
  return r;
}

bool inrange(long serial) { return serial >= 1 && serial <= datlast; }

DaySerial movedays(DaySerial serial, long days) {
  const long moved = static_cast<long>(serial) + days;  // never wraps in 16 bits
  return inrange(moved) ? static_cast<DaySerial>(moved) : 0;
}

DaySerial movemonths(DaySerial serial, long months) {
  DateParts p;
  datsplit(serial, p);
  const long total = p.year * 12L + (p.month - 1) + months;
  if (total < 0) return 0;
  const long year = total / 12;
  if (year > 178) return 0;
  int month = static_cast<int>(total % 12 + 1);
  int day = p.day;
  if (month == 2 && day == 29 && datleap(static_cast<std::int16_t>(year)) == 0) {
    month = 3;  // 29 February moved into a common year
    day = 1;
  }
  return makedate(static_cast<int>(year), month, day);
}

// "+fri": the next such weekday after the date (1 .. 7 days on); "-fri" the
// one before. Exactly the sign and three letters are read.
DaySerial moveweekday(DaySerial serial, bool back, std::string_view s, std::size_t& pos) {
  const int target = abbreviation(s, pos, 0, 6, datdayname);
  if (target < 0) return 0;
  pos += 3;
  const int weekday = (serial - 1) % 7;
  int days = ((back ? weekday - target : target - weekday) + 7) % 7;
  if (days == 0) days = 7;
  return movedays(serial, back ? -days : days);
}

// One offset term at `pos`: a sign, then 1 .. 4 digits and an optional unit
// (d days, w weeks, m months, y years), or a weekday abbreviation. 0 if the
// term cannot be read or leaves 1900 .. 2078.
DaySerial datoffset(DaySerial serial, std::string_view s, std::size_t& pos) {
  const char sign = s[pos++];
  if (sign != '+' && sign != '-') return 0;
  const bool back = sign == '-';
  const std::size_t len = digitsat(s, pos);
  if (len == 0) return moveweekday(serial, back, s, pos);
  if (len > 4) return 0;
  long n = number(s, pos, len);
  pos += len;
  if (back) n = -n;
  const char unit = pos < s.size() ? lower(s[pos]) : '\0';
  switch (unit) {
    case 'd': ++pos; return movedays(serial, n);
    case 'w': ++pos; return movedays(serial, 7 * n);
    case 'm': ++pos; return movemonths(serial, n);
    case 'y': ++pos; return movemonths(serial, 12 * n);
    default: return movedays(serial, n);  // no unit: days, and the next term follows
  }
}

// Dashes start offset terms, except in a date typed with dashes: a text
// with exactly two dashes whose significant characters begin with
// digits-dash-digits-dash-digits ("04-01-91", "4-01-1991+3d"). Those two
// dashes separate like slashes and become blanks; the digits then read as
// one run ("040191"). Any other count or place of dashes is left alone.
void blankdatedashes(char* text) {
  std::size_t total = 0;
  for (const char* p = text; *p != '\0'; ++p) total += *p == '-' ? 1 : 0;
  if (total != 2) return;
  char* dashes[2] = {nullptr, nullptr};
  std::size_t found = 0;
  std::size_t digits = 0;  // digits since the last dash
  for (char* p = text; *p != '\0'; ++p) {
    if (!significant(*p)) continue;
    if (isdigit(*p)) {
      ++digits;
      continue;
    }
    if (*p != '-' || digits == 0) break;  // only two dashes: found stays below 2 here
    dashes[found++] = p;
    digits = 0;
  }
  if (found != 2 || digits == 0) return;
  *dashes[0] = ' ';
  *dashes[1] = ' ';
}

}  // namespace

DaySerial datparse(char* text) {
  if (text == nullptr) return 0;
  for (char* p = text; *p != '\0'; ++p)
    if (*p == '/') *p = ' ';
  blankdatedashes(text);
  // Only the significant characters are kept, and never more than fit.
  char work[workmax];
  std::size_t len = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    if (!significant(*p)) continue;
    if (len == workmax) return 0;
    work[len++] = *p;
  }
  const std::string_view s(work, len);
  std::size_t pos = 0;
  std::optional<Ymd> date = daymonthform(s, pos);
  if (!date) date = digitform(s, pos);
  if (!date) return 0;
  DaySerial serial = makedate(date->year, date->month, date->day);
  while (serial != 0 && pos < s.size()) serial = datoffset(serial, s, pos);
  return serial;
}
