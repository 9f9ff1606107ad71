/*
 * Draws the parts that the calendar's pages have in common. Code page 437 strings pass through
 * cp437text before they are laid out. The legend and foot texts are either drawn straight on the
 * page by drawfoot or recorded once by AgendaFoot, and both finish by having PageNumbers draw the
 * number. PageNumbers and AgendaFoot keep a reference to their sheet, so the sheet must outlive
 * them.
 */
#include "export/wallpdfpage.h"

#include <algorithm>

#include "export/text.h"
#include "export/walltext.h"

namespace exports {
namespace {

constexpr double footsize = 7;

double foottop(const WallSheet& s) { return s.height - pagemargin - footband + 6; }

// A foot text in a third of the page's width.
TextStyle footstyle(const WallSheet& s) {
  TextStyle st;
  st.size = footsize;
  // A third less a gap of 8: on a page 792 wide, (792 - 56) / 3 - 8 is about 237.3.
  st.width = (s.width - 2 * pagemargin) / 3 - 8;
  st.lines = 3;
  return st;
}

TextStyle numberstyle(const WallSheet& s) {
  TextStyle st = footstyle(s);
  st.align = PANGO_ALIGN_RIGHT;
  st.lines = 1;
  return st;
}

// The legend and the model's foot texts, kept layouts drawn on `cr`.
void foottexts(const WallSheet& s, cairo_t* cr, const WallMonth& m) {
  const double top = foottop(s);
  const TextStyle st = footstyle(s);
  double y = top;
  for (const std::string& text : {cp437text(walllegend()), cp437text(wallfoot(m))}) {
    PangoLayout* l = s.text.kept(text, st);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, pagemargin, y);
    pango_cairo_show_layout(cr, l);
    // The legend may wrap, so the step down is its laid-out height, not a fixed line.
    y += PageText::height(l) + 2;
  }
}

}  // namespace

// Page K's id sits at index K - 1. A negative count is raised to 0 before the cast, which would
// otherwise turn it into a huge number of texts.
PageNumbers::PageNumbers(const WallSheet& sheet, int pages)
    : sheet_(sheet), store_(sheet.text, layoutthreads(static_cast<std::size_t>(std::max(pages, 0)))) {
  const int style = store_.style(numberstyle(sheet));
  for (int k = 1; k <= pages; ++k) ids_.push_back(store_.id(wallpageof(k, pages), style));
  store_.layout();
}

void PageNumbers::draw(int page) {
  // A page outside 1..pages makes at() throw; page 0 wraps to a huge index and throws too.
  const TextStore::Id id = ids_.at(static_cast<std::size_t>(page - 1));
  store_.ready(id);
  store_.show(id, sheet_.width - pagemargin - numberstyle(sheet_).width, foottop(sheet_));
}

std::unique_ptr<PangoAttrList, PangoFree> doneattrs(WallDone done) {
  std::unique_ptr<PangoAttrList, PangoFree> attrs(pango_attr_list_new());
  // The list takes ownership of the attribute, which covers the whole text unless given a range.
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
  // Eight lines hold the month, the weekdays and up to six weeks. In a box 90 wide and 38 high
  // this is min(4.75, 8.04), so the height decides.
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

AgendaFoot::AgendaFoot(const WallSheet& sheet, const WallMonth& month) : sheet_(sheet) {
  const cairo_rectangle_t page{0, 0, sheet.width, sheet.height};
  form_.reset(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &page));
  cairo_t* cr = cairo_create(form_.get());
  foottexts(sheet, cr, month);
  // This drops only the context's reference to the surface; form_ still owns the recording.
  cairo_destroy(cr);
}

void AgendaFoot::draw(PageNumbers& numbers, int page) const {
  cairo_set_source_surface(sheet_.cr, form_.get(), 0, 0);
  cairo_paint(sheet_.cr);
  numbers.draw(page);
}

void drawfoot(const WallSheet& s, const WallMonth& m, bool prev, bool next, PageNumbers& numbers, int page) {
  const double top = foottop(s);
  const double third = (s.width - 2 * pagemargin) / 3;
  foottexts(s, s.cr, m);
  const double miniw = std::min(third / 2 - 8, 90.0);
  const WallCells c = wallcells(m);
  // The previous month starts the middle third and the next month ends 8 short of its right edge:
  // on a page 792 wide, x runs from about 273.3 to 363.3 and from 420.7 to 510.7.
  if (prev) drawmini(s, wallprevmonth(c.year, c.month), c.weekstart, pagemargin + third, top, miniw, footband - 8);
  if (next)
    drawmini(s, wallnextmonth(c.year, c.month), c.weekstart, pagemargin + 2 * third - miniw - 8, top, miniw,
             footband - 8);
  numbers.draw(page);
}

}  // namespace exports
