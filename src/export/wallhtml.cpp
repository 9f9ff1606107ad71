/*
 * Builds the HTML page in one string that each helper appends to. For every month, month() first
 * fits the ticklers to a number of text lines per cell. Then grid() writes the table from that
 * fit, and agenda() writes the ticklers the same fit left over, so both must be given the month
 * the fit was made from. Texts from the databases pass through htmltext for conversion and
 * escaping, while markup, dates and numbers are appended as they are.
 */
#include "export/wallhtml.h"

#include <cstdio>

#include "export/text.h"
#include "export/wallcal.h"
#include "export/wallfit.h"
#include "export/walltext.h"

namespace exports {
namespace {

// Cells are of fixed height, so that a month's grid always fits one printed
// landscape page (Letter or A4, 10 mm margins): the lines a cell holds
// below its day number, for four, five and six week rows.
constexpr int cellbody[] = {10, 8, 6};

// The cell heights follow from cellbody and the 9pt line height, with one line more for the day
// number: (10 + 1) * 9 = 99pt, (8 + 1) * 9 = 81pt and (6 + 1) * 9 = 63pt. They must change
// together, since .cell hides whatever runs over. The nowrap on list items keeps each to the
// single line that month() counts for it.
constexpr const char* style = R"(
body{font-family:"DejaVu Sans",Verdana,sans-serif;margin:0 1em;color:#000;background:#fff}
table{border-collapse:collapse}
table.wall{width:100%;table-layout:fixed}
.wall caption{font-size:16pt;font-weight:bold;padding:4pt}
.wall th{font-size:8pt;border:1px solid #000;padding:2pt}
.wall td{border:1px solid #000;vertical-align:top;padding:2pt;font-size:7.5pt;line-height:9pt}
.cell{overflow:hidden}
.rows4 .cell{height:99pt}.rows5 .cell{height:81pt}.rows6 .cell{height:63pt}
.wall ul{list-style:none;margin:0;padding:0}
.wall li{white-space:nowrap;overflow:hidden;text-overflow:ellipsis}
.num{display:block;text-align:right;font-weight:bold}
.today .num{float:right;border:1.5pt solid #000;padding:0 2pt}
td.out{color:#888;background:#f2f2f2}
.special{font-style:italic;color:#8b0000}
.done{text-decoration:line-through}
.na{color:#777;font-style:italic}
.more{font-weight:bold}
.hide{position:absolute;width:1px;height:1px;overflow:hidden;clip:rect(0 0 0 0)}
table.mini{font-size:6pt;line-height:6.6pt;margin:0 auto;display:inline-table}
.wall .mini caption,.mini caption{font-size:6pt;padding:0;font-weight:bold}
.mini th,.mini td{border:0;padding:0 1pt;text-align:right;font-weight:normal}
.neighbours{text-align:center}
.neighbours table.mini{margin:0 2em}
footer{font-size:7.5pt;margin:3pt 0}
.agenda caption{font-size:13pt;font-weight:bold;padding:4pt}
.agenda table{width:100%;font-size:8pt}
.agenda th,.agenda td{border-bottom:1px solid #ccc;text-align:left;padding:1pt 4pt;vertical-align:top}
@media print{
@page{size:landscape;margin:10mm}
body{margin:0}
.month,.agenda{break-before:page}
.month:first-child{break-before:auto}
.month{break-inside:avoid}
}
@media screen and (max-width:40em){
table.wall,.wall tbody,.wall tr,.wall td{display:block;width:auto}
.wall thead,.wall td.out{display:none}
.wall td{border-width:0 0 1px 0}
.rows4 .cell,.rows5 .cell,.rows6 .cell{height:auto}
.wall li{white-space:normal}
.num{text-align:left}
}
)";

// For texts only: markup sent through here would have its angle brackets turned into references.
void text(std::string& out, std::string_view cp437) { out += htmltext(cp437); }

// Padded with zeros, as the datetime attribute requires: 2024, 3, 5 gives 2024-03-05.
std::string isodate(int year, int month, int day) {
  char s[32];
  std::snprintf(s, sizeof s, "%04d-%02d-%02d", year, month, day);
  return s;
}

// The report's "09:30a" as "09:30" (24 hours); empty when it is not one.
std::string isotime(const std::string& time) {
  // All three parts must be read before the ranges are looked at: "09:30a" gives 9, 30 and 'a',
  // while "09:30" without its letter yields only two and so an empty result.
  int h = 0, m = 0;
  char half = 0;
  if (std::sscanf(time.c_str(), "%2d:%2d%c", &h, &m, &half) != 3 || h < 1 || h > 12 || m < 0 || m > 59 ||
      (half != 'a' && half != 'p'))
    return "";
  // The remainder makes hour 12 into 0 before the afternoon's 12 is added: 12:15a becomes 00:15,
  // 12:15p stays 12:15 and 01:05p becomes 13:05.
  h = h % 12 + (half == 'p' ? 12 : 0);
  char s[32];
  std::snprintf(s, sizeof s, "%02d:%02d", h, m);
  return s;
}

// The result starts with its own space, so that it can follow a tag's name directly; an open
// tickler adds nothing and leaves the tag plain.
const char* doneclass(WallDone done) {
  switch (done) {
    case WallDone::done: return " class=\"done\"";
    case WallDone::na: return " class=\"na\"";
    case WallDone::open: break;
  }
  return "";
}

// The tickler's time, or its date alone and out of sight for an untimed one.
void timeof(std::string& out, const WallTickler& t, const std::string& date) {
  const std::string time = walltrim(t.time);
  const std::string iso = isotime(time);
  // A time that isotime cannot read is still shown as written, after the hidden date, because a
  // datetime attribute could not hold it.
  if (iso.empty()) {
    out += "<time class=\"hide\" datetime=\"" + date + "\">" + date + "</time>";
    if (!time.empty()) text(out, time + " ");
    return;
  }
  out += "<time datetime=\"" + date + "T" + iso + "\">";
  text(out, time);
  out += "</time> ";
}

void mini(std::string& out, WallDate month, int weekstart) {
  const MiniMonth m = minimonth(month, weekstart);
  out += "<table class=\"mini\"><caption>" + std::string(wallmonthname(m.month)) + " " + std::to_string(m.year) +
         "</caption><thead><tr>";
  // Column c holds weekday (weekstart + c) % 7: with a week starting on Monday (1) the columns run
  // 1 to 6 and then 0.
  for (int c = 0; c < 7; ++c)
    out += "<th scope=\"col\">" + std::string(wallweekdayname((weekstart + c) % 7), 2) + "</th>";
  out += "</tr></thead><tbody>";
  for (int r = 0; r < m.rows; ++r) {
    out += "<tr>";
    // A 0 marks a slot outside the month; its empty cell keeps the days after it under their
    // weekdays.
    for (int d : m.day[static_cast<std::size_t>(r)]) out += "<td>" + (d ? std::to_string(d) : "") + "</td>";
    out += "</tr>";
  }
  out += "</tbody></table>";
}

void daycell(std::string& out, const WallMonth& m, const WallFit& fit, int day) {
  const bool today = istoday(fit.cells, m.today, day);
  out += today ? "<td class=\"today\">" : "<td>";
  out += "<div class=\"cell\"><span class=\"num\">" + std::to_string(day) + "</span>";
  // The month's days may be fewer than the calendar's, so the index is checked against m.days
  // before the day or its fit is read.
  const auto i = static_cast<std::size_t>(day - 1);
  const std::string date = isodate(fit.cells.year, fit.cells.month, day);
  // True for a day with ticklers even if none of them fits, so that the "+ N more" item still has
  // a list around it; a day with nothing to show gets no empty list.
  const bool any = i < m.days.size() && (fit.specials[i] > 0 || !m.days[i].ticklers.empty());
  if (any) out += "<ul>";
  if (i < m.days.size()) {
    const WallDay& d = m.days[i];
    for (std::size_t k = 0; k < fit.specials[i]; ++k) {
      out += "<li class=\"special\">";
      text(out, walltrim(d.special[k]));
      out += "</li>";
    }
    for (std::size_t k = 0; k < fit.shown[i]; ++k) {
      const WallTickler& t = d.ticklers[k];
      out += std::string("<li") + doneclass(t.done) + ">";
      text(out, wallmark(t.done));
      timeof(out, t, date);
      text(out, wallnametext(t));
      out += "</li>";
    }
  }
  if (fit.more(day) > 0) out += "<li class=\"more\">" + wallmore(static_cast<int>(fit.more(day))) + "</li>";
  out += any ? "</ul></div></td>" : "</div></td>";
}

// The neighbouring month's day number, with that month's small calendar in the one cell chosen for
// it. A negative prevcell or nextcell matches no cell here, and grid() then writes the small
// calendar under the table.
void outcell(std::string& out, const WallFit& fit, const WallNeighbours& n, int cell) {
  out += "<td class=\"out\"><div class=\"cell\"><span class=\"num\">" + std::to_string(fit.cells.outsideday(cell)) +
         "</span>";
  if (cell == n.prevcell) mini(out, wallprevmonth(fit.cells.year, fit.cells.month), fit.cells.weekstart);
  if (cell == n.nextcell) mini(out, wallnextmonth(fit.cells.year, fit.cells.month), fit.cells.weekstart);
  out += "</div></td>";
}

void grid(std::string& out, const WallMonth& m, const WallFit& fit) {
  const WallCells& c = fit.cells;
  const WallNeighbours n = wallneighbours(c);
  out += "<table class=\"wall rows" + std::to_string(c.rows) + "\"><caption>";
  text(out, walltitle(m));
  out += "</caption><thead><tr>";
  for (int col = 0; col < 7; ++col) out += "<th scope=\"col\">" + std::string(wallweekdayname(c.weekdayat(col))) + "</th>";
  out += "</tr></thead><tbody>";
  // Cells are numbered row by row, so cell 7 opens the second row and cell 13 closes it. dayat
  // gives 0 for a cell outside the month.
  for (int cell = 0; cell < c.cells(); ++cell) {
    if (cell % 7 == 0) out += "<tr>";
    if (const int day = c.dayat(cell)) daycell(out, m, fit, day);
    else outcell(out, fit, n, cell);
    if (cell % 7 == 6) out += "</tr>";
  }
  out += "</tbody></table>";
  if (n.prevcell < 0 || n.nextcell < 0) {
    out += "<div class=\"neighbours\">";
    if (n.prevcell < 0) mini(out, wallprevmonth(c.year, c.month), c.weekstart);
    if (n.nextcell < 0) mini(out, wallnextmonth(c.year, c.month), c.weekstart);
    out += "</div>";
  }
}

void agenda(std::string& out, const WallMonth& m, const WallFit& fit) {
  if (fit.agenda.empty()) return;
  out += "<section class=\"agenda\"><table><caption>";
  text(out, wallagendatitle(m));
  out += "</caption><thead><tr><th scope=\"col\">Day</th><th scope=\"col\">Time</th><th scope=\"col\">Name</th>"
         "<th scope=\"col\">Company</th><th scope=\"col\">Phone</th></tr></thead><tbody>";
  int lastday = 0;
  for (const AgendaEntry& e : fit.agenda) {
    // The entry's day counts from 1 and its index is the place within that day's own ticklers.
    const WallTickler& t = m.days[static_cast<std::size_t>(e.day - 1)].ticklers[e.index];
    out += std::string("<tr") + doneclass(t.done) + "><td>";
    // The label stands only on the first row of a day's run; lastday starts at 0, which is no day
    // of a month. The remainder by 7 turns the day's cell into its column, which weekdayat turns
    // into the weekday.
    if (e.day != lastday) out += walldaylabel(fit.cells.weekdayat(fit.cells.cellof(e.day) % 7), e.day);
    lastday = e.day;
    out += "</td><td>";
    timeof(out, t, isodate(fit.cells.year, fit.cells.month, e.day));
    out += "</td><td>";
    text(out, wallmark(t.done) + wallnametext(t));
    out += "</td><td>";
    text(out, walltrim(t.company));
    out += "</td><td>";
    text(out, walltrim(t.phone));
    out += "</td></tr>";
  }
  out += "</tbody></table></section>";
}

void month(std::string& out, const WallMonth& m) {
  const int rows = wallcells(m).rows;
  const auto one = [](const auto&) { return 1.0; };
  // Everything is measured in lines here: a special name, a tickler and the "more" item take one
  // each. A month of five rows reads cellbody[1], so its cells have room for 8. The table covers 4
  // to 6 rows only.
  const WallFit fit = wallfit(m, WallMeasure{static_cast<double>(cellbody[rows - 4]), one, one, 1.0});
  out += "<section class=\"month\">";
  grid(out, m, fit);
  out += "<footer><p>";
  text(out, walllegend());
  out += "</p><p>";
  text(out, wallfoot(m));
  out += "</p></footer></section>";
  agenda(out, m, fit);
}

}  // namespace

std::string htmltext(std::string_view cp437) {
  std::string out;
  // Escaping follows the conversion and can go byte by byte, as the bytes of a multibyte UTF-8
  // character are never equal to these ASCII ones.
  for (char c : cp437text(cp437)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string wallhtml(const std::vector<WallMonth>& months) {
  std::string out = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>";
  // With no months the result is still a complete page, titled "Calendar" and with nothing in its
  // body.
  text(out, months.empty() ? std::string("Calendar") : walltitle(months.front()));
  out += "</title><style>";
  out += style;
  out += "</style></head><body>\n";
  for (const WallMonth& m : months) {
    month(out, m);
    out += "\n";
  }
  return out + "</body></html>\n";
}

}  // namespace exports
