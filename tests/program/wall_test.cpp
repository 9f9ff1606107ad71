// Several months and the wall calendar from the command line: a report a
// month with its own total, one calendar of them all, and the wall
// calendar's three forms holding every tickler the report prints, on the
// paper and in the width asked; the options it has no use for refused.
#include <algorithm>
#include <regex>
#include <sstream>

#include "common/occurrences.h"
#include "common/shell.h"
#include "fixture.h"

namespace {

// Every "Total ticklers printed = N" of a text report, in order.
std::vector<int> totals(const std::string& report) {
  std::vector<int> all;
  // The iterator keeps a pointer to the regex, so the regex is a named object that outlives the
  // loop. Group 1 holds the digits; a report without the line gives an empty vector.
  const std::regex total("Total ticklers printed = (\\d+)");
  for (auto it = std::sregex_iterator(report.begin(), report.end(), total); it != std::sregex_iterator(); ++it)
    all.push_back(std::stoi((*it)[1]));
  return all;
}

// Each test gets sample databases written for December 2026. Tests that count ticklers take the
// total printed by the monthly report as the yardstick for the other forms.
class Wall : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    samples({"--month", "12/2026"});
  }
  // The month's total as the report prints it.
  int reported(const std::string& month) {
    const std::vector<int> t = totals(report({"--report", "month", "--month", month}));
    // None or several totals give -1, which no printed total can equal, as the pattern takes
    // digits only.
    return t.size() == 1 ? t[0] : -1;
  }
};

TEST_F(Wall, SeveralMonthsAreReportsOneAfterAnotherAndOneCalendar) {
  // Three months from November run over the year's end: 11/2026, 12/2026 and 1/2027.
  const std::string three = report({"--report", "month", "--month", "11/2026", "--months", "3"});
  const std::vector<int> each = {reported("11/2026"), reported("12/2026"), reported("1/2027")};
  EXPECT_EQ(totals(three), each);
  // Without ticklers in December the equal totals would prove little.
  EXPECT_GT(each[1], 0);
  std::size_t at = 0;
  for (const char* month : {"NOVEMBER", "DECEMBER", "JANUARY"}) {
    // Each search starts where the last month was found, so the headings must come in this order.
    // Once one is missing, at is npos and the later searches fail too.
    at = three.find("SCHEDULE FOR " + std::string(month), at);
    EXPECT_NE(at, std::string::npos) << month << " in its place";
  }
  auto events = [&](const std::vector<std::string>& args) {
    return occurrences(report(args), "BEGIN:VEVENT");
  };
  // One event for each tickler, so the single calendar holds the sum of the three totals.
  EXPECT_EQ(events({"--report", "month", "--month", "11/2026", "--months", "3", "--format", "ics"}),
            each[0] + each[1] + each[2]);
}

// A tickler has one date and time element, in its cell or on the agenda:
// as many as the report prints, month by month.
TEST_F(Wall, EveryFormHoldsEveryTicklerOfTheReport) {
  const int dec = reported("12/2026"), jan = reported("1/2027");
  const std::string html =
      report({"--report", "month", "--month", "12/2026", "--months", "2", "--layout", "wall", "--format", "html"});
  EXPECT_EQ(occurrences(html, "<time "), dec + jan);
  // The pattern has no closing quote, so a table with further classes after wall counts as well.
  EXPECT_EQ(occurrences(html, "<table class=\"wall"), 2);
  const std::string grid =
      report({"--report", "month", "--month", "12/2026", "--layout", "wall", "--format", "utf8", "--width", "80"});
  int more = 0, agenda = 0;
  bool below = false;
  std::istringstream lines(grid);
  for (std::string line; std::getline(lines, line);) {
    // Stays true from the agenda's heading on, so a middle dot in the grid above is not counted as
    // an agenda entry.
    below = below || line.rfind("AGENDA - DECEMBER", 0) == 0;
    if (below && line.rfind("AGENDA", 0) != 0 && line.find(" \u00b7 ") != std::string::npos) ++agenda;
    // One line can say this for several days: "+ 2 more" and "+ 3 more" add 5. Each round cuts the
    // line after the match; the number is read first because m points into line.
    for (std::smatch m; std::regex_search(line, m, std::regex("\\+ (\\d+) more"));) {
      more += std::stoi(m[1]);
      line = m.suffix();
    }
  }
  // With nothing left out, the comparison of agenda and more below could hold as 0 == 0.
  EXPECT_GT(more, 0) << "the sample month has crowded days";
  // The header's special days in their cells: the 25th's own name, the
  // range's on the days round it.
  EXPECT_NE(grid.find("│24        │25        │26        │"), std::string::npos);
  EXPECT_NE(grid.find("│Xmas Break│Christmas │Xmas Break│"), std::string::npos) << grid;
  EXPECT_EQ(agenda, more) << "what the cells leave out is on the agenda";
  const std::string pdf = top + "/wall.pdf";
  const proc::Ran r = calgen({"--report", "month", "--month", "12/2026", "--layout", "wall", "--paper", "letter",
                             "--portrait", "--output", pdf});
  ASSERT_EQ(r.rc, 0) << r.err;
  const std::string info = shellout("pdfinfo " + pdf);
  // Letter is 8.5 x 11 inches at 72 points an inch, so 612 x 792; the smaller number first shows
  // the page is upright.
  EXPECT_NE(info.find("612 x 792 pts (letter)"), std::string::npos) << info;
  EXPECT_NE(shellout("pdftotext -f 1 -l 1 " + pdf + " -").find("DECEMBER"), std::string::npos);
}

