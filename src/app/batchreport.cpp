#include "app/batchreport.h"

#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/dbselect.h"
#include "app/reportfile.h"
#include "app/reportopts.h"
#include "app/startup.h"
#include "app/ticklerreport.h"
#include "dates/country.h"
#include "pc/host.h"
#include "report/channel.h"
#include "report/destination.h"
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
    if (!found) return badvalue("no database '" + name + "' (no " + name + ".dt) in this directory");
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
struct Destination {
  ReportFile file;
  int stdoutcopy = -1;
};

int opendestination(const ReportRequest& r, Destination& d) {
  if (r.output.empty()) {
    if (rptopen(ttyattr(3), dest_printer) != 0) return 0;
    return failed("the printer port LPT" + std::to_string(prnportno + 1) + " is not ready");
  }
  if (r.output == "-") {
    d.stdoutcopy = dup(STDOUT_FILENO);
    if (d.stdoutcopy < 0) return failed(std::string("cannot write to standard output: ") + std::strerror(errno));
    rptopenfile(ttyattr(3), d.stdoutcopy);
    return 0;
  }
  std::string error;
  if (!reportfileopen(d.file, r.force, ".", error)) return failed(error);
  rptopenfile(ttyattr(3), d.file.fd);
  return 0;
}

// Why the report could not be written to the file: the report layer has
// said it on the screen only, so one more byte, into the file that is about
// to go anyway, asks the system again.
std::string writefault(const ReportFile& f) {
  if (f.fd >= 0 && write(f.fd, "\n", 1) < 0) return std::string(": ") + std::strerror(errno);
  return "";
}

// After the report: the output in place, or the reason it is not.
int closedestination(const ReportRequest& r, Destination& d) {
  const bool written = rptenabled != 0 && pc::hostunanswered() == 0;
  if (d.stdoutcopy >= 0 && close(d.stdoutcopy) != 0 && written)
    return failed(std::string("cannot write to standard output: ") + std::strerror(errno));
  if (r.output.empty()) {
    if (written) return 0;
    return failed("the printer on LPT" + std::to_string(prnportno + 1) + " failed; the report was stopped");
  }
  const std::string shown = r.output == "-" ? "standard output" : r.output;
  if (!written) {
    const std::string why = writefault(d.file);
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
  ticklerprint(r.mode);
  const int rc = closedestination(r, d);
  pc::hostheadlessend();
  return rc != 0 ? rc : gatherfaults().empty() ? 0 : 1;
}
