#include "export/wallpdfpage.h"

#include <algorithm>

#include "export/glyphbatch.h"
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

// An agenda row's texts, each one line cut with an ellipsis at its
// column's width. Their layouts are kept: days, times, names and companies
// come back row after row.
struct AgendaRow {
  std::string text[5];
  WallDone done = WallDone::open;  // the name's
};

// The attributes of each kind of tickler, by WallDone.
using DoneAttrs = std::unique_ptr<PangoAttrList, PangoFree>[3];

double drawrow(const WallSheet& s, GlyphBatch& batch, const Columns& c, const DoneAttrs& attrs, const AgendaRow& row,
               double y) {
  TextStyle st;
  st.size = agendasize;
  double height = 0;
  for (int k = 0; k < 5; ++k) {
    st.width = c.x[k + 1] - c.x[k] - columngap;
    const WallDone done = k == 2 ? row.done : WallDone::open;
    PangoLayout* l = s.text.kept(row.text[k], st, static_cast<int>(done), attrs[static_cast<std::size_t>(done)].get());
    batch.add(l, c.x[k], y);
    height = std::max(height, PageText::height(l));
  }
  return height;
}

}  // namespace

std::unique_ptr<PangoAttrList, PangoFree> doneattrs(WallDone done) {
  std::unique_ptr<PangoAttrList, PangoFree> attrs(pango_attr_list_new());
  if (done == WallDone::done) pango_attr_list_insert(attrs.get(), pango_attr_strikethrough_new(TRUE));
  if (done == WallDone::na) pango_attr_list_insert(attrs.get(), pango_attr_foreground_new(0x7777, 0x7777, 0x7777));
  return attrs;
}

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
  s.text.putkept(cp437text(cp437), st, pagemargin, pagemargin);
}

void drawmini(const WallSheet& s, WallDate month, int weekstart, double x, double y, double w, double h) {
  const MiniMonth m = minimonth(month, weekstart);
  const double line = std::min(h / 8, w / 7 / 1.6);
  TextStyle st;
  st.size = line / 1.2;
  st.weight = Weight::bold;
  st.width = w;
  st.align = PANGO_ALIGN_CENTER;
  s.text.putkept(std::string(wallmonthname(m.month)) + " " + std::to_string(m.year), st, x, y, 0.45);
  st.width = w / 7;
  st.align = PANGO_ALIGN_RIGHT;
  st.weight = Weight::normal;
  for (int c = 0; c < 7; ++c)
    s.text.putkept(std::string(wallweekdayname((weekstart + c) % 7), 2), st, x + c * w / 7, y + line, 0.45);
  for (int r = 0; r < m.rows; ++r)
    for (int c = 0; c < 7; ++c)
      if (const int d = m.day[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)])
        s.text.putkept(std::to_string(d), st, x + c * w / 7, y + (r + 2) * line, 0.45);
}

void drawfoot(const WallSheet& s, const WallMonth& m, bool prev, bool next, int page, int pages) {
  const double top = s.height - pagemargin - footband + 6;
  const double third = (s.width - 2 * pagemargin) / 3;
  TextStyle st;
  st.size = footsize;
  st.width = third - 8;
  st.lines = 3;
  const double h = s.text.putkept(cp437text(walllegend()), st, pagemargin, top);
  s.text.putkept(cp437text(wallfoot(m)), st, pagemargin, top + h + 2);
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
  // The page's texts are gathered: drawn one by one, each would be a run
  // of the PDF's text of its own, and a page holds hundreds.
  GlyphBatch batch(s.cr);
  for (int k = 0; k < 5; ++k) batch.add(s.text.kept(heads[k], st), c.x[k], top);
  drawline(s, pagemargin, top + agendahead - 2, s.width - pagemargin, top + agendahead - 2, 0.5);
  const DoneAttrs attrs = {doneattrs(WallDone::open), doneattrs(WallDone::done), doneattrs(WallDone::na)};
  int lastday = 0;
  double y = top + agendahead;
  for (std::size_t i = first; i < first + count && i < fit.agenda.size(); ++i) {
    const AgendaEntry& e = fit.agenda[i];
    const WallTickler& t = m.days[static_cast<std::size_t>(e.day - 1)].ticklers[e.index];
    AgendaRow row;
    if (e.day != lastday || i == first)
      row.text[0] = walldaylabel(fit.cells.weekdayat(fit.cells.cellof(e.day) % 7), e.day);
    lastday = e.day;
    row.text[1] = cp437text(walltrim(t.time));
    row.text[2] = cp437text(wallmark(t.done) + wallnametext(t));
    row.text[3] = cp437text(walltrim(t.company));
    row.text[4] = cp437text(walltrim(t.phone));
    row.done = t.done;
    y += drawrow(s, batch, c, attrs, row, y);
  }
  batch.flush();
}

}  // namespace exports
