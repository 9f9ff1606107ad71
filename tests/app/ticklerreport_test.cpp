// The tickler report over a small sample directory: the lines of a capture
// file report with and without the company and detail lines, the total, the
// dialog from the main menu's item to the last key, and the stop by ESC.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <fstream>

#include "app/calendar.h"
#include "app/mainmenu.h"
#include "app/ticklerreport.h"
#include "keys.h"
#include "pc/dosfile.h"
#include "pc/faults.h"
#include "report/capture.h"
#include "report/channel.h"
#include "report/destination.h"
#include "report/reset.h"
#include "report/settings.h"
#include "term/video.h"
#include "term/attrs.h"
#include "term/inputstate.h"
#include "tickler_fixture.h"
#include "typist.h"

using namespace tkfix;

namespace {

class Report : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    const DaySerial d10 = mar1 + 9, d12 = mar1 + 11;
    writedb("ALPHA",
            {Contact().person("Ann", "Lee", "Quill Co").set(160, "1 Main St").set(222, "Boston")
                 .set(248, "MA").set(264, "02101").set(291, "555-0100").set(312, "555-0101")
                 .slot(0, stamp(d10, 9), "Call", "About the order", 2).slot(1, stamp(d10), "Visit", "", 1),
             Contact().person("", "-", "Acme Corp").set(291, "555-0200").slot(4, stamp(d12, 14, 30), "Ship", "", 3),
             Contact().person("No", "Phone", "Short").set(160, "2 Side St").set(312, "555-0300")
                 .slot(0, stamp(d12, 16), "Mail", "", 2)});
    writedb("BETA", {Contact().person("Bob", "Roe", "          Hidden").slot(0, stamp(d10, 9), "Odd", "", 7)});
    writereminders({{stamp(d10, 9), 2, 0, "ALPHA"}, {stamp(d10), 2, 1, "ALPHA"}, {stamp(d10, 9), 2, 0, "BETA"},
                    {stamp(d12, 14, 30), 3, 4, "ALPHA"}, {stamp(d12, 16), 4, 0, "ALPHA"}});
    selectall({"ALPHA", "BETA"});
  }
  void TearDown() override {
    idledel(typist::feed);
    typist::keys.clear();
    TicklerTest::TearDown();
  }
  static std::vector<std::string> captured() { return filelines("report.txt"); }
  // Gathers and prints to report.txt as the report handler does.
  void capturereport() const {
    const ReportAnswers a = chosen();
    const GatherOutcome gathered = gather();
    std::strcpy(capname, "report.txt");
    ASSERT_EQ(rptopen(ttyattr(3), dest_capture), 1);
    rptbegin([a] { pageheader(a); }, 80, 66, 64);
    typist::type({kw::enter});
    ticklerreport(a, gathered);
  }
  static const std::vector<std::string>& plainlines() {
    static const std::vector<std::string> lines = {
        " 10   -    ALPHA    Ann Lee              YES    Visit                          ",
        " 10 09:00a ALPHA    Ann Lee              NO     Call       About the order     ",
        " 10 09:00a BETA     Bob Roe                     Odd                            ",
        " 12 02:30p ALPHA    Acme Corp            N/A    Ship                           ",
        " 12 04:00p ALPHA    No Phone             NO     Mail                           ",
    };
    return lines;
  }
};

TEST_F(Report, LinesUnderTheScheduleTitle) {
  capturereport();
  std::vector<std::string> want = {std::string(27, ' ') + "SCHEDULE FOR MARCH     2026",
                                   std::string(headingtext, std::strlen(headingtext) - 1),
                                   std::string(headingrule, std::strlen(headingrule) - 1)};
  want.insert(want.end(), plainlines().begin(), plainlines().end());
  want.insert(want.end(), {"", "Total ticklers printed = 5", "\f"});
  EXPECT_EQ(captured(), want);
  EXPECT_EQ(tickhead, nullptr) << "the list is released";
  EXPECT_EQ(text(24), std::string(80, ' ')) << "\"Done printing\" is cleared after the key";
  EXPECT_EQ(attr(24, 1), ttyattr(3));
  EXPECT_EQ(text(23, 1, 27), "Press any key to continue: ");
  EXPECT_TRUE(typist::done());
}

