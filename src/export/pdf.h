// The printer stream as a PDF: one page per printed page, in a monospaced
// font that has the PC's box-drawing characters, laid out so that the
// header's page length fills the paper and box lines join across cells.
#pragma once

#include <string>
#include <string_view>

#include "export/paper.h"

namespace exports {

struct PdfLayout {
  int columns = 80;   // the report's width with its left margin
  int pagelen = 60;   // printer lines per page
  Paper paper = paper_a4;
  std::string title;  // the document's title; may be empty
};

// The layout of a report's printer stream, for a PDF file and for the
// spooler's job alike: the report's 80 columns with the left margin before
// them (a margin below 0 is none, as the report channel writes it; the
// widest line the channel takes is 256), `pagelen` lines a page.
PdfLayout reportpdflayout(int margin, int pagelen, const Paper& paper, const std::string& title);

// Where the character cells lie on the page, in points from the top left.
struct PdfGeometry {
  double left, top, colpitch, linepitch;
};
PdfGeometry pdfgeometry(const PdfLayout& layout);

struct Pdf {
  std::string bytes;  // empty when nothing was printed or rendering failed
  int pages = 0;
};
Pdf streampdf(std::string_view stream, const PdfLayout& layout);

}  // namespace exports
