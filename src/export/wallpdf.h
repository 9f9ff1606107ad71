// The wall calendar as PDF (cairo, text laid out by Pango in DejaVu Sans,
// fonts embedded): a landscape page a month, each tickler written in its
// day cell, followed by agenda pages for the ticklers that did not fit.
#pragma once

#include <vector>

#include "export/paper.h"
#include "export/pdf.h"
#include "export/wallmodel.h"

namespace exports {

struct WallPage {
  Paper paper = paper_a4;
  bool portrait = false;  // else landscape, whichever way round the paper is given
};

// Where a month's day cells lie, in points from the page's top left: cell
// (row r, column c) spans left + c * cellwidth .. + cellwidth and top + r *
// cellheight .. + cellheight.
struct WallPdfGrid {
  double width, height;  // the page
  double left, top, cellwidth, cellheight;
  int rows;
};
WallPdfGrid wallpdfgrid(const WallMonth& month, const WallPage& page);

Pdf wallpdf(const std::vector<WallMonth>& months, const WallPage& page);

}  // namespace exports
