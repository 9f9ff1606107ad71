/*
 * Lays out wall calendar months as text in fixed columns and returns them as one UTF-8 string. For
 * each month, wallfit first decides, counting in text lines, which ticklers fit in their day
 * cells; the grid then prints those and the agenda prints the rest. The neighbouring months' small
 * calendars and the closing texts follow. Every part appends to the same Sheet, whose cell and
 * grid widths are set once for all months, so the order of the calls is the order on paper.
 */
#include "export/wallgrid.h"

#include <algorithm>

#include "export/text.h"
#include "export/wallcal.h"
#include "export/wallfit.h"
#include "export/walltext.h"

namespace exports {
namespace {

constexpr std::size_t bodylines = 5;  // a cell's lines below its day number
// Used for both measuring and printing ticklers: the two must wrap alike, or a cell's lines would
// no longer match the room wallfit counted.
constexpr std::size_t ticklerlines = 2;
constexpr std::size_t minigap = 4;

// Lines are built in code page 437 (one byte a column) and decoded at the end.
struct Sheet {
  std::size_t cw;     // a cell's inner width
  std::size_t width;  // the grid's width
  std::string out;
  // The line feed goes on after decoding, because cp437text would turn code 10 into a picture.
  void line(const std::string& cp437) { out += cp437text(cp437) + "\n"; }
};

// Exactly `width` bytes, which is `width` columns only while the text is still code page 437;
// padding decoded UTF-8 would shift the borders.
std::string padded(std::string s, std::size_t width) {
  s = wallcut(s, width);
  s.resize(width, ' ');
  return s;
}

// Pads on the left only. The cut text must not exceed `width`, as the subtraction is unsigned.
std::string centred(const std::string& s, std::size_t width) {
  const std::string cut = wallcut(s, width);
  return std::string((width - cut.size()) / 2, ' ') + cut;
}

void rule(Sheet& sh, char left, char join, char right) {
  std::string s(1, left);
  for (int c = 0; c < 7; ++c) s += std::string(sh.cw, '\xc4') + (c < 6 ? join : right);
  sh.line(s);
}

// One cell's lines: the day number ("[12]" for today), the special days, the
// ticklers that fit, "+ N more".
std::vector<std::string> celllines(const WallMonth& m, const WallFit& fit, int day, std::size_t cw) {
  std::vector<std::string> lines;
  if (day == 0) return lines;
  const std::string number = std::to_string(day);
  lines.push_back(istoday(fit.cells, m.today, day) ? "[" + number + "]" : number);
  const auto i = static_cast<std::size_t>(day - 1);
  // Days beyond the model's list show just their number; wallfit leaves their counts at zero too.
  if (i >= m.days.size()) return lines;
  const WallDay& d = m.days[i];
  for (std::size_t k = 0; k < fit.specials[i]; ++k) lines.push_back(walltrim(d.special[k]));
  for (std::size_t k = 0; k < fit.shown[i]; ++k)
    for (std::string& l : wallwrap(wallcelltext(d.ticklers[k]), cw, ticklerlines)) lines.push_back(std::move(l));
  if (fit.more(day) > 0) lines.push_back(wallmore(static_cast<int>(fit.more(day))));
  return lines;
}

void week(Sheet& sh, const WallMonth& m, const WallFit& fit, int row) {
  std::array<std::vector<std::string>, 7> cells;
  for (int c = 0; c < 7; ++c) cells[static_cast<std::size_t>(c)] = celllines(m, fit, fit.cells.dayat(row * 7 + c), sh.cw);
  // Every week is six lines high, the day number and the body, however little its cells hold;
  // shorter cells and those outside the month are filled with blanks.
  for (std::size_t l = 0; l < 1 + bodylines; ++l) {
    std::string s = "\xb3";
    for (const auto& cell : cells) s += padded(l < cell.size() ? cell[l] : "", sh.cw) + "\xb3";
    sh.line(s);
  }
}

void grid(Sheet& sh, const WallMonth& m, const WallFit& fit) {
  sh.line(centred(walltitle(m), sh.width));
  rule(sh, '\xda', '\xc2', '\xbf');
  std::string heads = "\xb3";
  for (int c = 0; c < 7; ++c) heads += padded(wallweekdayname(fit.cells.weekdayat(c)), sh.cw) + "\xb3";
  sh.line(heads);
  for (int r = 0; r < fit.cells.rows; ++r) {
    rule(sh, '\xc3', '\xc5', '\xb4');
    week(sh, m, fit, r);
  }
  rule(sh, '\xc0', '\xc1', '\xd9');
}

std::vector<std::string> minilines(WallDate month, int weekstart) {
  const MiniMonth mini = minimonth(month, weekstart);
  std::vector<std::string> lines{centred(std::string(wallmonthname(mini.month)) + " " + std::to_string(mini.year), 20)};
  std::string heads;
  // Seven two-letter names and six blanks make 20 columns, the width the title is centred in and
  // neighbours() reckons with.
  for (int c = 0; c < 7; ++c) heads += std::string(wallweekdayname((weekstart + c) % 7), 2) + (c < 6 ? " " : "");
  lines.push_back(heads);
  for (int r = 0; r < mini.rows; ++r) {
    std::string s;
    for (int c = 0; c < 7; ++c) {
      const int d = mini.day[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      s += (d == 0 ? "  " : (d < 10 ? " " : "") + std::to_string(d)) + (c < 6 ? " " : "");
    }
    lines.push_back(s);
  }
  return lines;
}

// The previous and next month side by side where the width allows, else one
// above the other.
void neighbours(Sheet& sh, const WallCells& c) {
  const auto prev = minilines(wallprevmonth(c.year, c.month), c.weekstart);
  const auto next = minilines(wallnextmonth(c.year, c.month), c.weekstart);
  if (sh.width < 40 + minigap) {
    for (const auto* mini : {&prev, &next})
      for (const std::string& l : *mini) sh.line(l);
    return;
  }
  // The two months may differ in week rows, so the shorter one runs out first; its left column is
  // still padded to 24 to keep the right one in place.
  for (std::size_t l = 0; l < std::max(prev.size(), next.size()); ++l)
    sh.line(padded(l < prev.size() ? prev[l] : "", 20 + minigap) + (l < next.size() ? next[l] : ""));
}

void agenda(Sheet& sh, const WallMonth& m, const WallFit& fit) {
  if (fit.agenda.empty()) return;
  sh.line("");
  sh.line(wallcut(wallagendatitle(m), sh.width));
  int lastday = 0;
  for (const AgendaEntry& e : fit.agenda) {
    const WallTickler& t = m.days[static_cast<std::size_t>(e.day - 1)].ticklers[e.index];
    // Entries come day by day, so comparing with the previous one is enough to label only a day's
    // first entry. The weekday comes from the day's column: with a lead of 3, day 12 is in cell
    // 14, column 0.
    const std::string label =
        e.day == lastday ? "" : walldaylabel(fit.cells.weekdayat(fit.cells.cellof(e.day) % 7), e.day);
    lastday = e.day;
    std::string s = padded(label, 13) + padded(walltrim(t.time), 7) + wallmark(t.done) + wallnametext(t);
    for (const std::string& extra : {walltrim(t.company), walltrim(t.phone)})
      if (!extra.empty()) s += "   " + extra;
    sh.line(wallcut(s, sh.width));
  }
}

void month(Sheet& sh, const WallMonth& m, int page, int pages) {
  // Everything is measured in text lines. Three ticklers of two lines need 6 of the 5 available;
  // two take 4 and leave one for "+ 1 more", so the third goes to the agenda.
  const WallFit fit = wallfit(m, WallMeasure{static_cast<double>(bodylines),
                                             [](const std::string&) { return 1.0; },
                                             [&sh](const WallTickler& t) {
                                               return static_cast<double>(
                                                   wallwrap(wallcelltext(t), sh.cw, ticklerlines).size());
                                             },
                                             1.0});
  grid(sh, m, fit);
  agenda(sh, m, fit);
  sh.line("");
  neighbours(sh, fit.cells);
  sh.line("");
  for (const std::string& text : {walllegend(), wallfoot(m), wallpageof(page, pages)})
    for (const std::string& l : wallwrap(text, sh.width, 4)) sh.line(l);
}

}  // namespace

std::string wallgrid(const std::vector<WallMonth>& months, int width) {
  Sheet sh;
  // Seven cells and eight vertical borders make the grid, so the division's remainder is dropped:
  // if 80 columns are in force, cells are 10 wide and the grid 78.
  sh.cw = static_cast<std::size_t>((std::max(width, wallgridmin) - 8) / 7);
  sh.width = sh.cw * 7 + 8;
  const int pages = static_cast<int>(months.size());
  for (int k = 0; k < pages; ++k) {
    if (k > 0) sh.line("");
    month(sh, months[static_cast<std::size_t>(k)], k + 1, pages);
  }
  return sh.out;
}

}  // namespace exports