TEST_F(Report, CompanyAndDetailLines) {
  answers.company = true;
  answers.details = true;
  capturereport();
  const std::string pad(20, ' ');
  const std::vector<std::string> want = {
      plainlines()[0], pad + "Quill Co            ", pad + "1 Main St", pad + "Boston, MA 02101",
      pad + "555-0100   555-0101   ",
      plainlines()[1], pad + "Quill Co            ", pad + "1 Main St", pad + "Boston, MA 02101",
      pad + "555-0100   555-0101   ",
      plainlines()[2],  // ten leading blanks: no company line; no address, no phone
      plainlines()[3], pad + "Acme Corp           ", pad + "555-0200      ",
      plainlines()[4], pad + "Short               ", pad + "2 Side St",  // no first phone: no phone line
  };
  const auto got = captured();
  ASSERT_GE(got.size(), 3 + want.size());
  EXPECT_EQ(std::vector<std::string>(got.begin() + 3, got.begin() + 3 + static_cast<long>(want.size())), want);
}

TEST_F(Report, EmptyReportHasTheHeaderAndTheTotal) {
  answers.filter = StatusFilter::na;
  dbselected[1] = 0;  // BETA only: nothing not applicable there
  capturereport();
  const auto got = captured();
  ASSERT_EQ(got.size(), 5u) << dump(got);
  EXPECT_EQ(got[0], std::string(27, ' ') + "SCHEDULE FOR MARCH     2026");
  EXPECT_EQ(got[3], "Total ticklers printed = 0") << "the blank line at the top of the page is dropped";
  EXPECT_EQ(got[4], "\f");
}

TEST_F(Report, EntriesWithDetailsAreKeptOnOnePage) {
  answers.details = true;
  const GatherOutcome gathered = gather();
  std::strcpy(capname, "report.txt");
  ASSERT_EQ(rptopen(ttyattr(3), dest_capture), 1);
  rptbegin([this] { pageheader(answers); }, 80, 12, 10);  // header 3 lines, then room for 7
  typist::type({kw::enter});
  ticklerreport(answers, gathered);
  const auto got = captured();
  // Page 1: the header and the first entry's 4 lines; the second entry's 4
  // would fit, but 6 are asked for, so it starts page 2.
  ASSERT_GT(got.size(), 10u) << dump(got);
  EXPECT_EQ(got[3], plainlines()[0]);
  EXPECT_EQ(got[6], std::string(20, ' ') + "555-0100   555-0101   ");
  EXPECT_EQ(got[7], "\f" + std::string(27, ' ') + "SCHEDULE FOR MARCH     2026");
  EXPECT_EQ(got[10], plainlines()[1]);
}

TEST_F(Report, EscAtTheScreenPagePromptStopsTheReport) {
  answers.calendar = true;
  const GatherOutcome gathered = gather();
  ASSERT_EQ(rptopen(ttyattr(3), dest_screen), 1);
  rptbegin(nullptr, 80, 0, 0);
  typist::type({kw::esc, kw::enter});  // at the page prompt, then the last key
  pageheader(answers);  // the grid is longer than a screen page
  ticklerreport(answers, gathered);
  EXPECT_TRUE(typist::done());
  EXPECT_EQ(tickhead, nullptr) << "entries not printed are released too";
  EXPECT_EQ(tickcount, 0);
  for (int row = 1; row <= 21; ++row) EXPECT_EQ(text(row).find("Total"), std::string::npos) << row;
  EXPECT_EQ(text(23, 1, 27), "Press any key to continue: ");
}

TEST_F(Report, NoDatabaseSelected) {
  dbselectreset();
  typist::type({kw::enter});
  tickleroptions(GatherMode::month);
  EXPECT_TRUE(typist::done());
  EXPECT_FALSE(std::ifstream("report.txt").good());
}

TEST_F(Report, DialogToACaptureFileWithTheCalendar) {
  // Which: Done; company: No; calendar: Yes; details: No; Capturefile named.
  typist::type({'D', '0', '1', '0', 'C', 'r', 'e', 'p', 'o', 'r', 't', '.', 't', 'x', 't', kw::enter});
  ReportAnswers a = answers;
  ASSERT_EQ(askanswers(a), 1);
  EXPECT_EQ(a.filter, StatusFilter::done);
  EXPECT_FALSE(a.company);
  EXPECT_TRUE(a.calendar);
  EXPECT_FALSE(a.details);
  rptfinish();
  std::remove("report.txt");
  typist::type({'D', '0', '1', '0', 'C', 'r', 'e', 'p', 'o', 'r', 't', '.', 't', 'x', 't', kw::enter, kw::enter});
  EXPECT_EQ(tickleroptions(GatherMode::month), "");
  EXPECT_TRUE(typist::done());
  const auto got = captured();
  ASSERT_EQ(got.size(), 24u + 3 + 1 + 2 + 1);
  EXPECT_EQ(got[0].substr(33, 14), "MARCH     2026");
  EXPECT_EQ(got[8].substr(23, 10), "       *10") << "one Done tickler on the 10th";
  EXPECT_EQ(got[27], plainlines()[0]);
  EXPECT_EQ(got[29], "Total ticklers printed = 1");
}

