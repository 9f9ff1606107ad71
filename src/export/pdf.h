// The report as a PDF: one sheet per printed page, in a monospaced font
// that has the PC's box-drawing characters and pictures, laid out so that
// the header's page length fills the paper and box lines join across
// cells. The sheets go to the output as they are finished.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "export/pagesink.h"
#include "export/paper.h"

namespace exports {

struct PdfLayout {
  int columns = 80;   // the report's width with its left margin
  int pagelen = 60;   // printer lines per sheet
  Paper paper = paper_a4;
  std::string title;  // the document's title; may be empty
};

// The layout of a report, for a PDF file and for the spooler's job alike:
// the report's 80 columns with the left margin before them (a margin below
// 0 is none, as the report channel writes it; the widest line the channel
// takes is 256), `pagelen` lines a sheet. A page length below 3 leaves the
// report one endless page, cut into sheets of 60 lines.
PdfLayout reportpdflayout(int margin, int pagelen, const Paper& paper, const std::string& title);

// Where the character cells lie on the sheet, in points from the top left.
struct PdfGeometry {
  double left, top, colpitch, linepitch;
};
PdfGeometry pdfgeometry(const PdfLayout& layout);

// The document, written to `out` a sheet at a time. A page longer than the
// sheet goes on over the next one; a line wider than the layout's columns
// is drawn narrower to fit. No page at all makes no document.
class PdfPages : public LinePages {
 public:
  // Sheets finished so far.
  virtual int sheets() const = 0;
};
std::unique_ptr<PdfPages> pdfpages(const PdfLayout& layout, ByteSink out);

struct Pdf {
  std::string bytes;  // empty when nothing was printed or rendering failed
  int pages = 0;
};
// A printer stream read as paper (stream.h), as a PDF.
Pdf streampdf(std::string_view stream, const PdfLayout& layout);

}  // namespace exports
