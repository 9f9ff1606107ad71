// The tickler report of the real program in tmux: screen pages with the
// prompt between them, non-stop with N, the pause and the stop, a tall
// screen that goes back to 25 rows, and a capture file stopped by the
// operator.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "session.h"

using e2e::Session;

namespace {

class ReportSession : public Session {
 protected:
  // Every database selected, then "Monthly calendar" asked with the given
  // answer to the calendar question, up to the destination list.
  void monthlycalendar(const char* calendar = "Enter") {
    selectall();
    keys("Down Enter");
    ASSERT_TRUE(waitfor("Which ticklers should be displayed?")) << screen();
    keys("Enter");
    ASSERT_TRUE(waitfor("Print each contact's company name on calendar")) << screen();
    keys("Enter");
    ASSERT_TRUE(waitfor("Print monthly calendar at the top of each page")) << screen();
    keys(calendar);
    ASSERT_TRUE(waitfor("Include address & phone numbers of contact")) << screen();
    keys("Enter");
    ASSERT_TRUE(waitfor("output destination :")) << screen();
  }
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    std::string s = screen();
    for (std::size_t at = 0; at < s.size();) {
      const std::size_t nl = s.find('\n', at);
      out.push_back(s.substr(at, nl - at));
      at = nl == std::string::npos ? s.size() : nl + 1;
    }
    return out;
  }
  static constexpr const char* pageprompt = "Press a key for the next page, ESC to stop, N for Nonstop:";
  static constexpr const char* lastprompt = "Press any key to continue:";
};

TEST_F(ReportSession, ScreenPagesThenNonStop) {
  start();
  monthlycalendar();
  keys("Enter");  // Screen
  ASSERT_TRUE(waitfor(pageprompt)) << screen();
  EXPECT_NE(screen().find("SCHEDULE FOR"), std::string::npos);
  keys("Enter");
  ASSERT_TRUE(waitfor("SCHEDULE FOR", false)) << "the next page: " << screen();
  ASSERT_TRUE(waitfor(pageprompt)) << screen();
  keys("n");
  ASSERT_TRUE(waitfor(lastprompt)) << screen();
  EXPECT_NE(screen().find("Total ticklers printed = "), std::string::npos) << screen();
  EXPECT_EQ(screen().find(pageprompt), std::string::npos);
  EXPECT_NE(screen().find("Done printing"), std::string::npos);
  keys("Enter");
  ASSERT_TRUE(waitfor("Choose month/year")) << screen();
  keys("M-q");
  EXPECT_EQ(exitcode(), "0\n");
}

TEST_F(ReportSession, SpacePausesAndEscStops) {
  start();
  monthlycalendar();
  keys("Enter");
  ASSERT_TRUE(waitfor(pageprompt)) << screen();
  // The first key turns the page, the second comes between lines.
  keys("Space Space");
  ASSERT_TRUE(waitfor("PAUSED!  Press any key to continue, ESC to stop -")) << screen();
  keys("Escape");
  ASSERT_TRUE(waitfor(lastprompt)) << screen();
  EXPECT_EQ(screen().find("Total ticklers printed"), std::string::npos) << "a stopped report has no total";
  keys("Enter");
  ASSERT_TRUE(waitfor("Choose month/year")) << screen();
}

TEST_F(ReportSession, EscAtThePagePromptStops) {
  start();
  monthlycalendar("y");  // the calendar is longer than one screen page
  keys("Enter");
  ASSERT_TRUE(waitfor(pageprompt)) << screen();
  EXPECT_NE(screen().find("SUNDAY     MONDAY"), std::string::npos) << screen();
  keys("Escape");
  ASSERT_TRUE(waitfor(lastprompt)) << screen();
  EXPECT_EQ(screen().find("DAY TIME"), std::string::npos) << "no further page: " << screen();
  keys("Enter");
  ASSERT_TRUE(waitfor("Choose month/year")) << screen();
}

// With the header's tall-screen switch on, a 43-row terminal shows 39
// report lines a page; the last key brings back the 25-row screen.
TEST_F(ReportSession, TallScreenReportReturnsToTwentyFiveRows) {
  samples();
  for (const char* db : {"ACME", "CLIENTS", "FRIENDS", "SUPPLIER"}) {
    std::fstream f(dir + "/" + db + ".hdr", std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(7088);
    f.put(1);
  }
  launch("", e2e::Pane{.cols = 80, .rows = 43, .env = ""});
  ASSERT_TRUE(waitfor("Choose month/year")) << screen();
  monthlycalendar();
  keys("Enter");
  ASSERT_TRUE(waitfor(pageprompt)) << screen();
  auto l = lines();
  ASSERT_GE(l.size(), 43u);
  EXPECT_EQ(l[40].rfind(pageprompt, 0), 0u) << "the prompt on row 41: " << screen();
  EXPECT_NE(l[38].find_first_not_of(' '), std::string::npos) << "row 39 holds a report line";
  keys("n");
  ASSERT_TRUE(waitfor(lastprompt)) << screen();
  keys("Enter");
  ASSERT_TRUE(waitfor("Choose month/year")) << screen();
  l = lines();
  EXPECT_EQ(l[24].rfind("ESC-Exit", 0), 0u) << "the legend on row 25: " << screen();
}

// FIFOs in place of the reminder file and the help file are refused, not
// waited for: F1 says there is no help, the report that the reminder file
// cannot be opened, and Alt-Q is heard all along.
TEST_F(ReportSession, FifosForTheReminderAndHelpFilesAreRefused) {
  samples();
  for (const char* name : {"C.rem", "orrery.hlp"}) {
    const std::string path = dir + "/" + name;
    std::filesystem::remove(path);
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
  }
  launch("", e2e::Pane{});
  ASSERT_TRUE(waitfor("Choose month/year")) << screen();
  keys("F1");
  ASSERT_TRUE(waitfor("Help not available")) << screen();
  monthlycalendar();
  keys("Enter");
  ASSERT_TRUE(waitfor("ERROR: Cannot open C.REM calendar file")) << screen();
  keys("M-q");
  EXPECT_EQ(exitcode(), "0\n");
  expectterminalrestored();
}

// Stopped at a pause once the page has begun: the capture file ends its
// page with the operator's line.
TEST_F(ReportSession, CaptureFileStoppedByTheOperator) {
  start();
  monthlycalendar();
  keys("Down Down Enter");
  ASSERT_TRUE(waitfor("Capture file name:")) << screen();
  keys("r e p o r t . t x t Enter Space");  // the space waits for the first line
  ASSERT_TRUE(waitfor("PAUSED!")) << screen();
  const std::string file = dir + "/report.txt";
  // A pause writes out what the file holds; resume until a line is in it.
  for (int i = 0; i < 20 && slurp(file).empty(); ++i) {
    keys("Space Space");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  ASSERT_FALSE(slurp(file).empty());
  ASSERT_TRUE(waitfor("PAUSED!")) << screen();
  keys("Escape");
  ASSERT_TRUE(waitfor(lastprompt)) << screen();
  const std::string got = slurp(file);
  const std::string stop = "**** REPORT STOPPED BY OPERATOR ****";
  ASSERT_NE(got.find(stop), std::string::npos) << got;
  EXPECT_EQ(got.back(), '\f');
  EXPECT_EQ(got.find("Total ticklers printed"), std::string::npos);
  keys("Enter");
  ASSERT_TRUE(waitfor("Choose month/year")) << screen();
}

}  // namespace
