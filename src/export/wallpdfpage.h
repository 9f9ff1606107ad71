// What the month pages and the agenda pages of the wall calendar's PDF
// share: the page's bands, the foot, the small calendars.
#pragma once

#include <cairo.h>

#include <memory>
#include <vector>

#include "export/pangotext.h"
#include "export/textstore.h"
#include "export/wallcal.h"
#include "export/wallfit.h"
#include "export/wallmodel.h"

namespace exports {

inline constexpr double pagemargin = 28;
inline constexpr double titleband = 30;
inline constexpr double footband = 46;

struct WallSheet {
  cairo_t* cr;
  const PageText& text;
  double width, height;
};

// How a tickler's name shows: struck through when done, grey when N/A.
std::unique_ptr<PangoAttrList, PangoFree> doneattrs(WallDone done);

// The month's title in the title band.
void drawtitle(const WallSheet& sheet, const std::string& cp437);
// "page K of N" of each of a document's N pages, laid out together once N
// is known (on threads of their own for many pages), each drawn as Pango
// would draw it.
class PageNumbers {
 public:
  PageNumbers(const WallSheet& sheet, int pages);
  // Page K's (from 1) at the foot's right.
  void draw(int page);

 private:
  const WallSheet& sheet_;
  TextStore store_;
  std::vector<TextStore::Id> ids_;
};

// The foot: the legend and the model's foot texts on the left, the small
// calendars of the neighbouring months that have no cell of their own in
// the middle, "page K of N" on the right.
void drawfoot(const WallSheet& sheet, const WallMonth& month, bool prev, bool next, PageNumbers& numbers, int page);
// The foot of a month's agenda pages, where it is the same on each but for
// "page K of N": recorded once and painted on each page, so that the PDF
// holds it once, as a form, instead of drawing it again page after page.
class AgendaFoot {
 public:
  AgendaFoot(const WallSheet& sheet, const WallMonth& month);
  void draw(PageNumbers& numbers, int page) const;

 private:
  const WallSheet& sheet_;
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> form_{nullptr, cairo_surface_destroy};
};
// A small calendar of `month` in the box (x, y, w, h).
void drawmini(const WallSheet& sheet, WallDate month, int weekstart, double x, double y, double w, double h);
// Solid lines from (x0, y0) to (x1, y1).
void drawline(const WallSheet& sheet, double x0, double y0, double x1, double y1, double width);

}  // namespace exports
