// The printer stream as PDF, read back by the poppler tools: its pages,
// its text, its paper and the pixels of its box lines.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "common/tempdir.h"
#include "export/paper.h"
#include "export/pdf.h"
#include "export/stream.h"
#include "export/text.h"
#include "export_fixture.h"
#include "pdf_image.h"

// For the leak checker of the sanitizer build: fontconfig's parsed
// configuration and the patterns cairo keeps in its font caches live as
// long as the process; they are not leaks of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

using namespace exportfix;

exports::PdfLayout layout(exports::Paper paper = exports::paper_a4) {
  exports::PdfLayout l;
  l.columns = columns;
  l.pagelen = pagelen;
  l.paper = paper;
  l.title = "CALENDAR GENERATOR - DECEMBER 2026";
  return l;
}

std::string info(const std::string& pdf, const std::string& field) {
  std::istringstream in(shellout("pdfinfo " + pdf));
  for (std::string line; std::getline(in, line);)
    if (line.rfind(field + ":", 0) == 0) return line.substr(line.find_first_not_of(' ', field.size() + 1));
  return "";
}

class Pdf : public ::testing::Test {
 protected:
  TempDir dir{"pdftest"};
  std::string written(const std::string& stream, const exports::PdfLayout& l = layout()) {
    const std::string path = (dir.path() / "report.pdf").string();
    const exports::Pdf pdf = exports::streampdf(stream, l);
    EXPECT_FALSE(pdf.bytes.empty());
    std::ofstream(path, std::ios::binary) << pdf.bytes;
    return path;
  }
};

TEST_F(Pdf, OnePagePerFormFeedWithTitleAndPaper) {
  for (int pages : {1, 3, 12}) {
    const std::string stream = reportstream(pages);
    const exports::Pdf pdf = exports::streampdf(stream, layout());
    EXPECT_EQ(pdf.pages, pages);
    const std::string path = written(stream);
    EXPECT_EQ(info(path, "Pages"), std::to_string(pages));
    EXPECT_EQ(info(path, "Title"), "CALENDAR GENERATOR - DECEMBER 2026");
    EXPECT_NE(info(path, "Page size").find("(A4)"), std::string::npos);
  }
  EXPECT_NE(info(written(reportstream(1), layout(exports::paper_letter)), "Page size").find("(letter)"),
            std::string::npos);
}

TEST_F(Pdf, NothingPrintedMakesNoPdf) {
  EXPECT_EQ(exports::streampdf("\x1b@\f\x1b@\f", layout()).pages, 0);
  EXPECT_TRUE(exports::streampdf("\x1b@\f", layout()).bytes.empty());
}

// Read at the cell pitch, the text of each page is the printed page decoded
// to UTF-8, line for line, box corners and joins included.
TEST_F(Pdf, TextOfEachPageIsThePrintedPage) {
  const std::string stream = reportstream(2);
  const exports::PdfGeometry g = exports::pdfgeometry(layout());
  const std::string text = shellout("pdftotext -layout -fixed " + std::to_string(g.colpitch) + " " + written(stream) + " -");
  const std::vector<std::string> pages = split(text, '\f');
  const std::vector<std::string> expected = split(exports::streamutf8(stream, pagelen), '\f');
  ASSERT_EQ(pages.size(), 3u);  // the last form feed ends the text
  const std::string indent(static_cast<std::size_t>(std::lround(g.left / g.colpitch)), ' ');
  for (std::size_t p = 0; p < 2; ++p) {
    std::vector<std::string> want = split(expected[p], '\n');
    want.pop_back();
    for (std::string& line : want) line = line.empty() ? line : indent + line;
    std::vector<std::string> got = split(pages[p], '\n');
    while (!got.empty() && got.back().empty()) got.pop_back();
    EXPECT_EQ(got, want) << "page " << p + 1;
  }
  for (const char* glyph : {"┌", "┬", "┐", "├", "┼", "┤", "└", "┴", "┘", "│", "─", "Müller", "café, crème; résumé"})
    EXPECT_NE(pages[0].find(glyph), std::string::npos) << glyph;
}

// The darkest pixel of a row within a cell's width round x (points).
unsigned char darkest(const Image& img, double x, double halfwidth, int y, double scale) {
  unsigned char best = 255;
  for (int px = static_cast<int>((x - halfwidth) * scale); px <= static_cast<int>((x + halfwidth) * scale); ++px)
    best = std::min(best, img.at(px, y));
  return best;
}

// Down every column of the grid the line is dark on every pixel row from
// the top rule to the bottom rule: the glyphs of the cells join.
TEST_F(Pdf, GridLinesAreContinuous) {
  const Image img = rendered(written(reportstream(1)), dir.path().string());
  ASSERT_GT(img.width, 0);
  const exports::PdfGeometry g = exports::pdfgeometry(layout());
  const double scale = 150.0 / 72.0;
  const double top = g.top + 1.5 * g.linepitch, bottom = g.top + 13.5 * g.linepitch;  // rows 2 and 14: the rules
  for (int col = 0; col < 8; ++col) {
    const double x = g.left + (margin + col * 11 + 0.5) * g.colpitch;
    int gaps = 0;
    for (int y = static_cast<int>(top * scale) + 1; y < static_cast<int>(bottom * scale); ++y)
      if (darkest(img, x, g.colpitch / 4, y, scale) > 128) ++gaps;
    EXPECT_EQ(gaps, 0) << "grid column " << col;
  }
  // And across: the top rule has no gap from the first corner to the last.
  int gaps = 0;
  const int y = static_cast<int>(top * scale);
  for (int px = static_cast<int>((g.left + (margin + 0.5) * g.colpitch) * scale);
       px < static_cast<int>((g.left + (margin + 77.5) * g.colpitch) * scale); ++px) {
    unsigned char best = 255;
    for (int dy = -3; dy <= 3; ++dy) best = std::min(best, img.at(px, y + dy));
    if (best > 128) ++gaps;
  }
  EXPECT_EQ(gaps, 0);
}

TEST(Paper, FromLocaleAndMediaOption) {
  struct Case { const char* lc_all; const char* lc_paper; const char* lang; const char* command; double width; };
  const Case cases[] = {
      {"", "en_US.UTF-8", "de_DE.UTF-8", "lp", 612},
      {"", "", "en_CA.UTF-8", "lp -d office", 612},
      {"", "de_DE.UTF-8", "en_US.UTF-8", "lp", 595.2756},
      {"fr_FR.UTF-8", "en_US.UTF-8", "", "lp", 595.2756},
      {"C", "", "", "lp", 595.2756},
      {"", "en_US.UTF-8", "", "lp -o media=A4", 595.2756},
      {"", "de_DE", "", "lp -d x -o media=Letter", 612},
      {"", "", "", "lp -o media=iso_a5_148x210mm", 419.5276},
      {"", "", "", "lp -o media=na_legal_8.5x14in,tray1", 612},
      {"", "en_US", "", "lp -o media=nonsense", 612},
  };
  for (const Case& c : cases) {
    setenv("LC_ALL", c.lc_all, 1);
    setenv("LC_PAPER", c.lc_paper, 1);
    setenv("LANG", c.lang, 1);
    EXPECT_NEAR(exports::paperforcommand(c.command).width, c.width, 0.01) << c.command << " " << c.lc_paper;
  }
  exports::Paper legal{};
  EXPECT_TRUE(exports::papernamed("na_legal_8.5x14in", legal));
  EXPECT_NEAR(legal.height, 1008, 0.01);
  EXPECT_FALSE(exports::papernamed("iso_a4_210x", legal));
}

}  // namespace
