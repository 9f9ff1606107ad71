// The wall calendar as PDF, read back with the poppler tools and qpdf:
// every tickler's name inside its day's cell or on its month's agenda
// pages, the pages counted and sized as asked, the fonts embedded, the
// file sound and the grid's lines unbroken.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "common/shell.h"
#include "common/tempdir.h"
#include "export/wallpdf.h"
#include "pdf_image.h"
#include "wall_fixture.h"

namespace {

using namespace wallfix;

struct Word {
  double x0, y0, x1, y1;
  std::string text;
};
using Page = std::vector<Word>;

// Each entity is replaced until none is left, and "&amp;" comes last: "&amp;lt;" ends as the text
// "&lt;" and is not decoded again to "<".
std::string unescaped(std::string s) {
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""},
                                 {"&apos;", "'"}, {"&amp;", "&"}})
    for (std::size_t at; (at = s.find(from)) != std::string::npos;) s.replace(at, from.size(), to);
  return s;
}

// The words of every page with their boxes (pdftotext -bbox).
std::vector<Page> words(const std::string& pdf) {
  const std::string html = shellout("pdftotext -bbox " + pdf + " -");
  // One pattern finds both tags in document order, so each word follows the page it belongs to.
  // Only the word alternative fills the five groups.
  const std::regex tag("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>");
  std::vector<Page> pages;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), tag); it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    // A group that took no part in the match has length 0, while a matched xMin has at least one
    // character, so an empty first group means a page tag.
    if (m[1].length() == 0) {
      // A page without words still gets its entry, which keeps the size of the result equal to the
      // page count.
      pages.emplace_back();
    } else if (!pages.empty()) {
      pages.back().push_back(Word{std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), unescaped(m[5])});
    }
  }
  return pages;
}

// Every word is followed by one space, so a phrase of several words can be searched for whatever
// gaps the layout left between them.
std::string pagetext(const Page& page) {
  std::string s;
  for (const Word& w : page) s += w.text + " ";
  return s;
}

class WallPdf : public ::testing::Test {
 protected:
  TempDir dir{"wallpdftest"};
  // Each call overwrites the same wall.pdf, so a test must finish reading one file before it
  // writes the next. The optional pages takes the exporter's own count, to be held against what
  // the tools find.
  std::string written(const std::vector<WallMonth>& months, const exports::WallPage& page, int* pages = nullptr) {
    const std::string path = (dir.path() / "wall.pdf").string();
    const exports::Pdf pdf = exports::wallpdf(months, page);
    EXPECT_FALSE(pdf.bytes.empty());
    if (pages != nullptr) *pages = pdf.pages;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // a tool opens it.
    std::ofstream(path, std::ios::binary) << pdf.bytes;
    return path;
  }
};

// The day of the cell a word's middle lies in, 0 for none of the month's.
int dayunder(const WallMonth& m, const exports::WallPdfGrid& g, const Word& w) {
  // The middle decides, so a box that pokes slightly over a cell's edge still counts for the cell
  // that holds most of it.
  const double x = (w.x0 + w.x1) / 2, y = (w.y0 + w.y1) / 2;
  // This must come before the casts below: they truncate towards zero, so a point just left of or
  // above the grid would otherwise land in column or row 0.
  if (x < g.left || y < g.top || x >= g.left + 7 * g.cellwidth || y >= g.top + g.rows * g.cellheight) return 0;
  const int cell = static_cast<int>((y - g.top) / g.cellheight) * 7 + static_cast<int>((x - g.left) / g.cellwidth);
  // Cells count from 0 along the rows. Row 2, column 3 is cell 17; if day 1 sits in cell 3, that
  // is day 17 - 3 + 1 = 15.
  const int day = cell - cellofday(m, 1) + 1;
  return day >= 1 && day <= static_cast<int>(m.days.size()) ? day : 0;
}