// A data file that cannot be opened ends the program from the main menu's
// report: the screen given back, the message on standard error, exit 1.
TEST_F(Report, UnreadableDataFileEndsTheProgram) {
  std::filesystem::remove("ALPHA.dt");
  EXPECT_EXIT(
      {
        typist::type({'M', 'A', '0', '0', '0', 'C', 'r', '.', 't', 'x', 't', kw::enter});
        mainmenu();
      },
      ::testing::ExitedWithCode(1), "\nERROR: Could not open ALPHA.dt for reading\n");
}

TEST_F(Report, EscInTheCalendarQuestionAsksWhichAgain) {
  typist::type({'A', '0', kw::esc, kw::esc});
  tickleroptions(GatherMode::month);
  EXPECT_TRUE(typist::done());
  EXPECT_FALSE(std::ifstream("report.txt").good());
}

TEST_F(Report, TallScreenReportReturnsToTwentyFiveRows) {
  ttyclose();
  pc::script::setsize(50, 80);
  openterminal();
  tallreports = 1;
  // All; no company, calendar or details; the screen.
  static int rowsatprompt;
  rowsatprompt = 0;
  typist::type({'A', '0', '0', '0', 'S'});
  idleadd([] {
    if (typist::done() && text(ttyrows() - 2, 1, 27) == "Press any key to continue: ") {
      rowsatprompt = ttyrows();
      pc::script::key(kw::enter);
    }
  });
  tickleroptions(GatherMode::month);
  EXPECT_EQ(rowsatprompt, 50) << "a VGA-sized terminal gives 50 rows";
  EXPECT_EQ(ttyrows(), 25);
  EXPECT_EQ(text(25, 1, 8), "ESC-Exit") << "the legend is drawn again";
}

TEST_F(Report, ScreenReportShowsTheLinesAndTheTotal) {
  typist::type({'A', '0', '0', '0', 'S'});
  // The key that ends the report is typed once the report is on the screen.
  idleadd([] {
    if (typist::done() && text(23, 1, 27) == "Press any key to continue: ") {
      EXPECT_EQ(text(4, 1, 79), plainlines()[0]);
      EXPECT_EQ(text(8, 1, 79), plainlines()[4]);
      EXPECT_EQ(text(9), "Total ticklers printed = 5" + std::string(54, ' '));
      EXPECT_EQ(attr(9, 1), ttyattr(3));
      pc::script::key(kw::enter);
    }
  });
  tickleroptions(GatherMode::month);
  EXPECT_EQ(text(1).find("SCHEDULE FOR MARCH     2026"), 27u);
}

// A directory written by the sample-database writer, as the contact manager
// leaves it: every entry line is a full line of the list, in day order, and
// the total counts them.
TEST_F(Report, SampleDirectoryMonthReport) {
  const std::string exe = std::string(CALGEN_BINARY_DIR) + "/tools/sampledb/sampledb";
  if (!std::ifstream(exe).good()) GTEST_SKIP() << "sampledb not built";
  std::filesystem::remove_all("sample");
  const std::string cmd = exe + " --month 03/2026 --databases 3 --contacts 12 --ticklers 40 sample >/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::filesystem::current_path("sample");
  btReset();
  std::vector<std::string> names;
  for (const std::string& f : pc::dosfind("*.dt")) names.push_back(f.substr(0, f.size() - 3));
  ASSERT_EQ(names.size(), 3u);
  selectall(names);
  answers.company = answers.details = true;
  capturereport();
  const auto got = captured();
  int entries = 0, lastday = 0;
  for (const std::string& l : got) {
    if (l.size() < 4 || l[0] != ' ' || l[1] == ' ' || l[3] != ' ') continue;
    ++entries;
    EXPECT_EQ(l.size(), 79u) << l;
    const int day = std::stoi(l.substr(1, 2));
    EXPECT_GE(day, lastday) << l;
    EXPECT_LE(day, 31);
    lastday = day;
  }
  EXPECT_GT(entries, 0);
  EXPECT_NE(std::find(got.begin(), got.end(), "Total ticklers printed = " + std::to_string(entries)), got.end())
      << dump(got);
}