TEST_F(Wall, GridKeepsToTheWidth) {
  for (const char* width : {"80", "132", "200"}) {
    const std::string grid =
        report({"--report", "month", "--month", "12/2026", "--layout", "wall", "--format", "utf8", "--width", width});
    std::istringstream lines(grid);
    std::size_t widest = 0;
    // Width is counted in characters, not bytes: UTF-8 continuation bytes (10xxxxxx) are left out,
    // so the three bytes of a box line count as one.
    for (std::string line; std::getline(lines, line);)
      widest = std::max<std::size_t>(widest, static_cast<std::size_t>(std::count_if(
                                                 line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; })));
    EXPECT_LE(widest, static_cast<std::size_t>(std::stoi(width)));
    // At 80 the widest line must have 73 to 80 characters; seven day cells of ten with eight rules
    // make 78.
    EXPECT_GE(widest, static_cast<std::size_t>(std::stoi(width)) - 7) << "the grid fills the width";
  }
}

TEST_F(Wall, OptionsWithoutMeaningThereAreRefused) {
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--layout", "wall", "--company"}, "--company, --details and --calendar have no meaning with --layout wall"},
      {{"--layout", "wall", "--details", "--output", "-"}, "have no meaning with --layout wall"},
      {{"--layout", "wall", "--calendar"}, "have no meaning with --layout wall"},
      {{"--layout", "wall", "--format", "text", "--output", "-"}, "--format text has no wall calendar"},
      {{"--layout", "wall", "--format", "ics", "--output", "-"}, "--format ics has no wall calendar"},
      {{"--format", "html", "--output", "-"}, "--format html needs --layout wall"},
      {{"--layout", "wall", "--format", "html"}, "--format html needs --output FILE|-"},
      {{"--portrait", "--output", "-"}, "--portrait and --width need --layout wall"},
      {{"--months", "0"}, "bad value '0' for --months"},
      {{"--months", "13"}, "bad value '13' for --months"},
      {{"--layout", "poster"}, "bad value 'poster' for --layout"},
      {{"--layout", "wall", "--paper", "a5"}, "bad value 'a5' for --paper"},
      {{"--layout", "wall", "--width", "20", "--output", "-"}, "bad value '20' for --width"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--report", "month"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const proc::Ran r = calgen(args);
    EXPECT_EQ(r.rc, 2) << c.says;
    // The text need only be part of the message, so several rows can share the ending of a longer
    // one.
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
  for (const char* today : {"--months", "--layout"}) {
    // The value fits the option, 2 for --months and wall for --layout, so the refusal is about the
    // kind of report. The std::string makes this a comparison of text, not of pointers.
    const proc::Ran r = calgen({"--report", "today", today, today == std::string("--months") ? "2" : "wall"});
    EXPECT_EQ(r.rc, 2) << today;
    EXPECT_NE(r.err.find("needs --report month"), std::string::npos) << r.err;
  }
}

}  // namespace
