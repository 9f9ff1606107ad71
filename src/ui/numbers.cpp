#include "ui/numbers.h"

#include <cerrno>
#include <cstring>

#include "dates/country.h"
#include "ui/numpicture.h"

namespace {

// The text grows from the right end of the buffer towards its start; the
// last byte stays NUL. put() refuses to run past the start, so a picture
// and value that cannot fit lose their leftmost characters, never memory.
class Backwards {
 public:
  void put(char c) {
    if (start_ > buf_) *--start_ = c;
  }
  // A country field: NUL-terminated unless it fills its bytes.
  template <std::size_t N>
  void put(const char (&field)[N]) {
    for (std::size_t i = strnlen(field, N); i-- > 0;) put(field[i]);
  }
  void padto(int width) {
    while (end_ - start_ < width) put(' ');
  }
  const char* text() const { return start_; }
  void clear() {
    start_ = end_;
    *end_ = '\0';
  }

 private:
  char buf_[32] = {};
  char* const end_ = buf_ + sizeof buf_ - 1;
  char* start_ = end_;
};

Backwards out;

void putdigits(const detail::NumPicture& pic, std::uint32_t v, const CountryInfo& cf) {
  int placed = 0;
  do {
    if (pic.thousands && placed > pic.decimals && (placed - pic.decimals) % 3 == 0)
      out.put(cf.thousands);
    out.put(static_cast<char>('0' + v % 10));
    v /= 10;
    if (++placed == pic.decimals) out.put(cf.decimal);
  } while (v != 0 || placed < pic.decimals);
}

}  // namespace

const char* numfmt(const char* picture, std::int32_t value) {
  const detail::NumPicture pic = detail::numpicture(picture);
  const CountryInfo& cf = countryinfo();
  // Currency format: bit 0 the symbol after the number, bit 1 a blank between.
  const bool symbolafter = cf.currencyformat & 1;
  const bool spaced = cf.currencyformat & 2;
  out.clear();
  if (value == 0 && pic.zero) {
    out.put(pic.zero == 'd' ? '-' : ' ');
    out.padto(pic.width);
    return out.text();
  }
  const bool negative = value < 0;
  // Through 64 bits, so that the most negative value has a magnitude too.
  const auto magnitude = static_cast<std::uint32_t>(negative ? -static_cast<std::int64_t>(value) : value);
  if (pic.percent) out.put('%');
  if (pic.currency && symbolafter) {
    out.put(cf.currency);
    if (spaced) out.put(' ');
  }
  if (pic.trailsign) {
    if (negative) out.put('-');
    else if (pic.trailsign == '+') out.put('+');
    else if (pic.width) out.put(' ');
  }
  putdigits(pic, magnitude, cf);
  if (pic.currency && !symbolafter) {
    if (spaced) out.put(' ');
    out.put(cf.currency);
  }
  if (pic.leadsign) {
    if (negative) out.put('-');
    else if (pic.leadsign == '+') out.put('+');
  }
  out.padto(pic.width);
  return out.text();
}

namespace {

bool isdigitchar(char c) { return c >= '0' && c <= '9'; }
const char* skipcontrols(const char* s) {
  while (*s && static_cast<unsigned char>(*s) <= 32) ++s;
  return s;
}

// What the typed text holds, before the picture judges it.
struct Typed {
  char sign = 0;
  int intdigits = 0;
  int decdigits = 0;
  bool point = false;
  bool leftover = false;
  std::int64_t digits = 0;  // all digits as one integer (kept small: see adddigit)
};

void adddigit(Typed& t, char c) {
  // More than 18 digits is an error anyway; stop before the value overflows.
  if (t.intdigits + t.decdigits < 18) t.digits = t.digits * 10 + (c - '0');
}

Typed scan(const char* s) {
  Typed t;
  if (*s == '+' || *s == '-') t.sign = *s++;
  while (s[0] == '0' && isdigitchar(s[1])) ++s;
  for (; isdigitchar(*s); ++s, ++t.intdigits) adddigit(t, *s);
  if (*s == '.') {
    t.point = true;
    for (++s; isdigitchar(*s); ++s, ++t.decdigits) adddigit(t, *s);
  }
  if (!t.sign && (*s == '+' || *s == '-')) t.sign = *s++;
  t.leftover = *skipcontrols(s) != '\0';
  return t;
}

int judge(const Typed& t, const detail::NumPicture& pic) {
  if (t.intdigits + t.decdigits == 0 || t.leftover) return numbadchars;
  if (t.point && pic.decimals == 0) return numnopoint;
  if (t.intdigits + pic.decimals > 9) return numtoolong;
  if (t.decdigits > pic.decimals) return numtoomanydec;
  return 0;
}

}  // namespace

std::int32_t numparse(const char* picture, const char* text) {
  errno = 0;
  const detail::NumPicture pic = detail::numpicture(picture);
  const char* s = skipcontrols(text ? text : "");
  if (!*s) return 0;
  const Typed t = scan(s);
  if (const int err = judge(t, pic)) {
    errno = err;
    return 0;
  }
  std::int64_t v = t.digits;
  if (pic.mark == '.' || t.point) {
    for (int i = t.decdigits; i < pic.decimals; ++i) v *= 10;
  }
  return static_cast<std::int32_t>(t.sign == '-' ? -v : v);
}
