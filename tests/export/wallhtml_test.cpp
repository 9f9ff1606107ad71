// The wall calendar as HTML: valid for html5lib and tidy, every text from
// the files escaped, and in a real browser (headless Chromium) every
// tickler in the document and each month printed on a landscape page of
// its own, its agenda after it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "common/occurrences.h"
#include "common/shell.h"
#include "common/tempdir.h"
#include "export/wallhtml.h"
#include "wall_fixture.h"

namespace {

using namespace wallfix;

std::vector<WallMonth> allcases() {
  std::vector<WallMonth> months;
  for (const Case& c : cases()) months.push_back(c.month);
  months.push_back(hostile());
  return months;
}

class WallHtml : public ::testing::Test {
 protected:
  TempDir dir{"wallhtmltest"};
  std::string written(const std::vector<WallMonth>& months) {
    const std::string path = (dir.path() / "wall.html").string();
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before another program opens it. A second call in a test writes over the first page.
    std::ofstream(path, std::ios::binary) << exports::wallhtml(months);
    return path;
  }
  // Headless Chromium on its own profile, without the sandbox only where it
  // cannot have one (as root).
  std::string chromium(const std::string& args, int* status = nullptr) {
    // A browser that hangs is ended after 100 seconds, so the test fails instead of waiting
    // forever.
    std::string cmd = "timeout 100 chromium --headless --disable-gpu --no-first-run --disable-background-networking "
                      "--disable-component-update --disable-sync --user-data-dir=" +
                      (dir.path() / "profile").string();
    if (geteuid() == 0) cmd += " --no-sandbox";
    // The browser's messages are dropped, which leaves its standard output, the document, as the
    // text returned.
    return shellout(cmd + " " + args + " 2>/dev/null", status);
  }
};

// Titles pad the month's name to nine characters, MARCH with four blanks more, while text taken
// from a printed page may be spaced otherwise.
std::string collapsed(const std::string& s) { return std::regex_replace(s, std::regex("\\s+"), " "); }

TEST_F(WallHtml, ValidForHtml5libAndTidy) {
  for (const auto& months : {allcases(), year(2026), std::vector<WallMonth>{}}) {
    const std::string path = written(months);
    int status = -1;
    // In strict mode html5lib raises on a parse error; Python then exits with a status other than
    // 0, and its message, sent to standard output, becomes the failure text.
    const std::string errors = shellout(
        "/usr/bin/python3 -c 'import sys, html5lib; html5lib.HTMLParser(strict=True).parse(open(sys.argv[1], \"rb\"))' " +
            path + " 2>&1",
        &status);
    EXPECT_EQ(status, 0) << errors;
    const std::string tidy = shellout("tidy -e -q " + path + " 2>&1", &status);
    EXPECT_EQ(status, 0) << tidy;  // neither errors nor warnings
  }
}

TEST_F(WallHtml, SelfContainedWithoutScript) {
  const std::string html = exports::wallhtml(allcases());
  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
  for (const char* outside : {"src=", "href=", "url(", "@import"}) EXPECT_EQ(html.find(outside), std::string::npos) << outside;
  EXPECT_EQ(occurrences(html, "<table class=\"wall"), static_cast<int>(allcases().size()));
  EXPECT_EQ(occurrences(html, "<caption>"), occurrences(html, "<table"));
  // Equal counts mean that a th with attributes has the column scope first, and the next line
  // rules out one with none. A thead is not counted, as the search has a blank after th.
  EXPECT_EQ(occurrences(html, "<th scope=\"col\">"), occurrences(html, "<th "));
  EXPECT_EQ(occurrences(html, "<th>"), 0);
}

TEST_F(WallHtml, TextsFromTheFilesAreEscaped) {
  EXPECT_EQ(exports::htmltext("<script>alert(1)</script>"), "&lt;script&gt;alert(1)&lt;/script&gt;");
  EXPECT_EQ(exports::htmltext("A & B \"q\" 'r'"), "A &amp; B &quot;q&quot; &#39;r&#39;");
  EXPECT_EQ(exports::htmltext("\x80\x81\x82\xe1\xfe\xff"), "Çüéß■\u00a0");
  const std::string dom = chromium("--dump-dom file://" + written({hostile()}));
  // The checks for absence below would pass on an empty string, so there must be a document first.
  ASSERT_NE(dom.find("</html>"), std::string::npos) << "no document from the browser";
  EXPECT_EQ(dom.find("<script"), std::string::npos);
  EXPECT_EQ(dom.find("<b>"), std::string::npos);
  EXPECT_EQ(dom.find("<i>"), std::string::npos);
  // The browser writes its document out anew: in text it escapes ampersands and angle brackets but
  // leaves quotes as they are, unlike htmltext(). The company already looks like an entity, so its
  // ampersand must come out escaped once more.
  for (const char* text : {"&lt;script&gt;alert(1)&lt;/script&gt;", "A &amp; B \"q\" 'r'", "Çüéß■", "&lt;b&gt;x&lt;/b&gt;",
                           "&lt;i&gt;DB&lt;/i&gt;", "&amp;amp;"})
    EXPECT_NE(dom.find(text), std::string::npos) << text;
}

// In the browser's document every tickler's name is there once, each with
// its date and time.
TEST_F(WallHtml, BrowserDocumentHoldsEveryTickler) {
  // hostile() is left out: the ticklers it inserts have names of their own and shift the places of
  // the others, so the loop could not work out what to look for.
  std::vector<WallMonth> months;
  for (const Case& c : cases()) months.push_back(c.month);
  const std::string dom = chromium("--dump-dom file://" + written(months));
  ASSERT_NE(dom.find("</html>"), std::string::npos) << "no document from the browser";
  int ticklers = 0;
  for (const WallMonth& m : months)
    for (std::size_t d = 0; d < m.days.size(); ++d)
      for (std::size_t k = 0; k < m.days[d].ticklers.size(); ++k, ++ticklers)
        EXPECT_EQ(occurrences(dom, tickname(m.year, m.month, static_cast<int>(d + 1), static_cast<int>(k))), 1)
            << tickname(m.year, m.month, static_cast<int>(d + 1), static_cast<int>(k));
  EXPECT_EQ(occurrences(dom, "<time "), ticklers);
  // Tickler 1 of the 9th has hour 1 + 1 and minute 7, in the morning; tickler 2 has hour 1 + 2 and
  // minute 14 in the afternoon, so its datetime says 15. Tickler 0 has no time, and its datetime
  // is the day alone.
  EXPECT_NE(dom.find("<time datetime=\"2026-12-09T02:07\">02:07a</time>"), std::string::npos);
  EXPECT_NE(dom.find("<time datetime=\"2026-12-09T15:14\">03:14p</time>"), std::string::npos);
  EXPECT_NE(dom.find("<time class=\"hide\" datetime=\"2026-12-09\">"), std::string::npos);  // untimed
  EXPECT_NE(dom.find("<td class=\"today\"><div class=\"cell\"><span class=\"num\">9</span>"), std::string::npos);
  EXPECT_EQ(occurrences(dom, "class=\"today\""), 4);  // the cases whose today lies in their month
}

// Printed, each month's grid has a landscape page of its own, followed by
// its agenda's pages where it has one.
TEST_F(WallHtml, PrintedEachMonthOnALandscapePageItsAgendaAfter) {
  std::vector<WallMonth> months = allcases();
  const std::string html = exports::wallhtml(months);
  const std::string pdf = (dir.path() / "printed.pdf").string();
  chromium("--no-pdf-header-footer --print-to-pdf=" + pdf + " file://" + written(months));
  const std::string text = shellout("pdftotext " + pdf + " -");
  ASSERT_FALSE(text.empty()) << "nothing printed";
  std::vector<std::string> firsts;
  for (std::istringstream pages(text); !pages.eof();) {
    std::string page;
    // pdftotext ends a page with a form feed. The piece after the last one is empty and is passed
    // over, as a blank page would be; the page count at the end catches such a page.
    std::getline(pages, page, '\f');
    if (page.find_first_not_of(" \n") == std::string::npos) continue;
    std::istringstream lines(page);
    std::string first;
    while (first.empty() && std::getline(lines, first)) {}
    // The foot is noted beside the first line, so a foot pushed onto another page shows as a
    // difference.
    firsts.push_back(collapsed(first) + (page.find("Databases:") != std::string::npos ? " +foot" : ""));
  }
  std::vector<std::string> want;
  for (const WallMonth& m : months) {
    want.push_back(collapsed(m.title) + " +foot");  // the whole grid and its foot on the month's page
    // The document keeps the title's padding, so the search takes it as it is and the wanted line
    // is collapsed. There is one entry for a month's agenda: one that ran to a second page would
    // fail.
    if (html.find("AGENDA - " + m.title) != std::string::npos) want.push_back("AGENDA - " + collapsed(m.title));
  }
  EXPECT_EQ(firsts, want);
  // Given a page range, pdfinfo prints a numbered size line for each page, which the pattern
  // needs; 999 is far above the pages printed here.
  std::istringstream sizes(shellout("pdfinfo -f 1 -l 999 " + pdf));
  int pages = 0;
  for (std::string line; std::getline(sizes, line);) {
    std::smatch s;
    if (!std::regex_search(line, s, std::regex("Page +\\d+ size:\\s+([\\d.]+) x ([\\d.]+)"))) continue;
    ++pages;
    EXPECT_GT(std::stod(s[1]), std::stod(s[2])) << line;
  }
  EXPECT_EQ(pages, static_cast<int>(firsts.size()));
}

}  // namespace
