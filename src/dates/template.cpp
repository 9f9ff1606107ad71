#include "dates/template.h"

#include <cstddef>
#include <cstring>

#include "dates/country.h"

namespace {

constexpr std::size_t outmax = 63;
char out[outmax + 1];  // shared by datfmt and timfmt
bool afternoon = false;

// What a template can show: the date's parts and a time of day.
struct Moment {
  int year;  // since 1900
  int month;
  int day;
  int hour;
  int minute;
  int second;
  const char* dayname;
  const char* monthname;
};

// Appends to `out`; characters past the 63rd are dropped without notice.
class Output {
 public:
  void put(char c) {
    if (len_ < outmax) out[len_++] = c;
  }
  const char* finish() {
    out[len_] = '\0';
    return out;
  }

 private:
  std::size_t len_ = 0;
};

// The optional mark after a code letter: a width digit or the letter again.
enum class Form { plain, doubled, width };
struct Mark {
  Form form;
  int width;
};

Mark readmark(const char*& t, char code) {
  if (*t >= '0' && *t <= '9') return {Form::width, *t++ - '0'};
  if (*t == code) {
    ++t;
    return {Form::doubled, 0};
  }
  return {Form::plain, 0};
}

char digit(int v) { return static_cast<char>('0' + v); }

// Every value shown is below 100 (an hour read from a damaged stamp is at
// most 36), so two digits always suffice.
void putnumber(Output& o, int v, Mark m) {
  if (m.form == Form::doubled || (m.form == Form::width && m.width == 0)) {
    o.put(digit(v / 10));
  } else if (m.form == Form::plain || m.width == 1) {
    if (v >= 10) o.put(digit(v / 10));
  } else {
    for (int i = 2; i < m.width; ++i) o.put(' ');
    o.put(v >= 10 ? digit(v / 10) : ' ');
  }
  o.put(digit(v % 10));
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

void putname(Output& o, const char* name, Mark m, bool capitals) {
  const std::size_t len = std::strlen(name);
  std::size_t width = len;
  if (m.form == Form::doubled) width = 9;
  if (m.form == Form::width && m.width > 0) width = static_cast<std::size_t>(m.width);
  for (std::size_t i = 0; i < width; ++i) {
    const char c = i < len ? name[i] : ' ';
    o.put(capitals ? upper(c) : c);
  }
}

int hour12(int hour) { return hour > 12 ? hour - 12 : hour; }

// Expands one code letter (the mark after it is read from `t`); false if the
// letter is no code, in which case nothing after it is consumed.
bool putcode(Output& o, char code, const char*& t, const Moment& at) {
  int value = 0;
  switch (code) {
    case 'm': value = at.month; break;
    case 'd': value = at.day; break;
    case 'y': value = at.year % 100; break;
    case 'c': value = at.year < 100 ? 19 : 20; break;
    case 'H': value = at.hour; break;
    case 'h': value = hour12(at.hour); break;
    case 'M': value = at.minute; break;
    case 'S': value = at.second; break;
    case 'w': putname(o, at.dayname, readmark(t, code), false); return true;
    case 'W': putname(o, at.dayname, readmark(t, code), true); return true;
    case 'n': putname(o, at.monthname, readmark(t, code), false); return true;
    case 'N': putname(o, at.monthname, readmark(t, code), true); return true;
    default: return false;
  }
  const Mark m = readmark(t, code);
  // A plain %c leaves the 1900s bare, so "%c%yy" reads 91 but 2005.
  if (code == 'c' && m.form == Form::plain && at.year < 100) return true;
  putnumber(o, value, m);
  return true;
}

const char* expand(const char* t, const Moment& at) {
  Output o;
  if (t == nullptr) return o.finish();
  while (*t != '\0') {
    const char c = *t++;
    if (c != '%') {
      o.put(c);
    } else if (*t == '\0') {
      break;  // a percent sign at the very end ends the output
    } else {
      const char code = *t++;
      if (!putcode(o, code, t, at)) o.put(code);  // "%%" gives "%"
    }
  }
  return o.finish();
}

Moment momentof(DaySerial serial, std::uint32_t seconds) {
  DateParts p;
  datsplit(serial, p);
  return {p.year,
          p.month,
          p.day,
          static_cast<int>(seconds / 3600),
          static_cast<int>(seconds % 3600 / 60),
          static_cast<int>(seconds % 60),
          p.dayname,
          p.monthname};
}

// A country separator, or `fallback` if the block holds none that shows:
// a NUL there would cut the fixed-width texts short.
char separator(const char (&field)[2], char fallback) {
  const auto c = static_cast<unsigned char>(field[0]);
  return c > ' ' ? field[0] : fallback;
}

}  // namespace

const char* datfmt(const char* tpl, DaySerial serial) {
  if (serial == 0 || serial > datlast) return "NEVER";
  return expand(tpl, momentof(serial, 0));
}

const char* timfmt(const char* tpl, TimeStamp stamp) {
  if (stamp == 0) return "";
  const Moment at = momentof(timday(stamp), timsecs(stamp));
  afternoon = at.hour > 11;
  return expand(tpl, at);
}

const char* datshort(DaySerial serial) {
  static char mask[9];
  if (serial != 0) return datfmt("%dd %n3 %yy", serial);
  const char sep = separator(countryinfo().datesep, '/');
  std::memcpy(mask, "********", sizeof mask);
  mask[2] = mask[5] = sep;
  return mask;
}

const char* timampm(TimeStamp stamp) {
  static char text[7];
  if ((stamp & 0xFFFFu) == 0) return "  -   ";
  std::memcpy(text, timfmt("%hh:%MM", stamp), 5);
  text[2] = separator(countryinfo().timesep, ':');
  text[5] = afternoon ? 'p' : 'a';
  text[6] = '\0';
  return text;
}

void timreset() { afternoon = false; }
