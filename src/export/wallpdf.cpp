/*
 * Draws the months as PDF pages in two passes. The first fits every month and enters the agenda
 * texts in a shared TextStore, which gives the page total that the foot of each page needs; the
 * second draws each month's grid and then its agenda pages. The layouts made to measure a month's
 * ticklers are kept in its MonthFit and drawn from there. Fitting, laying out the store and
 * drawing must therefore follow in that order.
 */
#include "export/wallpdf.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <unordered_map>

#include "export/pangotext.h"
#include "export/pdfsurface.h"
#include "export/text.h"
#include "export/textstore.h"
#include "export/wallfit.h"
#include "export/wallpdfagenda.h"
#include "export/wallpdfpage.h"
#include "export/walltext.h"

namespace exports {
namespace {

constexpr double headband = 14;   // the weekday names over the grid
constexpr double numberband = 14;  // a cell's day number
constexpr double pad = 3;
constexpr double textsize = 7;
constexpr double gridline = 0.8;

// The width leaves pad free on both sides of the cell. The styles for special names and for "more"
// start from this one and lower its two lines to one.
TextStyle celltext(const WallPdfGrid& g) {
  TextStyle st;
  st.size = textsize;
  st.width = g.cellwidth - 2 * pad;
  st.lines = 2;
  return st;
}

// A tickler as its cell shows it: done struck through, N/A grey.
std::unique_ptr<PangoLayout, PangoFree> ticklerlayout(const PageText& text, const WallTickler& t, const TextStyle& st) {
  return text.layout(cp437text(wallcelltext(t)), st, doneattrs(t.done).get());
}

TextStyle specialstyle(const WallPdfGrid& g) {
  TextStyle st = celltext(g);
  st.italic = true;
  st.lines = 1;
  return st;
}

TextStyle morestyle(const WallPdfGrid& g) {
  TextStyle st = celltext(g);
  st.weight = Weight::bold;
  st.lines = 1;
  return st;
}

// A month's fit with the layouts of the cell ticklers it measured: those
// the cells show are drawn from them rather than laid out again.
struct MonthFit {
  WallFit fit;
  // Keyed by the tickler's address, so the months must stay where they are in memory from fitmonth
  // until daycell has looked its ticklers up.
  std::unordered_map<const WallTickler*, std::unique_ptr<PangoLayout, PangoFree>> layouts;
};

MonthFit fitmonth(const PageText& text, const WallMonth& m, const WallPdfGrid& g) {
  const TextStyle tick = celltext(g), special = specialstyle(g), more = morestyle(g);
  MonthFit f;
  WallMeasure measure;
  // The height left for texts: the day number's band is taken off at the top and a pad at the
  // bottom.
  measure.room = g.cellheight - numberband - pad;
  measure.special = [&](const std::string& s) { return PageText::height(text.layout(cp437text(s), special).get()); };
  measure.tickler = [&](const WallTickler& t) {
    // The first request for a tickler makes its layout; a later one finds it here and only reads
    // the height.
    auto& l = f.layouts[&t];
    if (!l) l = ticklerlayout(text, t, tick);
    return PageText::height(l.get());
  };
  // One measurement serves for any count, since the style holds the text to a single line.
  measure.more = PageText::height(text.layout(wallmore(1), more).get());
  f.fit = wallfit(m, measure);
  // A day's ticklers are measured from the first: those past the shown ones are not drawn.
  for (std::size_t i = 0; i < m.days.size() && i < f.fit.shown.size(); ++i) {
    const std::vector<WallTickler>& t = m.days[i].ticklers;
    // With 3 shown and 5 measured, the layouts of ticklers 3 and 4 are dropped, and the miss at 5
    // ends the loop, as none after it was measured either.
    for (std::size_t k = f.fit.shown[i]; k < t.size(); ++k)
      if (f.layouts.erase(&t[k]) == 0) break;
  }
  return f;
}

void daynumber(const WallSheet& s, const WallPdfGrid& g, double x, double y, int day, bool today, double grey) {
  TextStyle st;
  st.size = 9;
  // Black numbers, those of the month itself, are bold; the grey ones of neighbouring months are
  // not.
  st.weight = today || grey == 0 ? Weight::bold : Weight::normal;
  st.width = g.cellwidth - 2 * pad;
  st.align = PANGO_ALIGN_RIGHT;
  PangoLayout* l = s.text.kept(std::to_string(day), st);
  s.text.draw(l, x + pad, y + 1.5, grey);
  if (!today) return;
  PangoRectangle ink, logical;
  pango_layout_get_extents(l, &ink, &logical);
  const double w = static_cast<double>(ink.width) / PANGO_SCALE;
  const double right = x + g.cellwidth - pad;
  cairo_set_line_width(s.cr, 1.2);
  // The number is aligned right, so its ink ends near right. The frame starts 2.5 points before
  // the ink and is 4.5 wider than it, which puts its far side 2 points past right, still inside
  // the cell as pad is 3.
  cairo_rectangle(s.cr, right - w - 2.5, y + 1, w + 4.5, numberband - 1.5);
  cairo_stroke(s.cr);
}

void daycell(const WallSheet& s, const WallPdfGrid& g, const WallMonth& m, const MonthFit& f, int day, double x,
             double y) {
  const WallFit& fit = f.fit;
  daynumber(s, g, x, y, day, istoday(fit.cells, m.today, day), 0);
  const auto i = static_cast<std::size_t>(day - 1);
  // Runs down the cell: each text moves it by its own height, so that the special names, the
  // ticklers and the "more" line stack without overlapping.
  double at = y + numberband;
  if (i < m.days.size()) {
    const WallDay& d = m.days[i];
    for (std::size_t k = 0; k < fit.specials[i]; ++k)
      at += s.text.putkept(cp437text(walltrim(d.special[k])), specialstyle(g), x + pad, at, 0.3);
    // Each one shown was measured.
    for (std::size_t k = 0; k < fit.shown[i]; ++k) {
      // The lookup throws for a tickler without a layout, so fitmonth must keep every one that the
      // fit shows.
      PangoLayout* l = f.layouts.at(&d.ticklers[k]).get();
      s.text.draw(l, x + pad, at);
      at += PageText::height(l);
    }
  }
  if (fit.more(day) > 0) s.text.putkept(wallmore(static_cast<int>(fit.more(day))), morestyle(g), x + pad, at);
}

void outcell(const WallSheet& s, const WallPdfGrid& g, const WallFit& fit, const WallNeighbours& n, int cell,
             double x, double y) {
  cairo_set_source_rgb(s.cr, 0.93, 0.93, 0.93);
  cairo_rectangle(s.cr, x, y, g.cellwidth, g.cellheight);
  cairo_fill(s.cr);
  daynumber(s, g, x, y, fit.cells.outsideday(cell), false, 0.55);
  const WallCells& c = fit.cells;
  // The small month is at most 100 points wide and is centred: a cell of 110 gives min(104, 100) =
  // 100, with 5 free on each side.
  const double w = std::min(g.cellwidth - 2 * pad, 100.0), h = g.cellheight - numberband - pad;
  const double mx = x + (g.cellwidth - w) / 2, my = y + numberband;
  if (cell == n.prevcell) drawmini(s, wallprevmonth(c.year, c.month), c.weekstart, mx, my, w, h);
  if (cell == n.nextcell) drawmini(s, wallnextmonth(c.year, c.month), c.weekstart, mx, my, w, h);
}

// Lines run the whole grid's width and height, so that they join.
void gridlines(const WallSheet& s, const WallPdfGrid& g) {
  const double right = g.left + 7 * g.cellwidth, bottom = g.top + g.rows * g.cellheight;
  for (int r = 0; r <= g.rows; ++r) drawline(s, g.left, g.top + r * g.cellheight, right, g.top + r * g.cellheight, gridline);
  // These start a headband higher than the cells, so that the weekday names are boxed in as well.
  for (int c = 0; c <= 7; ++c) drawline(s, g.left + c * g.cellwidth, g.top - headband, g.left + c * g.cellwidth, bottom, gridline);
  drawline(s, g.left, g.top - headband, right, g.top - headband, gridline);
}

void monthpage(const WallSheet& s, const WallPdfGrid& g, const WallMonth& m, const MonthFit& f, PageNumbers& numbers,
               int page) {
  const WallFit& fit = f.fit;
  const WallCells& c = fit.cells;
  const WallNeighbours n = wallneighbours(c);
  drawtitle(s, walltitle(m));
  TextStyle head;
  head.size = 8;
  head.weight = Weight::bold;
  head.width = g.cellwidth;
  head.align = PANGO_ALIGN_CENTER;
  for (int col = 0; col < 7; ++col)
    s.text.putkept(wallweekdayname(c.weekdayat(col)), head, g.left + col * g.cellwidth, g.top - headband + 2.5);
  for (int cell = 0; cell < c.cells(); ++cell) {
    const double x = g.left + (cell % 7) * g.cellwidth, y = g.top + (cell / 7) * g.cellheight;
    if (const int day = c.dayat(cell)) daycell(s, g, m, f, day, x, y);
    else outcell(s, g, fit, n, cell, x, y);
  }
  // Drawn after the cells, because the grey fill of the outside cells would cover the inner half
  // of their lines.
  gridlines(s, g);
  // A neighbouring month that found no free cell in the grid is passed on to the foot.
  drawfoot(s, m, n.prevcell < 0, n.nextcell < 0, numbers, page);
}

// A page begins painted white: cairo, which keeps the region a page's
// drawing covers, then holds one rectangle rather than one per line of text.
void blankpage(cairo_t* cr) {
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
}

// The months fitted on this thread (their cells' layouts are the page's)
// while a thread of its own names each fitted month's agenda texts in the
// store. The pages the fits make.
int fitmonths(const WallSheet& sheet, TextStore& store, const std::vector<WallMonth>& months, const WallPage& page,
              std::size_t rows, std::vector<MonthFit>& fits, std::vector<AgendaTexts>& agendas) {
  // Both vectors get their full size before the thread starts, so no element moves while the two
  // threads work on them.
  fits.resize(months.size());
  agendas.resize(months.size());
  const AgendaStyles styles = agendastyles(sheet, store);
  // The number of months whose fit is complete. The release store paired with the acquire load
  // makes fits[k] readable on the naming thread once the count is past k.
  std::atomic<std::size_t> fitted{0};
  // Declared after all that it uses, and joined when the function is left, so every agenda is
  // named before the caller goes on.
  std::jthread naming([&] {
    for (std::size_t k = 0; k < months.size(); ++k) {
      // The wait blocks only while the count still equals n, so a month released between the load
      // and the wait is not missed.
      for (std::size_t n; (n = fitted.load(std::memory_order_acquire)) <= k;) fitted.wait(n);
      agendas[k] = agendatexts(store, styles, months[k], fits[k].fit, rows);
    }
  });
  const auto release = [&](std::size_t k) {
    fitted.store(k, std::memory_order_release);
    fitted.notify_one();
  };
  int pages = 0;
  try {
    for (std::size_t k = 0; k < months.size(); ++k) {
      fits[k] = fitmonth(sheet.text, months[k], wallpdfgrid(months[k], page));
      pages += 1 + static_cast<int>(agendapages(fits[k].fit.agenda.size(), rows).size());
      release(k + 1);
    }
  } catch (...) {
    // Must come before the exception leaves: the thread's destructor joins, and would wait for
    // ever on a count that nobody raises any more.
    release(months.size());  // the naming comes to its end, over what fits there are
    throw;
  }
  return pages;
}

}  // namespace

WallPdfGrid wallpdfgrid(const WallMonth& month, const WallPage& page) {
  // The sides are told apart by length, so a paper given either way round yields the same page.
  const double lng = std::max(page.paper.width, page.paper.height), shrt = std::min(page.paper.width, page.paper.height);
  WallPdfGrid g{};
  g.width = page.portrait ? shrt : lng;
  g.height = page.portrait ? lng : shrt;
  g.rows = wallcells(month).rows;
  g.left = pagemargin;
  g.top = pagemargin + titleband + headband;
  g.cellwidth = (g.width - 2 * pagemargin) / 7;
  // The height between the weekday names and the foot is shared by the rows, so a month of six
  // rows has lower cells than one of four.
  g.cellheight = (g.height - pagemargin - footband - g.top) / g.rows;
  return g;
}

Pdf wallpdf(const std::vector<WallMonth>& months, const WallPage& page) {
  Pdf pdf;
  // Leaves before months.front() is touched; the result has no bytes.
  if (months.empty()) return pdf;
  // The page's width and height depend on the paper alone, so the first month's serve for all
  // pages.
  const WallPdfGrid first = wallpdfgrid(months.front(), page);
  PdfSurface doc(stringsink(pdf.bytes), first.width, first.height, cp437text(walltitle(months.front())));
  const PageText text(doc.cr());
  // Every agenda's texts are named first, to be laid out all together.
  std::size_t ticklers = 0;
  for (const WallMonth& m : months)
    for (const WallDay& d : m.days) ticklers += d.ticklers.size();
  TextStore store(text, layoutthreads(ticklers));
  const WallSheet sheet{doc.cr(), text, first.width, first.height};
  const std::size_t rows = agendarows(sheet);
  std::vector<MonthFit> fits;
  std::vector<AgendaTexts> agendas;
  pdf.pages = fitmonths(sheet, store, months, page, rows, fits, agendas);
  // Possible only now that fitmonths has returned and its thread has entered the last text.
  store.layout();
  GlyphBatch batch(doc.cr());
  PageNumbers numbers(sheet, pdf.pages);
  int at = 0;
  for (std::size_t k = 0; k < months.size(); ++k) {
    blankpage(doc.cr());
    monthpage(sheet, wallpdfgrid(months[k], page), months[k], fits[k], numbers, ++at);
    // Frees the month's layouts once they are drawn; the fit itself stays, as its agenda is still
    // to be paged.
    fits[k].layouts.clear();
    cairo_show_page(doc.cr());
    const AgendaFoot foot(sheet, months[k]);
    // The same rows went into the count in fitmonths, so the pages drawn here add up to pdf.pages.
    for (std::size_t start : agendapages(fits[k].fit.agenda.size(), rows)) {
      blankpage(doc.cr());
      drawagenda(sheet, store, batch, months[k], agendas[k], start, rows);
      foot.draw(numbers, ++at);
      cairo_show_page(doc.cr());
    }
  }
  // The bytes are complete only after finish. A failure is reported as an empty result with no
  // pages, never as a partial file.
  if (!doc.finish()) pdf.bytes.clear();
  if (pdf.bytes.empty()) pdf.pages = 0;
  return pdf;
}

}  // namespace exports
