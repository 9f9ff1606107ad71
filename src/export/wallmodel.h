// The wall calendar's months as plain data: what each day cell shows and the
// texts of the page's foot, filled by whoever gathered the ticklers. The
// renderers know nothing else. Texts are code page 437 bytes, as they are
// read from the databases; trailing blanks are of no account.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace exports {

enum class WallDone : std::uint8_t { open, done, na };

struct WallTickler {
  std::string time;  // as the report writes it ("09:30a"); empty for an untimed tickler
  std::string name, note, company, phone;
  WallDone done = WallDone::open;
};

struct WallDay {
  std::vector<std::string> special;   // the header's special-day names for the day
  std::vector<WallTickler> ticklers;  // in the report's order
};

struct WallDate {
  int year = 0, month = 0, day = 0;
};

struct WallMonth {
  int year = 2000, month = 1;  // month 1..12
  int weekstart = 0;           // the weekday of the first column, 0 Sunday .. 6 Saturday
  WallDate today;              // marked where it falls in the month
  std::string title;           // the month and year as the report's title has them
  std::vector<WallDay> days;   // days[0] is the 1st; days past the month's end are not shown
  std::string databases, filter, printed;  // the foot: which databases, which ticklers, when
};

}  // namespace exports
