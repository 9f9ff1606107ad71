// Number pictures: the text that says how a number is shown and typed
// ("$,10v2", "d5", "-10", ...). Flags come first in any order, then the
// width, then the decimal mark with its digit, then an optional trailing sign.
#pragma once

namespace detail {

struct NumPicture {
  bool currency = false;   // "$"
  bool percent = false;    // "%"
  bool thousands = false;  // ","
  char leadsign = 0;       // '+' or '-' when the sign goes before the number
  char trailsign = 0;      // '+' or '-' when it goes after
  char zero = 0;           // 'd' zero as a dash, 'b' zero as blanks
  int width = 0;           // 0 = as wide as the number, at most 31
  int decimals = 0;        // decimal places
  char mark = 0;           // '.' the point must be typed, 'v' it may be left out
};

NumPicture numpicture(const char* picture);

}  // namespace detail
