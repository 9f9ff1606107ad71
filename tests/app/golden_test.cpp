// Whole capture files of the tickler report, byte for byte, against files
// kept in tests/app/golden: small databases, one file per way the report
// can be laid out (calendar pages, kept groups at a page end, margins and
// terminators, short page bodies, blank and long address parts, a report
// without ticklers). CALGEN_GOLDEN_WRITE=1 writes the files afresh instead;
// a file written so is read through before it is committed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/calendar.h"
#include "app/header.h"
#include "app/ticklerreport.h"
#include "report/capture.h"
#include "report/channel.h"
#include "report/destination.h"
#include "report/reset.h"
#include "term/attrs.h"
#include "tickler_fixture.h"

using namespace tkfix;

namespace {

std::string slurp(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class Golden : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    hdrrec.bytes[hdroff::graphchars] = 1;
    office();
    selectall({"ALPHA", "BETA"});
  }

  // Ann Lee has four ticklers on the 10th and more through the month; a
  // company-only contact, a contact whose city is blanks, one whose city
  // line is too long, one with a status the contact manager does not
  // write, and in BETA a contact whose company starts with ten blanks.
  static void office() {
    auto d = [](int day) { return static_cast<DaySerial>(mar1 + day - 1); };
    Contact ann = Contact().person("Ann", "Lee", "Quill Co").set(160, "1 Main St").set(191, "Suite 200")
                      .set(222, "Boston").set(248, "MA").set(264, "02101")
                      .set(291, "555-0100").set(312, "555-0101").set(333, "555-0102");
    const int annday[] = {10, 10, 10, 10, 2, 3, 5, 12, 14, 17, 20, 23, 26, 28, 31};
    const int annhour[] = {9, 0, 14, 10, 8, 11, 16, 9, 13, 10, 15, 9, 11, 17, 12};
    for (int k = 0; k < 15; ++k)
      ann.slot(k, stamp(d(annday[k]), annhour[k], k % 2 * 30), "Call " + std::to_string(k), "About the order",
               1 + k % 3);
    Contact acme = Contact().person("", "-", "Acme Corp").set(291, "555-0200");
    for (int k = 0; k < 8; ++k) acme.slot(k, stamp(d(1 + 4 * k), 10), "Ship", "Pallets", 2);
    Contact blank = Contact().person("Cy", "Blank", "Nowhere Ltd").set(160, "2 Side St").set(222, "   ")
                        .set(291, "555-0300");
    blank.slot(0, stamp(d(10), 9), "Visit", "", 2).slot(1, stamp(d(18)), "Visit", "", 1);
    Contact longcity = Contact().person("Di", "Long", "Far Away Inc").set(222, "Springfield Heights Lower")
                           .set(248, "Massachusetts").set(264, "01234-5678 extra").set(291, "555-0400");
    longcity.slot(0, stamp(d(15), 12), "Post", "Catalogue", 3);
    Contact odd = Contact().person("Ed", "Odd", "Strange Co").slot(0, stamp(d(21), 9), "Odd", "Status nine", 9);
    writedb("ALPHA", {ann, acme, blank, longcity, odd});
    writedb("BETA", {Contact().person("Bob", "Roe", "          Hidden").set(160, "9 Far Rd")
                         .slot(0, stamp(d(10), 9), "Beta", "Same time", 2)});
    std::vector<Reminder> rems;
    for (int k = 0; k < 15; ++k) rems.push_back({stamp(d(annday[k]), annhour[k], k % 2 * 30), 2, std::uint8_t(k), "ALPHA"});
    for (int k = 0; k < 8; ++k) rems.push_back({stamp(d(1 + 4 * k), 10), 3, std::uint8_t(k), "ALPHA"});
    rems.push_back({stamp(d(10), 9), 4, 0, "ALPHA"});
    rems.push_back({stamp(d(18)), 4, 1, "ALPHA"});
    rems.push_back({stamp(d(15), 12), 5, 0, "ALPHA"});
    rems.push_back({stamp(d(21), 9), 6, 0, "ALPHA"});
    rems.push_back({stamp(d(10), 9), 2, 0, "BETA"});
    writereminders(rems);
  }

  // The header's page length, margin and terminator, handed on as at start-up.
  static void pages(int pagelen, int margin = 0, const char* lineend = "") {
    hdrrec.bytes[hdroff::pagelen] = static_cast<std::uint8_t>(pagelen);
    hdrrec.bytes[hdroff::leftmargin] = static_cast<std::uint8_t>(margin);
    std::memset(&hdrrec.bytes[hdroff::lineend], 0, 5);
    std::memcpy(&hdrrec.bytes[hdroff::lineend], lineend, std::strlen(lineend));
    hdrhandon();
  }