// What went wrong stays on the message line with the report's last key.
struct LastLineCase {
  const char* name;
  void (*beforegathering)();
  void (*beforeprinting)();
  const char* line;
};

class LastLine : public Report, public ::testing::WithParamInterface<LastLineCase> {};

TEST_P(LastLine, SaysWhatWentWrong) {
  GetParam().beforegathering();
  static std::string shownline;
  shownline.clear();
  idleadd([] {
    if (text(23, 1, 27) == "Press any key to continue: " && shownline.empty()) {
      shownline = text(24);
      pc::script::key(kw::enter);
    }
  });
  const GatherOutcome gathered = gather();
  std::remove("report.txt");
  std::strcpy(capname, "report.txt");
  ASSERT_EQ(rptopen(ttyattr(3), dest_capture), 1);
  rptbegin([this] { pageheader(answers); }, 80, 66, 64);
  GetParam().beforeprinting();
  ticklerreport(answers, gathered);
  EXPECT_EQ(shownline.substr(0, shownline.find_last_not_of(' ') + 1), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LastLine,
    ::testing::Values(
        LastLineCase{"AllWell", [] {}, [] {}, "Done printing"},
        LastLineCase{"NoReminderFile",
                     [] {
                       btReset();
                       std::remove("C.rem");
                     },
                     [] {}, "Done printing - ERROR: Cannot open C.REM calendar file"},
        LastLineCase{"FullDisk", [] {}, [] { pc::faultshortwrite(1, 100); },
                     "Done printing - printer error - out of disk space"},
        LastLineCase{"BothOnOneLine",
                     [] {
                       btReset();
                       std::remove("C.rem");
                     },
                     [] { pc::faultshortwrite(1, 10); },
                     "Done printing - ERROR: Cannot open C.REM calendar file - printer error - out of"}),
    [](const auto& p) { return std::string(p.param.name); });

// The count is the program's own: well past 65,535 ticklers nothing is
// left out.
TEST_F(Report, MoreThan65535Ticklers) {
  const std::string exe = std::string(CALGEN_BINARY_DIR) + "/tools/sampledb/sampledb";
  if (!std::ifstream(exe).good()) GTEST_SKIP() << "sampledb not built";
  const std::string cmd = exe + " --month 03/2026 --databases 2 --contacts 5000 --ticklers 60000 big >/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::filesystem::current_path("big");
  btReset();
  std::vector<std::string> names;
  for (const std::string& f : pc::dosfind("*.dt")) names.push_back(f.substr(0, f.size() - 3));
  selectall(names);
  // No operator at a console: the scripted host would take the run of
  // polls between so many lines for a test waiting in vain.
  std::ofstream("stdin.txt") << "";
  ASSERT_NE(std::freopen("stdin.txt", "r", stdin), nullptr);
  capturereport();
  std::ifstream in("report.txt", std::ios::binary);
  long entries = 0;
  std::string total;
  for (std::string l; std::getline(in, l);) {
    if (l.size() == 79 && l[0] == ' ' && l[3] == ' ') ++entries;
    if (l.rfind("Total ticklers printed = ", 0) == 0) total = l;
  }
  EXPECT_GT(entries, 65535);
  EXPECT_EQ(total, "Total ticklers printed = " + std::to_string(entries));
}

// The printer fails with the report's first line and the operator stops:
// nothing is printed, no reset string is sent, and the last line says why.
TEST_F(Report, PrinterStoppedMidReport) {
  std::strcpy(prnresetstr, "RESET");
  ASSERT_EQ(rptopen(ttyattr(3), dest_printer), 1);
  pc::script::setprinter(1, pc::script::Printer::offline);
  const GatherOutcome gathered = gather();
  rptbegin([this] { pageheader(answers); }, 80, 66, 64);
  static std::string lastline;
  lastline.clear();
  idleadd([] {
    if (pc::script::pendingkeys() != 0) return;
    if (text(23, 1, 27) == "Press any key to continue: ") {
      lastline = text(24);
      pc::script::key(kw::enter);
    } else {
      pc::script::key(kw::esc);  // the fault box
    }
  });
  ticklerreport(answers, gathered);
  EXPECT_EQ(pc::script::printed(1), "");
  EXPECT_EQ(lastline.substr(0, lastline.find_last_not_of(' ') + 1),
            "Done printing - A printer 'timeout' error occurred");
}

}  // namespace
