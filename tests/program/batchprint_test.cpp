// The report from the command line to the printer port when it is the
// spooler: one PDF job with the report's title and a page per printer
// page, the run ending once the job is handed over; a queue that does not
// exist is lp's own message and exit 1.
#include <ctime>
#include <filesystem>

#include "common/shell.h"
#include "cups.h"
#include "e2e.h"

namespace {

class BatchPrint : public e2e::Scratch {
 protected:
  // calgen with these arguments in the scratch directory, with the
  // environment `env` and the given LPT1 (unset when empty): its standard
  // error and exit code.
  std::string calgen(const std::string& env, const std::string& lpt1, const std::string& args) const {
    const std::string port = lpt1.empty() ? "env -u LPT1 " : "env LPT1='" + lpt1 + "' ";
    return shellout("cd '" + dir + "' && " + port + env + " " CALGEN_EXE " " + args +
                 " 2>&1 >/dev/null </dev/null; echo rc=$?");
  }
  std::string path(const std::string& name) const { return dir + "/" + name; }
};

// "CALENDAR GENERATOR - DECEMBER 2026" for this month.
std::string thismonth() {
  const std::time_t now = std::time(nullptr);
  char when[40];
  std::strftime(when, sizeof when, "%B %Y", std::localtime(&now));
  return e2e::jobtitle(when);
}

TEST_F(BatchPrint, DefaultPortSpoolsOnePdfJobWithTheTitle) {
  samples();
  e2e::PrivateCups cups(dir, "pdfq");
  ASSERT_TRUE(cups.ok()) << cups.log();
  const std::string title = thismonth();
  EXPECT_EQ(calgen(cups.env(), "", "--report month --details --output report.txt"), "rc=0\n");
  EXPECT_EQ(calgen(cups.env(), "", "--report month --details"), "rc=0\n");
  ASSERT_NO_FATAL_FAILURE(e2e::expectreportjob(cups.job(1), title, slurp(path("report.txt")), path("job1.pdf")));
  EXPECT_EQ(cups.printed(), 1);
}

// The wall calendar without --output: one PDF job of the spooler, the
// document the same as the one written to a file, on the print command's
// paper; a port that is not the spooler is refused before anything is
// gathered.
TEST_F(BatchPrint, WallCalendarIsOnePdfJob) {
  samples();
  e2e::PrivateCups cups(dir, "pdfq");
  ASSERT_TRUE(cups.ok()) << cups.log();
  const std::string wall = "--report month --layout wall --months 2";
  EXPECT_EQ(calgen(cups.env(), "", wall + " --paper letter --output wall.pdf"), "rc=0\n");
  EXPECT_EQ(calgen(cups.env(), "|lp -o media=Letter", wall), "rc=0\n");
  ASSERT_NO_FATAL_FAILURE(e2e::expectpdfjob(cups.job(1), thismonth(), path("job1.pdf")));
  EXPECT_FALSE(e2e::pdfpages(path("wall.pdf")).empty());
  EXPECT_EQ(e2e::pdfpages(path("job1.pdf")), e2e::pdfpages(path("wall.pdf")));
  const std::string printed = shellout("pdfinfo " + path("job1.pdf"));
  EXPECT_NE(printed.find("792 x 612 pts (letter)"), std::string::npos) << printed;
  EXPECT_EQ(shellout("pdftotext " + path("job1.pdf") + " -"), shellout("pdftotext " + path("wall.pdf") + " -"));
  EXPECT_EQ(cups.printed(), 1);
  EXPECT_EQ(calgen(cups.env(), "raw:|lp", wall),
            "calgen: the wall calendar prints through the spooler only, and LPT1 is not the spooler; give --output "
            "FILE\nrc=1\n");
  EXPECT_EQ(cups.printed(), 1);
}

TEST_F(BatchPrint, MissingQueueIsLpsMessageAndExitOne) {
  samples();
  e2e::PrivateCups cups(dir, "pdfq");
  ASSERT_TRUE(cups.ok()) << cups.log();
  EXPECT_EQ(calgen(cups.env(), "|lp -d nosuch", "--report month"),
            "calgen: the print job was not printed: lp: Error - The printer or class does not exist.\nrc=1\n");
  EXPECT_EQ(cups.printed(), 0);
}

// A print command that outlasts the printer time-out: the run says it
// waits and ends with the command, not before.
TEST_F(BatchPrint, RunWaitsForThePrintCommand) {
  samples();
  const std::string done = path("printed");
  EXPECT_EQ(calgen("", "|cat >/dev/null; sleep 7; touch " + done, "--report month"),
            "calgen: waiting for the print command to finish (at most 60 seconds)\nrc=0\n");
  EXPECT_TRUE(std::filesystem::exists(done));
}

// A print command that never reads its job: the run gives up after the
// printer time-out and ends the command with all it started, so that no
// half job prints later.
TEST_F(BatchPrint, CommandThatNeverReadsIsStopped) {
  samples();
  const std::string pidfile = path("sleeper");
  EXPECT_EQ(calgen("", "|sleep 100 & echo $! > " + pidfile + "; wait", "--report month"),
            "calgen: the print job was not printed: the print command took none of the job for 5 seconds and "
            "was stopped\nrc=1\n");
  std::string pid = shellout("cat " + pidfile);
  pid.erase(pid.find_last_not_of('\n') + 1);
  ASSERT_FALSE(pid.empty());
  ASSERT_EQ(pid.find_first_not_of("0123456789"), std::string::npos) << pid;
  // Gone, or ended and waiting to be reaped.
  EXPECT_EQ(shellout("cut -d' ' -f3 /proc/" + pid + "/stat 2>/dev/null | grep -v Z"), "") << "its own child is ended";
}

}  // namespace
