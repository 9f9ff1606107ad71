// Printing from the real program in tmux: the spooler of a CUPS of the
// test's own gets one PDF per report, a raw port the exact printer stream,
// a missing queue shows lp's own words; ports that take nothing (a command
// that does not read, one that stops reading, a FIFO without a reader) end
// in the printer fault box within the time-out and leave the program usable.
#include <sys/stat.h>

#include "common/shell.h"
#include "cups.h"
#include "session.h"

namespace {

class Printing : public e2e::Session {
 protected:
  // From the main menu: every database selected (the first time), then the
  // monthly calendar of all ticklers with company, calendar and details, to
  // the destination at position `dest` of the list (0 screen, 1 printer, 2
  // capture file). After a report the menu stands on its item.
  void monthlycalendar(int dest) {
    if (selected) {
      keys("Enter");
    } else {
      selectall();
      keys("Down Enter");
    }
    selected = true;
    ASSERT_TRUE(waitfor("Which ticklers should be displayed?")) << screen();
    keys("Down Down Down Enter");
    for (const char* question : {"company name", "monthly calendar at the top", "address & phone"}) {
      ASSERT_TRUE(waitfor(question)) << screen();
      keys("y");
    }
    ASSERT_TRUE(waitfor("output destination :")) << screen();
    keys(dest == 0 ? "Enter" : dest == 1 ? "Down Enter" : "Down Down Enter");
  }
  void capture(const std::string& name) {
    monthlycalendar(2);
    ASSERT_TRUE(waitfor("Capture file name:")) << screen();
    keys(name + " Enter");
  }
  // The report has ended and the key is given: back in the main menu.
  void reportdone() {
    ASSERT_TRUE(waitfor("Press any key to continue", true, 400)) << screen();
    keys("Enter");
    ASSERT_TRUE(waitfor("Press any key to continue", false)) << screen();
  }
  // The program still answers: a screen opens and closes, Alt-Q ends it.
  // The job's refusal in the box, with what it said; the program goes on.
  void refused(const std::string& said) {
    ASSERT_TRUE(waitfor(said, true, 400)) << screen();
    EXPECT_NE(screen().find("The print job was not printed:"), std::string::npos) << screen();
    keys("Enter");
    reportdone();
    stillusable();
  }
  void stillusable() {
    ASSERT_TRUE(waitfor("Choose month/year")) << screen();
    keys("F1");  // the report's item stands highlighted: its help
    ASSERT_TRUE(waitfor("ON-LINE HELP")) << screen();
    keys("Escape");
    ASSERT_TRUE(waitfor("ON-LINE HELP", false)) << screen();
    keys("M-q");
    EXPECT_EQ(exitcode(), "0\n");
  }
  // "CALENDAR GENERATOR - DECEMBER 2026" for the month the menu shows.
  std::string jobtitle() const {
    const std::string s = screen();
    const auto open = s.find("Choose month/year  (");
    if (open == std::string::npos) return "";
    return e2e::jobtitle(s.substr(open + 20, s.find(')', open) - open - 20));
  }
  std::string path(const std::string& name) const { return dir + "/" + name; }
  bool selected = false;  // the databases are chosen
  std::string faultbox(const char* fault) const {
    return std::string("A printer ") + fault + " error occurred.";  // the box shows quotes as emphasis
  }
};

TEST_F(Printing, DefaultPortSpoolsOnePdfPerReport) {
  e2e::PrivateCups cups(dir, "pdfq rawq");
  ASSERT_TRUE(cups.ok()) << cups.log();
  start("", cups.env());
  const std::string title = jobtitle();
  monthlycalendar(1);
  reportdone();
  capture("report.txt");
  reportdone();
  monthlycalendar(1);  // a second report: a second job, and no job of a lone reset string
  reportdone();
  keys("M-q");
  EXPECT_EQ(exitcode(), "0\n");

  ASSERT_NO_FATAL_FAILURE(e2e::expectreportjob(cups.job(1), title, slurp(path("report.txt")), path("job1.pdf")));
  const std::string text = shellout("pdftotext -layout " + path("job1.pdf") + " -");
  for (const char* seen : {"┌──────────┬", "┼──────────┼", "┘", "DAY TIME   DATABASE NAME", "Total ticklers printed"})
    EXPECT_NE(text.find(seen), std::string::npos) << seen;
  std::ofstream(path("job2.pdf"), std::ios::binary) << cups.job(2).document;
  EXPECT_EQ(shellout("pdftotext -layout " + path("job2.pdf") + " -"), text);
  EXPECT_EQ(cups.printed(), 2);
}

TEST_F(Printing, RawPortGetsThePrinterStreamByteForByte) {
  e2e::PrivateCups cups(dir, "pdfq rawq");
  ASSERT_TRUE(cups.ok()) << cups.log();
  start("", cups.env() + " LPT1='raw:|lp -d rawq'");
  monthlycalendar(1);
  reportdone();
  capture("report.txt");
  reportdone();
  keys("M-q");
  EXPECT_EQ(exitcode(), "0\n");
  // The header's set-up string, the report as the capture file has it, the
  // reset string with its form feed.
  EXPECT_EQ(cups.job(1).document, "\x1b@" + slurp(path("report.txt")) + "\x1b@\f");
  EXPECT_EQ(cups.printed(), 1);
}

TEST_F(Printing, MissingQueueShowsLpsOwnMessage) {
  e2e::PrivateCups cups(dir, "pdfq");
  ASSERT_TRUE(cups.ok()) << cups.log();
  start("", cups.env() + " LPT1='|lp -d nosuch'");
  monthlycalendar(1);
  refused("lp: Error - The printer or class does not exist.");
  EXPECT_EQ(cups.printed(), 0);
}

// Ports that take nothing: a larger report than a pipe holds.
class Stuck : public Printing {
 protected:
  void SetUp() override {
    Printing::SetUp();
    sampleoptions = {"--contacts", "300", "--ticklers", "2000"};
  }
  void stopsatthefaultbox(const std::string& env) {
    start("", env);
    monthlycalendar(1);
    ASSERT_TRUE(waitfor(faultbox("timeout"), true, 400)) << screen();
    keys("Escape");
    reportdone();
    stillusable();
  }
};

TEST_F(Stuck, CommandThatNeverReads) { stopsatthefaultbox("LPT1='|exec sleep 100'"); }

TEST_F(Stuck, CommandThatStopsReading) { stopsatthefaultbox("LPT1='|head -c 20000 >/dev/null; exec sleep 30'"); }

// A report the pipe holds whole, for a command that never reads it: the job
// fails after the printer time-out and the command is ended, not left to
// print it later.
TEST_F(Printing, CommandThatNeverReadsASmallReport) {
  start("", "LPT1='|exec sleep 100'");
  monthlycalendar(1);
  refused("took none of the job for 5 seconds and was stopped");
}

TEST_F(Printing, FifoWithoutAReader) {
  ASSERT_EQ(mkfifo(path("printer.fifo").c_str(), 0600), 0);
  start("", "LPT1=" + path("printer.fifo"));
  monthlycalendar(1);
  ASSERT_TRUE(waitfor(faultbox("I/O error"))) << screen();
  keys("Enter");  // retried: still no reader
  ASSERT_TRUE(waitfor(faultbox("I/O error"))) << screen();
  keys("Escape");
  ASSERT_TRUE(waitfor("output destination :")) << screen();
  keys("Escape");
  ASSERT_TRUE(waitfor("Which ticklers should be displayed?")) << screen();
  keys("Escape");
  stillusable();
}

TEST_F(Printing, LeavingWhileAPrintCommandRunsSaysSo) {
  start("", "LPT1='|cat >/dev/null; exec sleep 60'");
  monthlycalendar(1);
  reportdone();
  keys("M-q");
  ASSERT_TRUE(waitfor("waiting for the print command ... ESC to stop waiting")) << screen();
  keys("Escape");
  EXPECT_EQ(exitcode(), "0\n");
}

}  // namespace
