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
#include "app/jobtitle.h"
#include "app/reportfile.h"
#include "app/reportopts.h"
#include "app/startup.h"
#include "app/ticklerreport.h"
#include "dates/country.h"
#include "pc/dosfile.h"
#include "pc/host.h"
#include "pc/printer.h"
#include "report/channel.h"
#include "report/destination.h"
#include "report/printjob.h"
#include "report/settings.h"
#include "term/attrs.h"

namespace {

void gatherline(const char* line) { std::fprintf(stderr, "calgen: %s\n", line); }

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

// The start-up checks write their lines on standard output; in a run whose
// report may go there, they go to standard error instead.
int startupaside(const std::string& name) {
  const char* args[] = {"calgen", name.c_str(), nullptr};
  std::fflush(stdout);
  const int saved = dup(STDOUT_FILENO);
  dup2(STDERR_FILENO, STDOUT_FILENO);
  const int rc = startup(name.empty() ? 1 : 2, args);
  std::fflush(stdout);
  if (saved >= 0) {
    dup2(saved, STDOUT_FILENO);
    close(saved);
  }
  return rc;
}

// The databases asked for, in the order of the selection screen: 0, or the
// exit code after saying which one is missing.
int selectdatabases(const std::vector<std::string>& names) {
  dblistbuild();
  for (int i = 1; i < dbcount; ++i) dbselected[i] = names.empty() ? 1 : 0;
  for (const std::string& name : names) {
    bool found = false;
    for (int i = 1; i < dbcount; ++i) {
      if (strcasecmp(dbentryname(i).c_str(), name.c_str()) != 0) continue;
      dbselected[i] = 1;
      found = true;
    }
    if (found) continue;
    const std::string kind = pc::dosnotfile(name + ".dt");
    if (!kind.empty()) return failed("no database '" + name + "': " + name + ".dt is " + kind + ", not a file");
    return badvalue("no database '" + name + "' (no " + name + ".dt) in this directory");
  }
  return 0;
}

void setanswers(const ReportRequest& r) {
  if (r.month.month != 0) calmonth = static_cast<std::int16_t>(r.month.month);
  if (r.month.year != 0) calyear = static_cast<std::int16_t>(r.month.year);
  tkfilter = r.filter;
  optcompany = r.company ? 1 : 0;
  optcalendar = r.calendar ? 1 : 0;
  optdetails = r.details ? 1 : 0;
}

// Where the report goes: a file, standard output, or the header's printer.
// A format other than text holds the capture bytes until the report ends.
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

int opendestination(const ReportRequest& r, Destination& d) {
  if (r.output.empty()) {
    reportjobtitle(r.mode);
    if (rptopen(ttyattr(3), dest_printer) != 0) return 0;
    return failed("the printer port " + lpt() + " is not ready");
  }
  if (const int rc = openoutput(r, d)) return rc;
  if (r.format == ReportFormat::text) return rptopenfile(ttyattr(3), outputfd(d)), 0;
  if (r.format == ReportFormat::ics) return 0;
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

// The report in its format, or the ticklers gathered for ics, written to
// the output: false with errno set.
bool writeformat(const ReportRequest& r, Destination& d) {
  std::string bytes;
  if (r.format == ReportFormat::ics) {
    bytes = ticklercalendar();
  } else {
    const std::string capture = readall(d.capture);
    close(d.capture);
    d.capture = -1;
    if (reportrender(r.format, capture, r.mode, bytes) == 0) return false;
  }
  return writeall(outputfd(d), bytes);
}

// The print command of the report's job may still be at work: the run
// ends with it, so that cron and scripts see the job finished. The printer
// layer stops it at its finishing limit.
void waitprinter() {
  if (pc::printerbusy() == 0) return;
  const long limit = pc::print_finish_limit.count();
  std::fprintf(stderr, "calgen: waiting for the print command to finish (at most %ld seconds)\n", limit);
  while (pc::printerbusy() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

// The printer's outcome: what the spooler said, when it refused the job.
int closeprinter(bool written) {
  waitprinter();
  if (pc::printerstopped() > 0)
    return failed("the print command did not finish within " + std::to_string(pc::print_finish_limit.count()) +
                  " seconds and was stopped");
  if (written) return 0;
  const std::string& said = prnjobcomplaint();
  if (!said.empty()) return failed("the print job was not printed: " + said);
  return failed("the printer on " + lpt() + " failed; the report was stopped");
}

// After the report: the output in place, or the reason it is not.
int closedestination(const ReportRequest& r, Destination& d) {
  const bool ics = r.format == ReportFormat::ics;
  bool written = (ics || rptenabled != 0) && pc::hostunanswered() == 0;
  if (r.output.empty()) return closeprinter(written);
  std::string why;
  if (written && r.format != ReportFormat::text && !writeformat(r, d)) {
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
  if (const int rc = startupaside(cmd.name)) return rc;
  loadcountry();
  if (const int rc = selectdatabases(r.databases)) return rc;
  setanswers(r);
  if (const int rc = opendestination(r, d)) return rc;
  gathererrors = gatherline;
  if (r.format == ReportFormat::ics) gatherticklers(r.mode);
  else ticklerprint(r.mode);
  const int rc = closedestination(r, d);
  tickfreeall();
  pc::hostheadlessend();
  return rc != 0 ? rc : gatherfaults().empty() ? 0 : 1;
}
