#include "app/batchreport.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include "app/dbselect.h"
#include "app/gathershow.h"
#include "app/jobtitle.h"
#include "app/reportexport.h"
#include "app/reportfile.h"
#include "app/startup.h"
#include "app/ticklerreport.h"
#include "dates/country.h"
#include "pc/host.h"
#include "pc/printer.h"
#include "report/channel.h"
#include "report/destination.h"
#include "report/printjob.h"
#include "report/settings.h"
#include "term/attrs.h"
#include "ui/screentitle.h"

namespace {

void gatherline(const std::string& line) { std::fprintf(stderr, "calgen: %s\n", line.c_str()); }

// Gathering's errors, the fatal ones too, on standard error: the report
// then holds what could be gathered. The progress is the message line,
// which the headless host repeats on standard error when that is a
// terminal.
const GatherSink stderrgather{gatherprogress, gatherline, gatherline};

int failed(const std::string& text) {
  std::fprintf(stderr, "calgen: %s\n", text.c_str());
  return 1;
}

int badvalue(const std::string& text) {
  std::fprintf(stderr, "calgen: %s; see 'calgen --help'\n", text.c_str());
  return 2;
}

// Standard streams closed by whoever started us would be taken by the first
// files opened (a data file on handle 0 reads as no database at all).
void holdstreams() {
  for (int fd = 0; fd <= 2; ++fd)
    if (fcntl(fd, F_GETFD) < 0 && open("/dev/null", O_RDWR) != fd) return;
}

// The start-up of the interactive program up to its checks, with their
// lines on standard error: in a run whose report may go to standard output
// they must not mix with it.
int runstartup(const std::string& name) {
  if (const int rc = dbchoose(name.empty() ? nullptr : name.c_str())) return rc;
  screentitleset(progtitle);
  return dbcheck(stderr);
}

bool named(const std::vector<std::string>& names, const std::string& entry) {
  for (const std::string& name : names)
    if (strcasecmp(entry.c_str(), name.c_str()) == 0) return true;
  return false;
}

// The databases asked for, in the order of the selection screen, into the
// answers: 0, or the exit code after saying which one is missing.
int selectdatabases(const std::vector<std::string>& names, ReportAnswers& a) {
  dblistbuild();
  a.databases.clear();
  for (int i = 1; i < dbcount; ++i)
    if (names.empty() || named(names, dbentryname(i))) a.databases.push_back(dbentryname(i));
  for (const std::string& name : names)
    if (!named(a.databases, name)) return badvalue("no database '" + name + "' (no " + name + ".dt) in this directory");
  return 0;
}

// The month asked for; what it leaves out is today's (calmonth, calyear).
void settlemonth(const MonthYear& asked, ReportAnswers& a) {
  a.month = asked.month != 0 ? asked.month : calmonth;
  a.year = asked.year != 0 ? asked.year : calyear;
}

// The printer stream as it is (the default form) is written to the output
// while the report runs; a form made from the gathered ticklers runs no
// report at all; every other form holds the stream until the report ends.
bool streamed(const ReportRequest& r) { return r.form == &exports::defaultform(); }
bool fromticklers(const ReportRequest& r) { return r.form->source == exports::FormSource::ticklers; }

// Where the report goes: a file, standard output, or the header's printer.
struct Destination {
  ReportFile file;
  int stdoutcopy = -1;
  int capture = -1;
};

int outputfd(const Destination& d) { return d.stdoutcopy >= 0 ? d.stdoutcopy : d.file.fd; }

std::string lpt() { return "LPT" + std::to_string(prnportno + 1); }

// The file or standard output, taken before the report runs so that a
// name that cannot be used costs no gathering.
int openoutput(const ReportRequest& r, Destination& d) {
  if (r.output == "-") {
    d.stdoutcopy = dup(STDOUT_FILENO);
    if (d.stdoutcopy < 0) return failed(std::string("cannot write to standard output: ") + std::strerror(errno));
    return 0;
  }
  std::string error;
  if (!reportfileopen(d.file, r.force, ".", error)) return failed(error);
  return 0;
}

int opendestination(const ReportRequest& r, const ReportAnswers& a, Destination& d) {
  if (r.output.empty()) {
    reportjobtitle(a);
    if (rptopen(ttyattr(3), dest_printer) != 0) return 0;
    return failed("the printer port " + lpt() + " is not ready");
  }
  if (const int rc = openoutput(r, d)) return rc;
  if (streamed(r)) return rptopenfile(ttyattr(3), outputfd(d)), 0;
  if (fromticklers(r)) return 0;
  d.capture = memfd_create("calgen-report", MFD_CLOEXEC);
  if (d.capture < 0) return failed(std::string("cannot hold the report: ") + std::strerror(errno));
  rptopenfile(ttyattr(3), d.capture);
  return 0;
}

// Why the report could not be written: the report layer has said it on
// the screen only, so one more byte, into the file (or the held bytes) that
// is about to go anyway, asks the system again.
std::string writefault(const Destination& d) {
  const int fd = d.capture >= 0 ? d.capture : d.file.fd;
  if (fd >= 0 && write(fd, "\n", 1) < 0) return std::string(": ") + std::strerror(errno);
  return "";
}

std::string readall(int fd) {
  std::string bytes;
  char buffer[65536];
  lseek(fd, 0, SEEK_SET);
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

bool writeall(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The form, made from the held stream or the gathered ticklers, written to
// the output: false with errno set.
bool writeform(const ReportRequest& r, const ReportAnswers& a, Destination& d) {
  std::string capture;
  if (d.capture >= 0) {
    capture = readall(d.capture);
    close(d.capture);
    d.capture = -1;
  }
  std::string bytes;
  if (reportrender(*r.form, capture, a, bytes) == 0) return false;
  return writeall(outputfd(d), bytes);
}

// The print command of the report's job may still be at work: the run
// ends with it, so that cron and scripts see the job finished.
void waitprinter() {
  if (pc::printerbusy() == 0) return;
  std::fprintf(stderr, "calgen: waiting for the print command to finish\n");
  while (pc::printerbusy() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

// The printer's outcome: what the spooler said, when it refused the job.
int closeprinter(bool written) {
  waitprinter();
  if (written) return 0;
  const std::string& said = prnjobcomplaint();
  if (!said.empty()) return failed("the print job was not printed: " + said);
  return failed("the printer on " + lpt() + " failed; the report was stopped");
}

// After the report: the output in place, or the reason it is not.
int closedestination(const ReportRequest& r, const ReportAnswers& a, Destination& d) {
  bool written = (fromticklers(r) || rptenabled != 0) && pc::hostunanswered() == 0;
  if (r.output.empty()) return closeprinter(written);
  std::string why;
  if (written && !streamed(r) && !writeform(r, a, d)) {
    written = false;
    why = std::string(": ") + std::strerror(errno);
  }
  if (d.stdoutcopy >= 0 && close(d.stdoutcopy) != 0 && written)
    return failed(std::string("cannot write to standard output: ") + std::strerror(errno));
  const std::string shown = r.output == "-" ? "standard output" : r.output;
  if (!written) {
    if (why.empty()) why = writefault(d);
    if (d.capture >= 0) close(d.capture);
    reportfilediscard(d.file);
    return failed("cannot write the report to " + shown + why);
  }
  std::string error;
  if (d.file.fd >= 0 && !reportfilecommit(d.file, r.force, error)) return failed(error);
  return 0;
}

// The output file is named from where the run started.
std::string fromstart(const std::string& output) {
  if (output.empty() || output == "-") return output;
  std::error_code ec;
  return std::filesystem::absolute(output, ec).lexically_normal().string();
}

}  // namespace

int batchreport(const CmdLine& cmd) {
  const ReportRequest& r = cmd.report;
  holdstreams();
  // A key wait (a printer fault) then blocks in the BIOS, where the
  // headless PC answers it with ESC instead of polling for ever.
  setenv("NOPOLL", "1", 1);
  Destination d;
  d.file.path = fromstart(r.output);
  if (!r.dir.empty() && chdir(r.dir.c_str()) != 0)
    return failed("cannot use the directory " + r.dir + ": " + std::strerror(errno));
  // A report shown on the same terminal would be torn by the progress line.
  const bool reportshown = r.output == "-" && isatty(STDOUT_FILENO) != 0;
  pc::hostheadless(isatty(STDERR_FILENO) != 0 && !reportshown);
  if (const int rc = runstartup(cmd.name)) return rc;
  loadcountry();
  ReportAnswers a = r.answers;
  if (const int rc = selectdatabases(r.databases, a)) return rc;
  settlemonth(r.month, a);
  if (const int rc = opendestination(r, a, d)) return rc;
  GatherOutcome gathered;
  if (fromticklers(r)) {
    gathered = gatherticklers(a, stderrgather);
    gatherlineclear();
  } else {
    gathered = ticklerprint(a, stderrgather);
  }
  const int rc = closedestination(r, a, d);
  tickfreeall();
  pc::hostheadlessend();
  return rc != 0 ? rc : gathered.errors.empty() ? 0 : 1;
}
