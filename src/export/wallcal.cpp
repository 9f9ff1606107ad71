#include "export/wallcal.h"

#include <algorithm>

namespace exports {
namespace {

bool leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

}  // namespace

int wallmonthdays(int year, int month) {
  static constexpr int length[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && leap(year) ? 29 : length[month - 1];
}

int wallweekday(int year, int month, int day) {
  // Sakamoto's method.
  static constexpr int offset[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (month < 3) year -= 1;
  return (year + year / 4 - year / 100 + year / 400 + offset[(month - 1) % 12] + day) % 7;
}

const char* wallmonthname(int month) {
  static constexpr const char* names[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                          "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
  return names[std::clamp(month, 1, 12) - 1];
}

const char* wallweekdayname(int weekday) {
  static constexpr const char* names[] = {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY",
                                          "SATURDAY"};
  return names[((weekday % 7) + 7) % 7];
}

int WallCells::dayat(int cell) const {
  const int day = cell - lead + 1;
  return day >= 1 && day <= days ? day : 0;
}

int WallCells::outsideday(int cell) const {
  if (cell < lead) {
    const WallDate prev = wallprevmonth(year, month);
    return wallmonthdays(prev.year, prev.month) - lead + cell + 1;
  }
  return cell - lead - days + 1;
}

WallCells wallcells(const WallMonth& m) {
  WallCells c{};
  c.year = std::clamp(m.year, 1, 9999);
  c.month = std::clamp(m.month, 1, 12);
  c.weekstart = ((m.weekstart % 7) + 7) % 7;
  c.days = wallmonthdays(c.year, c.month);
  c.lead = (wallweekday(c.year, c.month, 1) - c.weekstart + 7) % 7;
  c.rows = (c.lead + c.days + 6) / 7;
  return c;
}

WallDate wallprevmonth(int year, int month) {
  return month <= 1 ? WallDate{year - 1, 12, 1} : WallDate{year, month - 1, 1};
}

WallDate wallnextmonth(int year, int month) {
  return month >= 12 ? WallDate{year + 1, 1, 1} : WallDate{year, month + 1, 1};
}

bool istoday(const WallCells& cells, const WallDate& today, int day) {
  return today.year == cells.year && today.month == cells.month && today.day == day;
}

// The previous month goes into the first empty cell, the next month into the
// last. Where only one end of the month has empty cells there are at least
// four of them (a month has 28 to 31 days), so both share that end; a month
// of exactly four weeks has none, and both go to the foot.
WallNeighbours wallneighbours(const WallCells& c) {
  WallNeighbours n;
  const int trail = c.cells() - c.lead - c.days;
  const int last = c.cells() - 1;
  if (c.lead > 0 && trail > 0) {
    n.prevcell = 0;
    n.nextcell = last;
  } else if (c.lead > 0) {
    n.prevcell = 0;
    n.nextcell = c.lead - 1;
  } else if (trail > 0) {
    n.prevcell = last - trail + 1;
    n.nextcell = last;
  }
  return n;
}

MiniMonth minimonth(WallDate month, int weekstart) {
  WallMonth m;
  m.year = month.year;
  m.month = month.month;
  m.weekstart = weekstart;
  const WallCells c = wallcells(m);
  MiniMonth mini{c.year, c.month, c.rows, {}};
  for (int cell = 0; cell < c.cells(); ++cell)
    mini.day[static_cast<std::size_t>(cell / 7)][static_cast<std::size_t>(cell % 7)] = c.dayat(cell);
  return mini;
}

}  // namespace exports
