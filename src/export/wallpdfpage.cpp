#include "export/wallpdfpage.h"

#include <algorithm>

#include "export/text.h"
#include "export/walltext.h"

namespace exports {
namespace {

constexpr double footsize = 7;
constexpr double agendasize = 7.5;
constexpr double agendahead = 14;  // the column heads' row
constexpr double columngap = 4;

// The agenda's columns: day, time, name and note, company, phone; the first
// two of fixed width, the rest shared out.
struct Columns {
  double x[6];
};

Columns agendacolumns(const WallSheet& s) {
  const double left = pagemargin, right = s.width - pagemargin;
  const double rest = right - left - 110;
  Columns c{{left, left + 70, left + 110, left + 110 + rest * 0.45, left + 110 + rest * 0.75, right}};
  return c;
}

double agendarowheight(const WallSheet& s) {
  TextStyle st;
  st.size = agendasize;
  return PageText::height(s.text.layout("Ag", st).get());
}

// Each paragraph of a column's text is one row; a done tickler's name is
// struck through, an N/A one's is grey.
struct Column {
  std::string text;
  std::unique_ptr<PangoAttrList, PangoFree> attrs{pango_attr_list_new()};
  void add(const std::string& utf8, WallDone done) {
    const auto start = static_cast<guint>(text.size());
    text += utf8;
    const auto end = static_cast<guint>(text.size());
    text += '\n';
    PangoAttribute* a = done == WallDone::done ? pango_attr_strikethrough_new(TRUE)
                        : done == WallDone::na ? pango_attr_foreground_new(0x7777, 0x7777, 0x7777)
                                               : nullptr;
    if (a == nullptr) return;
    a->start_index = start;
    a->end_index = end;
    pango_attr_list_insert(attrs.get(), a);
  }
};

}  // namespace

void drawline(const WallSheet& s, double x0, double y0, double x1, double y1, double width) {
  cairo_set_source_rgb(s.cr, 0, 0, 0);
  cairo_set_line_width(s.cr, width);
  cairo_set_line_cap(s.cr, CAIRO_LINE_CAP_SQUARE);
  cairo_move_to(s.cr, x0, y0);
  cairo_line_to(s.cr, x1, y1);
  cairo_stroke(s.cr);
}

void drawtitle(const WallSheet& s, const std::string& cp437) {
  TextStyle st;
  st.size = 16;
  st.weight = Weight::bold;
  st.width = s.width - 2 * pagemargin;
  st.align = PANGO_ALIGN_CENTER;
  s.text.put(cp437text(cp437), st, pagemargin, pagemargin);
}

void drawmini(const WallSheet& s, WallDate month, int weekstart, double x, double y, double w, double h) {
  const MiniMonth m = minimonth(month, weekstart);
  const double line = std::min(h / 8, w / 7 / 1.6);
  TextStyle st;
  st.size = line / 1.2;
  st.weight = Weight::bold;
  st.width = w;
  st.align = PANGO_ALIGN_CENTER;
  s.text.put(std::string(wallmonthname(m.month)) + " " + std::to_string(m.year), st, x, y, 0.45);
  st.width = w / 7;
  st.align = PANGO_ALIGN_RIGHT;
  st.weight = Weight::normal;
  for (int c = 0; c < 7; ++c)
    s.text.put(std::string(wallweekdayname((weekstart + c) % 7), 2), st, x + c * w / 7, y + line, 0.45);
  for (int r = 0; r < m.rows; ++r)
    for (int c = 0; c < 7; ++c)
      if (const int d = m.day[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)])
        s.text.put(std::to_string(d), st, x + c * w / 7, y + (r + 2) * line, 0.45);
}

void drawfoot(const WallSheet& s, const WallMonth& m, bool prev, bool next, int page, int pages) {
  const double top = s.height - pagemargin - footband + 6;
  const double third = (s.width - 2 * pagemargin) / 3;
  TextStyle st;
  st.size = footsize;
  st.width = third - 8;
  st.lines = 3;
  const double h = s.text.put(cp437text(walllegend()), st, pagemargin, top);
  s.text.put(cp437text(wallfoot(m)), st, pagemargin, top + h + 2);
  const double miniw = std::min(third / 2 - 8, 90.0);
  const WallCells c = wallcells(m);
  if (prev) drawmini(s, wallprevmonth(c.year, c.month), c.weekstart, pagemargin + third, top, miniw, footband - 8);
  if (next)
    drawmini(s, wallnextmonth(c.year, c.month), c.weekstart, pagemargin + 2 * third - miniw - 8, top, miniw,
             footband - 8);
  st.align = PANGO_ALIGN_RIGHT;
  st.lines = 1;
  s.text.put(wallpageof(page, pages), st, s.width - pagemargin - st.width, top);
}

std::size_t agendarows(const WallSheet& s) {
  const double room = s.height - 2 * pagemargin - titleband - agendahead - footband;
  return static_cast<std::size_t>(std::max(1.0, room / agendarowheight(s)));
}

void drawagenda(const WallSheet& s, const WallMonth& m, const WallFit& fit, std::size_t first, std::size_t count) {
  drawtitle(s, wallagendatitle(m) + (first > 0 ? " (continued)" : ""));
  const Columns c = agendacolumns(s);
  const double top = pagemargin + titleband;
  TextStyle st;
  st.size = agendasize;
  st.weight = Weight::bold;
  static constexpr const char* heads[] = {"Day", "Time", "Name", "Company", "Phone"};
  for (int k = 0; k < 5; ++k) s.text.put(heads[k], st, c.x[k], top);
  drawline(s, pagemargin, top + agendahead - 2, s.width - pagemargin, top + agendahead - 2, 0.5);
  Column cols[5];
  int lastday = 0;
  for (std::size_t i = first; i < first + count && i < fit.agenda.size(); ++i) {
    const AgendaEntry& e = fit.agenda[i];
    const WallTickler& t = m.days[static_cast<std::size_t>(e.day - 1)].ticklers[e.index];
    cols[0].add(e.day == lastday && i != first ? "" : walldaylabel(fit.cells.weekdayat(fit.cells.cellof(e.day) % 7), e.day),
                WallDone::open);
    lastday = e.day;
    cols[1].add(cp437text(walltrim(t.time)), WallDone::open);
    cols[2].add(cp437text(wallmark(t.done) + wallnametext(t)), t.done);
    cols[3].add(cp437text(walltrim(t.company)), WallDone::open);
    cols[4].add(cp437text(walltrim(t.phone)), WallDone::open);
  }
  st.weight = Weight::normal;
  for (int k = 0; k < 5; ++k) {
    st.width = c.x[k + 1] - c.x[k] - columngap;
    const auto l = s.text.layout(cols[k].text, st, cols[k].attrs.get());
    s.text.draw(l.get(), c.x[k], top + agendahead);
  }
}

}  // namespace exports
