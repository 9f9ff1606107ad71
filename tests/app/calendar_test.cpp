// The page header written to a capture file: the month grid cell by cell
// (frame, day numbers, stars, special days), its height for the months that
// need five or six weeks, the plain-ASCII frame, and the schedule title.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <fstream>
#include <sstream>

#include "app/calendar.h"
#include "report/capture.h"
#include "report/channel.h"
#include "report/destination.h"
#include "report/reset.h"
#include "term/attrs.h"
#include "tickler_fixture.h"

using namespace tkfix;

namespace {

// Draws the page header into a capture file in the test's directory and compares the text read
// back with the expected page, byte by byte. Most tests fill the shared globals first: answers
// picks the month and grid or title, hdrrec holds the frame switch and the special days, and the
// ticklers supply the stars. Then header() runs open, begin, pageheader and finish in that order
// and returns the lines. Ticklers made by ticklers() count only after listall() has linked them,
// so that call must come before header(). A few tests call gridput, centretext or specialday
// directly.
class Calendar : public TicklerTest {
 protected:
  void SetUp() override {
    TicklerTest::SetUp();
    rptreset();
    calendarreset();
    hdrrec.bytes[hdroff::graphchars] = 1;
    answers.calendar = true;
  }
  void TearDown() override {
    tickhead = ticktail = nullptr;  // entries live in the test
    TicklerTest::TearDown();
  }
  // The header written to a capture file, as its lines (form feed dropped).
  std::vector<std::string> header() {
    // FiveOrSixWeeks calls this several times in one test, so the page of the previous call is
    // removed first.
    std::remove("page.txt");
    std::strcpy(capname, "page.txt");
    EXPECT_EQ(rptopen(ttyattr(3), dest_capture), 1);
    // With no header callback here, pageheader is called by hand exactly once;
    // ShortDevicePageCutsTheGridNotTheHeadings passes it as the callback instead.
    rptbegin(nullptr, 80, 66, 64);
    pageheader(answers);
    rptfinish();
    std::ifstream in("page.txt", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(ss, line))
      if (line != "\f") lines.push_back(line);
    return lines;
  }
  // Entry k takes 15 bytes: an 11-byte name, padded with NULs by strncpy, then four bytes with the
  // first day in the low 16 bits and the last day in the high 16. Both days belong to the range.
  void special(int k, const char* name, DaySerial first, DaySerial last) {
    std::uint8_t* p = &hdrrec.bytes[hdroff::specialdays + 15 * static_cast<std::size_t>(k)];
    std::strncpy(reinterpret_cast<char*>(p), name, 11);
    put32(p + 11, static_cast<std::uint32_t>(first) | static_cast<std::uint32_t>(last) << 16);
  }
  void ticklers(DaySerial day, int n) {
    for (int i = 0; i < n; ++i) {
      entries.emplace_back();
      entries.back().when = stamp(day, 9);
      std::snprintf(entries.back().db, sizeof entries.back().db, "%-8s", "ALPHA");
    }
  }
  void listall() {
    for (tickler& e : entries) tickinsert(&e);
    tickorder(answers.month, answers.year);
  }
  // A deque, because tickinsert is given the addresses of its elements and emplace_back at the end
  // leaves the existing elements where they are.
  std::deque<tickler> entries;
  // Row and col count from 1 as on the page, while g[] counts from 0, so row 4 is g[3]. A missing
  // row throws from at() instead of reading past the vector.
  static std::string cell(const std::vector<std::string>& lines, int row, int col, int width) {
    return lines.at(static_cast<std::size_t>(row - 1)).substr(static_cast<std::size_t>(col - 1),
                                                              static_cast<std::size_t>(width));
  }
  static std::string u(int c) { return std::string(1, static_cast<char>(c)); }
};

// Week w (from 0) has its day numbers on row 5 + 4w, and weekday d (Sunday 0) fills the ten
// columns from 2 + 11d. The 31st is a Tuesday in week 4: row 21, columns 24 to 33, so "***31"
// stands at column 29. Special day names go two rows below the numbers.
TEST_F(Calendar, MarchGridCellByCell) {
  ticklers(mar1, 1);        // Sunday the 1st
  ticklers(mar1 + 15, 9);   // Monday the 16th: nine, seven shown
  ticklers(mar1 + 30, 3);   // Tuesday the 31st
  listall();
  special(0, "St Patrick", mar1 + 16, mar1 + 17);  // 17th, 18th
  special(1, "Overlap", mar1 + 17, mar1 + 19);     // 18th taken by the first
  const auto g = header();
  // 24 rows of title and grid, then the blank line and two heading lines.
  ASSERT_EQ(g.size(), 24u + 3u);
  EXPECT_EQ(g[0], std::string(33, ' ') + "MARCH     2026" + std::string(33, ' '));
  EXPECT_EQ(g[1], std::string(80, ' '));
  EXPECT_EQ(g[2], "   SUNDAY     MONDAY     TUESDAY   WEDNESDAY  THURSDAY    FRIDAY    SATURDAY    ");
  EXPECT_EQ(cell(g, 4, 1, 13), u(218) + std::string(10, static_cast<char>(196)) + u(194) + u(196));
  EXPECT_EQ(cell(g, 4, 78, 3), u(191) + "  ");
  EXPECT_EQ(cell(g, 5, 1, 12), u(179) + "       * 1" + u(179)) << "the 1st is a Sunday, one star";
  EXPECT_EQ(cell(g, 5, 12, 12), u(179) + "         2" + u(179));
  EXPECT_EQ(cell(g, 5, 68, 11), "         7" + u(179));
  EXPECT_EQ(cell(g, 8, 1, 13), u(195) + std::string(10, static_cast<char>(196)) + u(197) + u(196));
  EXPECT_EQ(cell(g, 8, 78, 1), u(180));
  EXPECT_EQ(cell(g, 13, 13, 10), " *******16") << "nine ticklers, seven stars";
  EXPECT_EQ(cell(g, 13, 12, 12), u(179) + " *******16" + u(179));
  EXPECT_EQ(cell(g, 15, 24, 10), "St Patrick");
  EXPECT_EQ(cell(g, 15, 35, 10), "St Patrick") << "a range covers each of its days";
  EXPECT_EQ(cell(g, 15, 46, 10), "Overlap   ");
  EXPECT_EQ(cell(g, 15, 13, 10), std::string(10, ' '));
  EXPECT_EQ(cell(g, 21, 29, 5), "***31");
  EXPECT_EQ(cell(g, 21, 10, 2), "29");
  EXPECT_EQ(cell(g, 21, 35, 10), std::string(10, ' ')) << "no 32nd";
  EXPECT_EQ(cell(g, 24, 1, 1), u(192));
  EXPECT_EQ(cell(g, 24, 12, 1), u(193));
  EXPECT_EQ(cell(g, 24, 78, 3), u(217) + "  ");
  EXPECT_EQ(g[24], "");
  EXPECT_EQ(g[25], "DAY TIME   DATABASE NAME                 DONE?  NOTES");
  EXPECT_EQ(g[26], "--- ------ -------- -------------------  ------ -------------------------------");
}

// Rows are 4 + 4 per week, with at least five weeks. January 2027 starts on a Friday, so the 31st
// is cell 5 + 30 = 35: week 5, Sunday, which gives row 5 + 20 = 25, column 10, and 28 rows.
TEST_F(Calendar, FiveOrSixWeeks) {
  const struct {
    int month, year, lines;
    int lastrow, lastcol;  // where the last day's number stands
  } cases[] = {
      {2, 2026, 24, 17, 76},   // 28 days from a Sunday: four weeks, the fifth row empty
      {1, 2027, 28, 25, 10},   // 31 days from a Friday
      {11, 2025, 28, 25, 10},  // 30 days from a Saturday
      {9, 2023, 24, 21, 76},   // 30 days from a Friday
  };
  for (const auto& c : cases) {
    answers.month = c.month;
    answers.year = c.year;
    const auto g = header();
    ASSERT_EQ(g.size(), static_cast<std::size_t>(c.lines) + 3) << c.month << "/" << c.year;
    EXPECT_EQ(gridlines, c.lines);
    // The lower left corner on the last counted row shows that the frame closes exactly there.
    EXPECT_EQ(static_cast<std::uint8_t>(g[static_cast<std::size_t>(c.lines - 1)][0]), 192);
    const int days = (c.month == 2) ? 28 : (c.month == 1 ? 31 : 30);
    EXPECT_EQ(cell(g, c.lastrow, c.lastcol, 2), std::to_string(days)) << c.month << "/" << c.year;
  }
}

TEST_F(Calendar, FebruaryFromSundayLeavesTheFifthWeekEmpty) {
  answers.month = 2;
  const auto g = header();
  EXPECT_EQ(cell(g, 17, 68, 10), "        28");
  // Rows 21 to 23 are the inside of the fifth week; a step of 11 is ten columns of cell and one
  // frame line, so col runs 2, 13 and so on to 68.
  for (int row = 21; row <= 23; ++row)
    for (int col = 2; col <= 77; col += 11) EXPECT_EQ(cell(g, row, col, 10), std::string(10, ' ')) << row;
}

TEST_F(Calendar, PlainCharactersWithoutGraphics) {
  hdrrec.bytes[hdroff::graphchars] = 0;
  const auto g = header();
  std::string top = "+";
  for (int i = 0; i < 7; ++i) top += std::string(10, '-') + "+";
  EXPECT_EQ(g[3], top + "  ");
  EXPECT_EQ(cell(g, 5, 1, 12), "|         1|");
  EXPECT_EQ(cell(g, 5, 78, 1), "|");
  EXPECT_EQ(cell(g, 8, 1, 12), "+----------+");
  EXPECT_EQ(g[23], top + "  ");
}

TEST_F(Calendar, PlainSubstitutionTable) {
  hdrrec.bytes[hdroff::graphchars] = 0;
  const struct {
    int from;
    char to;
  } cases[] = {{179, '|'}, {186, '|'}, {196, '-'}, {205, '-'}, {180, '+'}, {185, '+'}, {187, '+'},
               {188, '+'}, {191, '+'}, {192, '+'}, {193, '+'}, {194, '+'}, {195, '+'}, {197, '+'},
               {200, '+'}, {201, '+'}, {202, '+'}, {203, '+'}, {204, '+'}, {206, '+'}, {217, '+'},
               {218, '+'}, {181, char(181)}, {190, char(190)}, {198, char(198)}, {207, char(207)},
               {216, char(216)}, {'A', 'A'}};
  // gridput takes row and column from 1, so (2, 5) lands in gridbuf[1][4]. Codes without a plain
  // substitute, and ordinary letters, must come through unchanged.
  for (const auto& c : cases) {
    const char s[2] = {static_cast<char>(c.from), 0};
    gridput(2, 5, s);
    EXPECT_EQ(static_cast<char>(gridbuf[1][4]), c.to) << c.from;
  }
}

TEST_F(Calendar, ScheduleTitleWithoutTheGrid) {
  answers.calendar = false;
  const auto g = header();
  ASSERT_EQ(g.size(), 3u);
  // The title has 27 characters, and (81 - 27) / 2 gives the 27 blanks before it.
  EXPECT_EQ(g[0], std::string(27, ' ') + "SCHEDULE FOR MARCH     2026");
  EXPECT_EQ(g[1].substr(0, 8), "DAY TIME") << "the line end ends the title itself";
}

TEST_F(Calendar, TodayModeStillShowsTheWholeMonth) {
  writedb("ALPHA", {Contact().person("Ann", "Lee").slot(0, stamp(mar1 + 14, 9), "", "", 2)
                        .slot(1, stamp(today(), 9), "", "", 2)});
  writereminders({{stamp(mar1 + 14, 9), 2, 0, "ALPHA"}, {stamp(today(), 9), 2, 1, "ALPHA"}});
  selectall({"ALPHA"});
  gather(GatherMode::today);
  const auto g = header();
  // These entries come from gather, not from the test's deque, so they are freed here, before
  // TearDown merely clears the list pointers.
  tickfreeall();
  EXPECT_EQ(cell(g, 13, 9, 3), " 15") << "the 15th has a tickler, not of today";
  EXPECT_EQ(cell(g, 13, 19, 4), " *16");
  EXPECT_EQ(cell(g, 21, 10, 2), "29");
}

TEST_F(Calendar, ShortDevicePageCutsTheGridNotTheHeadings) {
  ticklers(mar1, 1);
  ticklers(mar1 + 1, 1);
  listall();
  std::remove("page.txt");
  std::strcpy(capname, "page.txt");
  ASSERT_EQ(rptopen(ttyattr(3), dest_capture), 1);
  // Passed as the callback, pageheader runs again for the second page. Of 18 lines, the blank
  // line, two headings and one text line leave 14 for the grid.
  rptbegin([this] { pageheader(answers); }, 80, 20, 18);
  rptputs("first\nsecond\n");
  rptfinish();
  tickhead = ticktail = nullptr;
  std::ifstream in("page.txt", std::ios::binary);
  std::vector<std::string> g;
  // Read without the filter of header(), since the form feed is checked too: it has no line end of
  // its own and so stands before the title of page two.
  for (std::string line; std::getline(in, line);) g.push_back(line);
  // 14 grid rows, the blank line, two headings and one line on each page.
  std::string all;
  for (const auto& l : g) all += "[" + l + "]\n";
  ASSERT_EQ(g.size(), 2u * 18 + 1) << all;
  EXPECT_EQ(g[13].substr(0, 1), u(179)) << "row 14 of the grid is the last shown";
  EXPECT_EQ(g[14], "");
  EXPECT_EQ(g[15].substr(0, 8), "DAY TIME");
  EXPECT_EQ(g[17], "first");
  EXPECT_EQ(g[18], "\f" + g[0]);
  EXPECT_EQ(g[35], "second");
}

// The blanks are n = (width + 1 - length) / 2, added only when n is above 0 and below width. The
// cap applies to the width: 200 counts as 80, so "x" gets (81 - 1) / 2 = 40 blanks.
TEST(CentreText, Table) {
  const struct {
    int width;
    const char* text;
    const char* want;
  } cases[] = {
      {10, "abcd", "   abcd"},        // (11 - 4) / 2 = 3 blanks
      {10, "abcdefghi", " abcdefghi"},  // n = 1
      {10, "abcdefghij", "abcdefghij"},  // n = 0: unchanged
      {10, "abcdefghijkl", "abcdefghijkl"},  // wider than the field: unchanged
      {3, "", "  "},                  // n = 2 < 3
      {1, "", ""},                    // n = 1 is not below width
      {200, "x", "                                        x"},  // capped at 80
  };
  for (const auto& c : cases) EXPECT_STREQ(centretext(c.width, c.text), c.want) << c.width << " " << c.text;
}

// Day 150 lies in both ranges and the lower entry number wins; a day in no range gives -1.
TEST_F(Calendar, SpecialDayFirstMatchingEntry) {
  special(3, "Three", 100, 200);
  special(5, "Five", 150, 150);
  EXPECT_EQ(specialday(150), 3);
  EXPECT_EQ(specialday(201), -1);
  EXPECT_EQ(specialday(100), 3);
}

}  // namespace
