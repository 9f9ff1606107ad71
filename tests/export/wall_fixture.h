// Wall calendar months for the tests: ticklers with names unique in a run
// ("T", the year's last digit, month, day, number: eight characters, one
// word), so that each can be
// found again in what a form wrote, and the months the calendar must get
// right: a crowded day, none at all, a leap February that begins on a
// Sunday, six-week months, today in and out of the month, a whole year.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "export/wallmodel.h"

namespace wallfix {

using exports::WallMonth;

inline std::string tickname(int year, int month, int day, int i) {
  char s[32];
  std::snprintf(s, sizeof s, "T%d%02d%02d%02d", year % 10, month % 100, day % 100, i % 100);
  return s;
}

inline exports::WallTickler tickler(int year, int month, int day, int i) {
  exports::WallTickler t;
  if (i % 3 != 0) {
    char time[32];
    std::snprintf(time, sizeof time, "%02d:%02d%c", 1 + i % 12, (i * 7) % 60, i % 2 ? 'a' : 'p');
    t.time = time;
  }
  t.name = tickname(year, month, day, i) + "          ";  // blank-padded, as gathered
  t.note = "Call";
  t.company = "Co " + std::to_string(month * 100 + day) + "/" + std::to_string(i);
  t.phone = "555-" + std::to_string(1000 + i);
  t.done = static_cast<exports::WallDone>(i % 3);
  return t;
}

// A month with `load` ticklers on the given days (day, count), a special
// day on the 14th.
inline WallMonth month(int year, int mon, const std::vector<std::pair<int, int>>& load, exports::WallDate today = {},
                       int weekstart = 0) {
  WallMonth m;
  m.year = year;
  m.month = mon;
  m.weekstart = weekstart;
  m.today = today;
  static const char* names[] = {"JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE", "JULY",
                                "AUGUST", "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
  char title[32];
  std::snprintf(title, sizeof title, "%-9s %d", names[mon - 1], year);
  m.title = title;
  const auto days = static_cast<unsigned>(
      std::chrono::year_month_day_last(std::chrono::year(year), std::chrono::month_day_last(std::chrono::month(static_cast<unsigned>(mon))))
          .day());
  m.days.resize(days);
  m.days[13].special.push_back("Holiday");
  for (const auto& [day, count] : load)
    for (int i = 0; i < count; ++i) m.days[static_cast<std::size_t>(day - 1)].ticklers.push_back(tickler(year, mon, day, i));
  m.databases = "CLIENTS, PROSPECT";
  m.filter = "All";
  m.printed = "12/01/2026";
  return m;
}

// The cell of a day, counted from the week start: what the calendar must
// agree with (worked out here with the standard library's calendar).
inline int cellofday(const WallMonth& m, int day) {
  const std::chrono::weekday first{std::chrono::sys_days{std::chrono::year(m.year) / m.month / 1}};
  const int lead = (static_cast<int>(first.c_encoding()) - m.weekstart + 7) % 7;
  return lead + day - 1;
}

struct Case {
  const char* what;
  WallMonth month;
  int rows;
};

// The months every form is tried on.
inline std::vector<Case> cases() {
  return {
      {"a day of 40 ticklers, today inside", month(2026, 12, {{1, 2}, {9, 40}, {14, 1}, {31, 3}}, {2026, 12, 9}), 5},
      {"no ticklers, today outside", month(2027, 1, {}, {2026, 12, 9}), 6},
      {"leap February from a Sunday", month(2032, 2, {{1, 1}, {29, 4}}, {2032, 2, 29}), 5},
      {"leap February from a Sunday, weeks from Monday", month(2004, 2, {{1, 1}, {29, 2}}, {}, 1), 5},
      {"six weeks from a Saturday the 1st", month(2026, 8, {{1, 3}, {30, 2}, {31, 12}}, {2026, 8, 31}), 6},
      {"six weeks, weeks from Monday", month(2026, 3, {{1, 1}, {31, 9}}, {}, 1), 6},
      {"four weeks, no empty cell", month(2026, 2, {{1, 5}, {28, 5}}, {2026, 2, 1}), 4},
  };
}

// Twelve months in one run, every day with a tickler or two.
inline std::vector<WallMonth> year(int y) {
  std::vector<WallMonth> months;
  for (int mon = 1; mon <= 12; ++mon) {
    std::vector<std::pair<int, int>> load;
    for (int d = 1; d <= 28; d += 3) load.push_back({d, 1 + (d + mon) % 3});
    load.push_back({20, 15});
    months.push_back(month(y, mon, load, {y, 6, 15}));
  }
  return months;
}

// Names no form may turn into markup, and bytes of the upper half of code
// page 437 (Ç ü é ß ■): the first three in the 5th's cell, the same again
// after ten others, in the agenda.
inline WallMonth hostile() {
  WallMonth m = month(2026, 12, {{2, 1}, {5, 10}});
  auto& t = m.days[4].ticklers;
  std::vector<exports::WallTickler> bad;
  for (const char* name : {"<script>alert(1)</script>", "A & B \"q\" 'r'", "\x80\x81\x82\xe1\xfe"}) {
    exports::WallTickler k;
    k.name = name;
    k.note = "<b>x</b>";
    k.company = "&amp;";
    bad.push_back(k);
  }
  t.insert(t.begin(), bad.begin(), bad.end());
  t.insert(t.end(), bad.begin(), bad.end());
  m.databases = "<i>DB</i>";
  return m;
}

inline int total(const WallMonth& m) {
  int n = 0;
  for (const auto& d : m.days) n += static_cast<int>(d.ticklers.size());
  return n;
}

}  // namespace wallfix