// Checks one month's page and its agenda pages from `at`; returns the page after them.
std::size_t checkmonth(const WallMonth& m, const exports::WallPage& paper, const std::vector<Page>& pages,
                       std::size_t at, const std::string& what) {
  // The name carries its own date: in T1021507 the groups are month 02 and day 15. The whole word
  // must match, so a name cut short or run into another text is not counted and shows up in the
  // totals.
  const std::regex name("T\\d(\\d\\d)(\\d\\d)\\d\\d");
  const exports::WallPdfGrid g = exports::wallpdfgrid(m, paper);
  // All three are keyed by day. A day never met reads as 0, so the sums at the end need no test
  // for missing entries.
  std::map<int, int> incell, more, agenda;
  std::set<std::string> seen;
  const Page& page = pages.at(at);
  // Searching backwards from position 0 matches only at the very start: the page must open with
  // the first word of the month's title.
  EXPECT_EQ(pagetext(page).rfind(m.title.substr(0, m.title.find(' ')), 0), 0u) << what;
  for (std::size_t i = 0; i < page.size(); ++i) {
    std::smatch s;
    const int day = dayunder(m, g, page[i]);
    if (std::regex_match(page[i].text, s, name)) {
      EXPECT_EQ(std::stoi(s[1]), m.month) << what << " " << page[i].text;
      EXPECT_EQ(std::stoi(s[2]), day) << what << " " << page[i].text << " is not in its day's cell";
      EXPECT_TRUE(seen.insert(page[i].text).second) << page[i].text;
      ++incell[day];
    }
    // "+ N more" arrives as three words, and N is credited to the cell in which "more" lies.
    if (page[i].text == "more" && i >= 2 && page[i - 2].text == "+") more[day] += std::stoi(page[i - 1].text);
  }
  // The month's own page is stepped over first. A month without agenda pages ends the loop at
  // once, with `at` on the next month's page.
  for (++at; at < pages.size() && pagetext(pages[at]).rfind("AGENDA", 0) == 0; ++at)
    for (const Word& w : pages[at]) {
      std::smatch s;
      if (!std::regex_match(w.text, s, name)) continue;
      EXPECT_EQ(std::stoi(s[1]), m.month) << what;
      EXPECT_TRUE(seen.insert(w.text).second) << w.text;
      // An agenda page has no cells to go by, so the day comes from the name itself.
      ++agenda[std::stoi(s[2])];
    }
  for (std::size_t d = 0; d < m.days.size(); ++d) {
    const int day = static_cast<int>(d + 1);
    // Nothing may be dropped silently: if 5 of a day's 40 names fit in the cell, it must also say
    // "+ 35 more", and the agenda must then list 35.
    EXPECT_EQ(incell[day] + more[day], static_cast<int>(m.days[d].ticklers.size())) << what << " day " << day;
    EXPECT_EQ(agenda[day], more[day]) << what << " day " << day << ": \"+ N more\" counts the agenda's entries";
  }
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(total(m))) << what << ": every tickler once";
  return at;
}

// The foot on every page: the legend, the databases, the filter, the date
// printed and "page K of N".
void checkfoot(const std::vector<Page>& pages) {
  for (std::size_t k = 0; k < pages.size(); ++k) {
    const std::string text = pagetext(pages[k]);
    // Numbering runs through the whole file and does not restart with each month.
    EXPECT_NE(text.find("page " + std::to_string(k + 1) + " of " + std::to_string(pages.size())), std::string::npos)
        << "page " << k + 1;
    for (const char* part : {"applicable", "Databases: CLIENTS, PROSPECT", "Ticklers: All", "Printed: 12/01/2026"})
      EXPECT_NE(text.find(part), std::string::npos) << "page " << k + 1 << ": " << part;
  }
}

