#include "app/calendar.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/gather.h"
#include "app/header.h"
#include "base/cp437frames.h"
#include "dates/template.h"
#include "report/channel.h"
#include "ui/numbers.h"

std::array<std::array<std::uint16_t, gridcols>, gridrows> gridbuf{};
std::int16_t gridlines = 24;

namespace {

constexpr const char* weekdayline =
    "SUNDAY     MONDAY     TUESDAY   WEDNESDAY  THURSDAY    FRIDAY    SATURDAY";

// What a frame character becomes on a printer without the PC's graphics.
std::uint8_t plainchar(std::uint8_t c) {
  const char plain = cp437::plainframe(c);
  return plain != 0 ? static_cast<std::uint8_t>(plain) : c;
}

// A frame line of 78 columns: the corner or joint characters at column 1,
// at the six cell joints and at column 78, `fill` between.
void frameline(int row, std::uint8_t left, std::uint8_t joint, std::uint8_t right, std::uint8_t fill) {
  char line[79];
  std::memset(line, static_cast<char>(fill), 78);
  line[78] = '\0';
  line[0] = static_cast<char>(left);
  for (int c = 12; c <= 67; c += 11) line[c - 1] = static_cast<char>(joint);
  line[77] = static_cast<char>(right);
  gridput(row, 1, line);
}

void monthgrid(DaySerial first) {
  gridput(1, 1, centretext(80, datfmt("%NN %cc%yy", first)));
  gridput(3, 4, weekdayline);
  using cp437::single;
  frameline(4, single.topleft, single.toptee, single.topright, single.horizontal);
  for (int i = 1; i <= gridlines - 5; ++i) {
    if (i % 4 == 0)
      frameline(4 + i, single.lefttee, single.cross, single.righttee, single.horizontal);
    else
      frameline(4 + i, single.vertical, single.vertical, single.vertical, ' ');
  }
  frameline(gridlines, single.bottomleft, single.bottomtee, single.bottomright, single.horizontal);
}

// Each day's number sits in the last two columns of the first line of its
// cell, its stars to the left of the number, a special day's name on the
// cell's third line.
void placedays(int wd, int days, DaySerial first) {
  int r = 5;
  int c = 10 + 11 * wd;
  int counter = wd;
  for (int j = 1; j <= days; ++j) {
    const auto d = static_cast<DaySerial>(first + j - 1);
    gridput(r, c, numfmt("2", j));
    const int stars = dayticklers(d);
    for (int k = 1; k <= stars && k <= 7; ++k) gridput(r, c - k, "*");
    if (const int sd = specialday(d); sd >= 0)
      gridput(r + 2, c - 8, std::string(hdrrec.specialday(sd).sdname).c_str());
    if (counter == 6) {
      r += 4;
      c = 10;
      counter = 0;
    } else {
      c += 11;
      counter += 1;
    }
  }
}

// Lines of one entry that the report keeps together: the tickler line and
// its company line, or its company, address and phone lines.
int entrylines(const ReportAnswers& a) {
  if (a.details) return 6;
  return a.company ? 2 : 1;
}

// Grid rows that fit on a device page together with the blank line, the
// two headings and one whole entry. A page body too short for the whole
// grid loses the grid's lower rows: otherwise the header would itself run
// over the page break and every tickler line would start a page of its own.
int gridroom(const ReportAnswers& a) {
  if (rptscreen || rptbody <= 0) return gridrows;
  return std::max(0, rptbody - rptline - 3 - entrylines(a));
}

// Everything the grid's text depends on, but the month's own layout,
// which follows from `first`: made for every page, so only copied and
// compared, the special days as the header's bytes of them.
struct GridKey {
  DaySerial first = 0;
  int room = 0;
  std::uint8_t graphchars = 0;
  std::array<std::uint8_t, 31> stars{};
  std::array<std::uint8_t, hdrspecialcount * 15> specials{};  // 15 bytes an entry
  bool operator==(const GridKey&) const = default;
};

// The grid's lines as last written, and what they were made from: every
// page of a report has the same grid, which is made once.
struct MadeGrid {
  bool made = false;
  GridKey from;
  std::string text;  // the lines, each ended by a line feed
};
MadeGrid lastgrid;

GridKey gridfrom(DaySerial first, int days, int room) {
  GridKey key;
  key.first = first;
  key.room = room;
  key.graphchars = hdrrec.graphchars();
  for (int j = 0; j < days && j < static_cast<int>(key.stars.size()); ++j)
    key.stars[static_cast<std::size_t>(j)] = static_cast<std::uint8_t>(std::min(dayticklers(static_cast<DaySerial>(first + j)), 7));
  std::copy_n(hdrrec.bytes.begin() + hdroff::specialdays, key.specials.size(), key.specials.begin());
  return key;
}

void calendarpage(const ReportAnswers& a, DaySerial first) {
  DateParts parts;
  datsplit(first, parts);
  const int days = (*parts.monthdays)[static_cast<std::size_t>(parts.month - 1)];
  const int wd = (parts.weekday + 1) % 7;
  const GridKey from = gridfrom(first, days, gridroom(a));
  if (!lastgrid.made || !(from == lastgrid.from)) {
    for (auto& row : gridbuf) row.fill(' ');
    gridlines = (days % 7 <= 7 - wd) ? 24 : 28;
    monthgrid(first);
    placedays(wd, days, first);
    const int rows = std::min<int>(gridlines, gridroom(a));
    lastgrid.text.clear();
    for (int r = 0; r < rows; ++r) {
      const auto& row = gridbuf[static_cast<std::size_t>(r)];
      for (int c = 0; c < 80; ++c) lastgrid.text += static_cast<char>(row[static_cast<std::size_t>(c)]);
      lastgrid.text += '\n';
    }
    lastgrid.from = from;
    lastgrid.made = true;
  }
  rptputs(lastgrid.text.c_str());
}

}  // namespace

void pageheader(const ReportAnswers& answers) {
  const DaySerial first = firstofmonth(answers.month, answers.year);
  if (answers.calendar && first != 0)
    calendarpage(answers, first);
  else
    rptputs(centretext(80, datfmt("SCHEDULE FOR %NN %cc%yy", first)));
  rptendline();
  rptputs(headingtext);
  rptputs(headingrule);
}

int specialday(DaySerial day) {
  for (int k = 0; k < hdrspecialcount; ++k) {
    const SpecialDay sd = hdrrec.specialday(k);
    if (sd.sdfirst <= day && day <= sd.sdlast) return k;
  }
  return -1;
}

const char* centretext(int width, const char* text) {
  static char buf[81];
  if (width > 80) width = 80;
  const auto n = static_cast<std::uint16_t>(width + 1 - static_cast<int>(std::strlen(text))) / 2;
  if (n == 0 || n >= width) return text;
  std::snprintf(buf, static_cast<std::size_t>(width) + 1, "%*s%s", n, "", text);
  return buf;
}

void gridput(int row, int col, const char* text) {
  const bool plain = hdrrec.graphchars() == 0;
  for (; *text && row >= 1 && row <= gridrows && col >= 1 && col <= gridcols; ++text, ++col) {
    const auto c = static_cast<std::uint8_t>(*text);
    gridbuf[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col - 1)] = plain ? plainchar(c) : c;
  }
}

void calendarreset() {
  for (auto& row : gridbuf) row.fill(' ');
  gridlines = 24;
  lastgrid = MadeGrid{};
}
