// The calendar of a wall month: how its days fall into the cells of the
// grid, the neighbouring months and where their small calendars go. Every
// form of the wall calendar places its days by these.
#pragma once

#include <array>
#include <string>

#include "export/wallmodel.h"

namespace exports {

int wallmonthdays(int year, int month);
// 0 Sunday .. 6 Saturday (proleptic Gregorian).
int wallweekday(int year, int month, int day);
// "JANUARY" .. "DECEMBER"; "SUNDAY" .. "SATURDAY".
const char* wallmonthname(int month);
const char* wallweekdayname(int weekday);

// The month of a model as drawn: year and month kept in range, the week's
// first day 0..6.
struct WallCells {
  int year, month, weekstart;
  int lead;  // cells of the first week before the 1st
  int days;  // the month's length
  int rows;  // week rows, 4 to 6
  int cells() const { return rows * 7; }
  // The day of a cell (0-based, row by row): 1..days, or 0 outside the month.
  int dayat(int cell) const;
  int cellof(int day) const { return lead + day - 1; }
  // The weekday of a column.
  int weekdayat(int column) const { return (weekstart + column) % 7; }
  // The neighbouring month's day number a cell outside the month stands for.
  int outsideday(int cell) const;
};
WallCells wallcells(const WallMonth& month);

WallDate wallprevmonth(int year, int month);
WallDate wallnextmonth(int year, int month);
bool istoday(const WallCells& cells, const WallDate& today, int day);

// Where the previous and the next month's small calendars go: an empty cell
// of the first or last week, or -1 for the page's foot.
struct WallNeighbours {
  int prevcell = -1, nextcell = -1;
};
WallNeighbours wallneighbours(const WallCells& cells);

// A small calendar: up to six weeks of day numbers (0 blank) from the week
// start.
struct MiniMonth {
  int year, month;
  int rows;
  std::array<std::array<int, 7>, 6> day{};
};
MiniMonth minimonth(WallDate month, int weekstart);

}  // namespace exports