  // The report to a capture file, as the report's body runs it.
  std::string capture(int company, int calendar, int details) const {
    ReportAnswers a = chosen();
    a.company = company != 0;
    a.calendar = calendar != 0;
    a.details = details != 0;
    std::remove("report.txt");
    std::strcpy(capname, "report.txt");
    EXPECT_EQ(rptopen(ttyattr(3), dest_capture), 1);
    ticklerprint(a, screengather());
    return slurp("report.txt");
  }

  static void golden(const std::string& name, const std::string& got) {
    const std::string file = std::string(CALGEN_SOURCE_DIR) + "/tests/app/golden/" + name + ".txt";
    if (std::getenv("CALGEN_GOLDEN_WRITE")) {
      std::ofstream(file, std::ios::binary) << got;
      return;
    }
    const std::string want = slurp(file);
    ASSERT_FALSE(want.empty()) << file << " is missing";
    EXPECT_EQ(got, want) << name;
  }

  static std::vector<std::string> pagesof(const std::string& report) {
    std::vector<std::string> out;
    std::stringstream ss(report);
    for (std::string page; std::getline(ss, page, '\f');) out.push_back(page);
    return out;
  }
};

TEST_F(Golden, CalendarStarsTheSameOnEveryPage) {
  pages(40);  // 27 header lines, 11 entries a page
  const std::string got = capture(0, 1, 0);
  golden("calendar_three_pages", got);
  const auto p = pagesof(got);
  ASSERT_EQ(p.size(), 3u);
  const std::size_t grid = 24 * 81;  // 24 grid rows and their line feeds
  EXPECT_EQ(p[2].substr(0, grid), p[0].substr(0, grid)) << "page 3's grid is page 1's";
  EXPECT_EQ(p[2].substr(8 * 81 + 23, 10), "  ******10") << "the 10th: Ann's four, Cy's and Bob's";
}

TEST_F(Golden, BlankAndLongCityLines) {
  const std::string got = capture(1, 0, 1);
  golden("details_company", got);
  EXPECT_EQ(got.find(" , "), std::string::npos) << "a city of blanks gives no city line";
  EXPECT_NE(got.find(std::string(20, ' ') + "Springfield Heights Lower, Massachusetts 01234-567\n"),
            std::string::npos);
}

TEST_F(Golden, ReportWithoutTicklers) {
  answers.filter = StatusFilter::na;
  dbselected[1] = 0;  // BETA holds nothing not applicable
  golden("empty", capture(1, 1, 1));
}

TEST_F(Golden, KeptGroupsAtThePageEnd) {
  pages(14);  // 3 header lines, 9 more a page
  golden("keep_details", capture(1, 0, 1));
  tickfreeall();
  golden("keep_company", capture(1, 0, 0));
}

TEST_F(Golden, MarginsWithCrAndCrLf) {
  pages(30, 4, "\r");
  golden("margin_cr", capture(1, 0, 0));
  pages(30, 6, "\r\n");
  golden("margin_crlf", capture(0, 0, 1));
}

// A body of 27 lines is the calendar header's own length: the grid gives
// up rows so that each page holds the headings and one entry.
TEST_F(Golden, PageBodyEqualToTheHeader) {
  pages(29);
  answers.filter = StatusFilter::na;  // six entries
  const std::string got = capture(0, 1, 0);
  golden("body_equals_header", got);
  EXPECT_EQ(pagesof(got).size(), 7u) << "one page per entry, the total on a page of its own";
}

// With the details on, an entry takes up to six lines: the grid gives up
// rows for all of them, so that an entry is never split from its page.
TEST_F(Golden, PageBodyEqualToTheHeaderWithDetails) {
  pages(29);
  answers.filter = StatusFilter::na;
  const std::string got = capture(1, 1, 1);
  golden("body_equals_header_details", got);
  const auto p = pagesof(got);
  ASSERT_EQ(p.size(), 7u) << "one page per entry, the total on a page of its own";
  EXPECT_EQ(std::count(p[0].begin(), p[0].end(), '\n'), 27) << "18 grid rows, blank, headings, 6 lines";
  EXPECT_NE(p[0].find("555-0100   555-0101   555-0102\n"), std::string::npos) << "the entry's last line";
}

// Byte 200 is a margin of -56: no margin, and lines of 80 columns, not of
// 24; an empty terminator keeps the line feed; a page length of 2 or less
// is one endless page.
TEST_F(Golden, NegativeMarginEmptyTerminatorEndlessPage) {
  pages(2, 200, "");
  const std::string got = capture(1, 1, 1);
  golden("negative_margin_endless", got);
  EXPECT_EQ(got.find('\f'), std::string::npos);
  EXPECT_EQ(got.find('\r'), std::string::npos);
  const std::string odd = " 21 09:00a ALPHA    " + std::string("Ed Odd") + std::string(14, ' ') + " " + "   " +
                          "    " + "Odd       " + " " + "Status nine         ";
  EXPECT_NE(got.find("\n" + odd + "\n"), std::string::npos) << "status 9: three blanks";
}

}  // namespace
