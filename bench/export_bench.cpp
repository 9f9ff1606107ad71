// The printer stream of a report turned into PDF (cairo) and into UTF-8
// text: a 20-page and a 200-page report of calendar pages, each page a
// box-drawn month grid with its headings and tickler lines with address
// and phone lines, as the monthly calendar prints them. Prints the median
// of several runs.
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "export/pdf.h"
#include "median.h"
#include "export/text.h"

namespace {

constexpr int pagelen = 66, body = 64, margin = 2;

std::string boxrule(char left, char join, char right) {
  std::string s(margin, ' ');
  s += left;
  for (int d = 0; d < 7; ++d) s += std::string(10, '\xc4') + (d < 6 ? join : right);
  return s + "\r\n";
}

// One page: the grid (6 weeks of 3 rows), then tickler lines to the body's end.
std::string page(std::mt19937& rng) {
  static const char* names[] = {"Jack Chen", "Karen Hughes", "Louis Larsen", "M\x81ller, J\x81rgen", "Nick Dubois"};
  static const char* notes[] = {"Call", "Quote", "Renewal", "Follow up", "Meet"};
  std::string s = std::string(margin + 33, ' ') + "DECEMBER  2026\r\n\r\n";
  s += boxrule('\xda', '\xc2', '\xbf');
  int lines = 3;
  for (int w = 0; w < 6; ++w) {
    for (int r = 0; r < 3; ++r, ++lines) {
      std::string row = std::string(margin, ' ') + '\xb3';
      for (int d = 0; d < 7; ++d) {
        char cell[16];
        std::snprintf(cell, sizeof cell, "%10d", w * 7 + d + 1);
        row += (r == 0 ? std::string(cell) : std::string(10, ' ')) + '\xb3';
      }
      s += row + "\r\n";
    }
    s += w < 5 ? boxrule('\xc3', '\xc5', '\xb4') : boxrule('\xc0', '\xc1', '\xd9');
    ++lines;
  }
  for (s += "\r\n"; ++lines < body;) {
    char line[160];
    std::snprintf(line, sizeof line, "%*s %02u %02u:%02ua CLIENTS  %-20s NO     %-10s Discuss the contract\r\n", margin, "",
                  static_cast<unsigned>(rng() % 31 + 1), static_cast<unsigned>(rng() % 12 + 1),
                  static_cast<unsigned>(rng() % 60), names[rng() % 5], notes[rng() % 5]);
    s += line;
  }
  return s + "\f";
}

std::string report(int pages) {
  std::mt19937 rng(7);
  std::string s = "\x1b@";
  for (int p = 0; p < pages; ++p) s += page(rng);
  return s + "\x1b@\f";
}

}  // namespace

int main() {
  exports::PdfLayout layout;
  layout.columns = 80 + margin;
  layout.pagelen = pagelen;
  layout.title = "CALENDAR GENERATOR - DECEMBER 2026";
  std::printf("%-28s %10s %10s %12s %8s\n", "report", "bytes in", "PDF bytes", "PDF median", "target");
  for (int pages : {20, 200}) {
    const std::string stream = report(pages);
    exports::Pdf pdf;
    const double ms = medianms(pages == 20 ? 21 : 7, [&] { pdf = exports::streampdf(stream, layout); });
    std::printf("%4d pages (%d in the PDF)%s %10zu %10zu %9.1f ms %5d ms\n", pages, pdf.pages, pages < 100 ? " " : "",
                stream.size(), pdf.bytes.size(), ms, pages == 20 ? 50 : 300);
    std::size_t size = 0;
    const double utf8 = medianms(7, [&] { size = exports::streamutf8(stream, pagelen).size(); });
    std::printf("%4d pages as UTF-8 text       %10zu %10zu %9.1f ms\n", pages, stream.size(), size, utf8);
  }
}