int pdfpages(const std::string& pdf) {
  std::smatch s;
  const std::string info = shellout("pdfinfo " + pdf);
  // Without a page count in the output the result is -1, which no real count equals, so the
  // comparison fails.
  return std::regex_search(info, s, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(s[1]) : -1;
}

TEST_F(WallPdf, EveryTicklerInItsDaysCellOrOnItsMonthsAgenda) {
  std::vector<WallMonth> months;
  for (const Case& c : cases()) months.push_back(c.month);
  for (const exports::WallPage paper : {exports::WallPage{exports::paper_a4, false},
                                        exports::WallPage{exports::paper_letter, true}}) {
    int made = 0;
    const std::string pdf = written(months, paper, &made);
    const std::vector<Page> pages = words(pdf);
    std::size_t at = 0;
    // Each month starts where the last one ended, so a surplus or missing page also upsets the
    // months after it.
    for (std::size_t k = 0; k < months.size(); ++k) at = checkmonth(months[k], paper, pages, at, cases()[k].what);
    EXPECT_EQ(at, pages.size()) << "a month page, then its agenda pages, nothing else";
    EXPECT_EQ(pdfpages(pdf), made);
    EXPECT_EQ(static_cast<std::size_t>(made), pages.size());
    EXPECT_GT(pages.size(), months.size()) << "the day of 40 ticklers has agenda pages";
    checkfoot(pages);
  }
}

TEST_F(WallPdf, TwelveMonthsInOneRun) {
  const std::vector<WallMonth> months = year(2026);
  const exports::WallPage paper;
  const std::vector<Page> pages = words(written(months, paper));
  std::size_t at = 0;
  for (const WallMonth& m : months) at = checkmonth(m, paper, pages, at, m.title);
  EXPECT_EQ(at, pages.size());
  checkfoot(pages);
}

TEST_F(WallPdf, PaperAndOrientationAsAsked) {
  // Sizes are in points, 72 to the inch: letter is 11 by 8.5 inches, thus 792 by 612 in landscape.
  struct Want { exports::Paper paper; bool portrait; double width, height; };
  const Want wants[] = {
      {exports::paper_a4, false, 841.89, 595.28},     {exports::paper_a4, true, 595.28, 841.89},
      {exports::paper_letter, false, 792, 612},       {exports::paper_letter, true, 612, 792},
      {exports::paper_a3, false, 1190.55, 841.89},    {exports::paper_legal, false, 1008, 612},
      {exports::paper_legal, true, 612, 1008},
  };
  for (const Want& w : wants) {
    const std::string info = shellout("pdfinfo " + written({cases()[0].month}, exports::WallPage{w.paper, w.portrait}));
    std::smatch s;
    // This has to stop the test on failure, since the groups read below exist only after a match.
    ASSERT_TRUE(std::regex_search(info, s, std::regex("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"))) << info;
    EXPECT_NEAR(std::stod(s[1]), w.width, 0.02) << info;
    EXPECT_NEAR(std::stod(s[2]), w.height, 0.02) << info;
  }
}

TEST_F(WallPdf, FontsEmbeddedAndTheFileSound) {
  const std::string pdf = written({cases()[0].month, hostile()}, exports::WallPage{});
  std::istringstream fonts(shellout("pdffonts " + pdf));
  int rows = 0;
  for (std::string line; std::getline(fonts, line);) {
    if (line.find("DejaVu") == std::string::npos) continue;
    ++rows;
    EXPECT_NE(line.find(" yes yes yes "), std::string::npos) << line;  // embedded, subset, with its Unicode map
  }
  // Guards the loop above, which would pass without checking anything if no row named the font.
  EXPECT_GE(rows, 2);
  int status = -1;
  shellout("qpdf --check " + pdf + " >/dev/null 2>&1", &status);
  EXPECT_EQ(status, 0);
  const std::string text = shellout("pdftotext " + pdf + " -");
  // Markup in the data must come out as literal characters. This is plain text output, so no
  // entities need decoding.
  for (const char* shown : {"<script>alert(1)</script>", "A & B \"q\" 'r'", "Çüéß■", "Databases: <i>DB</i>"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown;
}

// Down every column line and along every row line of the grid, each pixel
// is dark: the lines run unbroken past the cells' texts.
TEST_F(WallPdf, GridLinesAreContinuous) {
  for (const Case& c : cases()) {
    const exports::WallPage paper;
    const exports::WallPdfGrid g = exports::wallpdfgrid(c.month, paper);
    const exportfix::Image img = exportfix::rendered(written({c.month}, paper), dir.path().string(), 1, 100);
    ASSERT_GT(img.width, 0);
    const double scale = 100.0 / 72.0;
    // Takes the darkest of three pixels across the line, because rounding can put the line one
    // pixel to either side. At x = 36 points a vertical line is looked for in pixels 49 to 51.
    auto dark = [&](double x, double y, bool vertical) {
      unsigned char best = 255;
      for (int d = -1; d <= 1; ++d) {
        const int px = static_cast<int>(x * scale) + (vertical ? d : 0), py = static_cast<int>(y * scale) + (vertical ? 0 : d);
        best = std::min(best, img.at(px, py));
      }
      return best < 128;
    };
    const double right = g.left + 7 * g.cellwidth, bottom = g.top + g.rows * g.cellheight;
    int gaps = 0;
    // Seven columns have eight lines. The step of 1 / scale, 0.72 points, is one pixel, so no
    // pixel along the line is skipped.
    for (int col = 0; col <= 7; ++col)
      for (double y = g.top; y < bottom; y += 1 / scale) gaps += !dark(g.left + col * g.cellwidth, y, true);
    for (int row = 0; row <= g.rows; ++row)
      for (double x = g.left; x < right; x += 1 / scale) gaps += !dark(x, g.top + row * g.cellheight, false);
    EXPECT_EQ(gaps, 0) << c.what;
  }
}

}  // namespace
