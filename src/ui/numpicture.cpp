/*
 * Reads a number picture from left to right in one pass, each part optional, so that "$,10v2"
 * gives currency, thousands, width 10, mark 'v' and 2 decimals; a null picture counts as empty.
 */
#include "ui/numpicture.h"

#include <cstring>

namespace detail {

namespace {
constexpr int maxwidth = 31;  // the formatting buffer holds 31 characters

bool isdigitchar(char c) { return c >= '0' && c <= '9'; }
}  // namespace

NumPicture numpicture(const char* picture) {
  NumPicture pic;
  const char* p = picture ? picture : "";
  for (; *p && std::strchr("$%,+-db", *p); ++p) {
    switch (*p) {
      case '$': pic.currency = true; break;
      case '%': pic.percent = true; break;
      case ',': pic.thousands = true; break;
      case '+': case '-': pic.leadsign = *p; break;
      default: pic.zero = *p; break;
    }
  }
  for (; isdigitchar(*p); ++p) {
    // Stops growing at 31, so a long run of digits cannot overflow: 30 followed by a 9 gives 309,
    // cut to 31 below.
    if (pic.width < maxwidth) pic.width = pic.width * 10 + (*p - '0');
  }
  if (pic.width > maxwidth) pic.width = maxwidth;
  if ((*p == 'v' || *p == '.') && isdigitchar(p[1])) {
    pic.mark = *p;
    pic.decimals = p[1] - '0';
    p += 2;
  }
  if (*p == '+' || *p == '-') pic.trailsign = *p;
  // A negative number has to show its sign somewhere, so "" behaves like "-".
  if (!pic.leadsign && !pic.trailsign) pic.leadsign = '-';
  return pic;
}

}  // namespace detail
