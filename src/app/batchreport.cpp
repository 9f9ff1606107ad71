#include "app/batchreport.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include <system_error>
#include <thread>

#include "app/argtext.h"
#include "app/btfatal.h"
#include "app/dbselect.h"
#include "app/gathershow.h"
#include "app/jobtitle.h"
#include "app/months.h"
#include "app/reportexport.h"
#include "app/reportfile.h"
#include "app/startup.h"
#include "app/ticklerreport.h"
#include "app/wallmonths.h"
#include "base/nocase.h"
#include "export/wallgrid.h"
#include "dates/country.h"
#include "pc/dosfile.h"
#include "pc/host.h"
#include "pc/printer.h"
#include "report/channel.h"
#include "report/destination.h"
#include "report/printjob.h"
#include "report/settings.h"
#include "term/attrs.h"
#include "ui/screentitle.h"

namespace {

// Every line on standard error names the program; what it quotes from
// the command line or the files cannot reach the terminal as control.
void say(const std::string& line) { std::fprintf(stderr, "calgen: %s\n", shownline(line).c_str()); }

// A damaged reminder file, with the tool that tells what is wrong.
void damageline(const std::string& line) { say(line + "; check it with 'rectool --ext .rem,.re check C'"); }

// Gathering's errors, the fatal ones too, on standard error: the report
// then holds what could be gathered. The progress goes to the headless
// host, which shows it on standard error when that is a terminal.
const GatherSink stderrgather{gatherprogress, say, say, damageline, gatherprogressdue};

int failed(const std::string& text) {
  say(text);
  return 1;
}

int badvalue(const std::string& text) {
  say(text + "; see 'calgen --help'");
  return 2;
}

// Standard streams closed by whoever started us would be taken by the first
// files opened (a data file on handle 0 reads as no database at all): true
// when standard output was open.
bool holdstreams() {
  const bool stdoutopen = fcntl(STDOUT_FILENO, F_GETFD) >= 0;
  for (int fd = 0; fd <= 2; ++fd)
    if (fcntl(fd, F_GETFD) < 0 && open("/dev/null", O_RDWR) != fd) break;
  return stdoutopen;
}

// The start-up of the interactive program up to its checks, with their
// lines on standard error, each said as the run's own: in a run whose
// report may go to standard output they must not mix with it.
int runstartup(const std::string& name) {
  char* lines = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&lines, &size);
  if (!out) return failed(std::string("cannot start: ") + std::strerror(errno));
  int rc = dbchoose(name.empty() ? nullptr : name.c_str(), out);
  if (rc == 0) {
    screentitleset(progtitle);
    rc = dbcheck(out);
  }
  std::fclose(out);
  for (std::string_view rest(lines, size); !rest.empty();) {
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    if (end != 0) say(std::string(rest.substr(0, end)));
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  std::free(lines);
  return rc;
}

bool named(const std::vector<std::string>& names, const std::string& entry) {
  for (const std::string& name : names)
    if (base::sameletters(entry, name)) return true;
  return false;
}

// The databases asked for, in the order of the selection screen, into the
// answers: 0, or the exit code after saying which one is missing.
int selectdatabases(const std::vector<std::string>& names, ReportAnswers& a) {
  dblistbuild();
  a.databases.clear();
  for (int i = 1; i < dbcount; ++i)
    if (names.empty() || named(names, dbentryname(i))) a.databases.push_back(dbentryname(i));
  for (const std::string& name : names) {
    if (named(a.databases, name)) continue;
    const std::string kind = pc::dosnotfile(name + ".dt");
    if (!kind.empty()) return failed("no database '" + name + "': " + name + ".dt is " + kind + ", not a file");
    return badvalue("no database '" + name + "' (no " + name + ".dt) in this directory");
  }
  return 0;
}

// The month asked for; what it leaves out is today's (calmonth, calyear).
void settlemonth(const MonthYear& asked, ReportAnswers& a) {
  a.month = asked.month != 0 ? asked.month : calmonth;
  a.year = asked.year != 0 ? asked.year : calyear;
}

// The printer stream as it is (the default form) is written to the output
// while the report runs, and so is a form of the report's pages, from the
// pages the channel hands it; a form made from the gathered ticklers, and
// the wall calendar, run no report at all.
bool wall(const ReportRequest& r) { return r.layout == exports::FormLayout::wall; }
bool streamed(const ReportRequest& r) { return !wall(r) && r.form == &exports::defaultform(); }
bool fromticklers(const ReportRequest& r) {
  return exports::formsource(*r.form, r.layout) == exports::FormSource::ticklers;
}
bool noreport(const ReportRequest& r) { return fromticklers(r) || wall(r); }

// Where the report goes: a file, standard output, or the header's printer.
struct Destination {
  ReportFile file;
  bool stdoutopen = true;  // as the run found it, before holdstreams
  int stdoutcopy = -1;
  int capture = -1;  // the channel's device while a form of its pages is written
  std::unique_ptr<exports::FormPages> pages;
  std::vector<exports::WallMonth> wall;  // the wall calendar's months, gathered
};

int outputfd(const Destination& d) { return d.stdoutcopy >= 0 ? d.stdoutcopy : d.file.fd; }

std::string lpt() { return "LPT" + std::to_string(prnportno + 1); }

// A port without a setting: what to set, or what to use instead.
std::string notreadyhint() {
  if (pc::printerkind(prnportno) != pc::PortKind::none) return "";
  const std::string port = lpt();
  const std::string why = prnportno == 0 ? "LPT1 is not set and lp is not on the path" : port + " is not set";
  return " (" + why + "; set it in the environment, e.g. " + port + "='|lp -d NAME', or use --output)";
}

int cannotwritestdout(int error) {
  return failed(std::string("cannot write the report to standard output: ") + std::strerror(error));
}

// The file or standard output, taken before the report runs so that a
// name that cannot be used costs no gathering.
int openoutput(const ReportRequest& r, Destination& d) {
  if (r.output == "-") {
    // Closed by whoever started us, it is /dev/null by now.
    if (!d.stdoutopen) return cannotwritestdout(EBADF);
    d.stdoutcopy = dup(STDOUT_FILENO);
    return d.stdoutcopy < 0 ? cannotwritestdout(errno) : 0;
  }
  std::string error;
  if (!reportfileopen(d.file, r.force, ".", error)) return failed(error);
  return 0;
}

int opendestination(const ReportRequest& r, const ReportAnswers& a, Destination& d) {
  if (r.output.empty()) {
    // A PDF is a document only the spooler takes as one.
    if (wall(r) && pc::printerkind(prnportno) != pc::PortKind::spooler)
      return failed("the wall calendar prints through the spooler only, and " + lpt() +
                    " is not the spooler; give --output FILE");
    reportjobtitle(a);
    if (rptopen(ttyattr(3), dest_printer) != 0) return 0;
    return failed("the printer port " + lpt() + " is not ready" + notreadyhint());
  }
  if (const int rc = openoutput(r, d)) return rc;
  if (streamed(r)) return rptopenfile(ttyattr(3), outputfd(d)), 0;
  if (noreport(r)) return 0;
  // The printer stream itself is not wanted: the form is made of the pages.
  d.capture = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (d.capture < 0) return failed(std::string("cannot open /dev/null: ") + std::strerror(errno));
  FormChoice choice;
  choice.paper = r.paper;
  d.pages = reportpagesbegin(*r.form, a, exports::fdsink(outputfd(d)), std::move(choice));
  rptopenfile(ttyattr(3), d.capture);
  return 0;
}

// Why the report could not be written: the report layer has said it on
// the screen only, so one more byte, into the output that has failed
// already, asks the system again.
std::string writefault(const Destination& d) {
  const int fd = outputfd(d);
  if (fd >= 0 && write(fd, "\n", 1) < 0) return std::string(": ") + std::strerror(errno);
  return "";
}

// The text grid's width: asked for, or the terminal's that shows it.
int gridwidth(const ReportRequest& r) {
  winsize ws{};
  if (r.width != 0) return r.width;
  if (r.output == "-" && isatty(STDOUT_FILENO) && ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0)
    return std::max<int>(ws.ws_col, exports::wallgridmin);
  return 132;
}

FormChoice formchoice(const ReportRequest& r, Destination& d) {
  return FormChoice{r.layout, r.paper, r.portrait, gridwidth(r), std::move(d.wall)};
}

// The form ends: a form of the pages, made or not, is let go by the
// channel; the form of the ticklers, or the wall calendar, is written
// now, when the run went well. False with errno set when the form was not made.
bool endform(const ReportRequest& r, const ReportAnswers& a, Destination& d, bool written) {
  if (d.capture >= 0) close(d.capture);
  d.capture = -1;
  if (d.pages) return reportpagesend(*d.pages) != 0;
  if (written && noreport(r)) return reportticklers(*r.form, a, exports::fdsink(outputfd(d)), formchoice(r, d)) != 0;
  return true;
}

// The wall calendar as one PDF job of the spooler, on the paper asked for
// or the print command's: false when it was not printed.
bool printwall(const ReportRequest& r, const ReportAnswers& a, Destination& d) {
  FormChoice c = formchoice(r, d);
  if (!c.paper) c.paper = exports::paperforcommand(pc::printercommand(prnportno));
  std::string pdf;
  const bool made = reportticklers(*r.form, a, exports::stringsink(pdf), std::move(c)) != 0;
  prnjobdocument(std::move(pdf));
  rptclose();
  return made && prnjobcomplaint().empty();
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
int closedestination(const ReportRequest& r, const ReportAnswers& a, Destination& d) {
  bool written = (noreport(r) || rptenabled != 0) && pc::hostunanswered() == 0;
  if (r.output.empty() && wall(r)) {
    if (!written) rptclose();
    return closeprinter(written && printwall(r, a, d));
  }
  if (r.output.empty()) return closeprinter(written);
  std::string why;
  if (!endform(r, a, d, written) && written) {
    written = false;
    why = std::string(": ") + std::strerror(errno);
  }
  if (!written && why.empty()) why = writefault(d);
  if (d.stdoutcopy >= 0 && close(d.stdoutcopy) != 0 && written) return cannotwritestdout(errno);
  const std::string shown = r.output == "-" ? "standard output" : r.output;
  if (!written) {
    reportfilediscard(d.file);
    return failed("cannot write the report to " + shown + why);
  }
  std::string error;
  if (d.file.fd >= 0 && !reportfilecommit(d.file, r.force, error)) return failed(error);
  return 0;
}

// Gathers the months and, for the report layout's forms of the stream,
// prints their reports.
GatherOutcome runreport(const ReportRequest& r, const ReportAnswers& a, Destination& d) {
  if (wall(r)) return gatherwall(a, r.months, stderrgather, d.wall);
  if (!fromticklers(r)) return ticklerprint(a, stderrgather, r.months);
  GatherOutcome gathered = gathermonths(a, r.months, stderrgather);
  gatherlineclear();
  return gathered;
}

// The output file is named from where the run started.
std::string fromstart(const std::string& output) {
  if (output.empty() || output == "-") return output;
  std::error_code ec;
  return std::filesystem::absolute(output, ec).lexically_normal().string();
}

// No form asked in the report layout: the printer stream, but text a
// person can read on a terminal.
const exports::OutputForm* settledform(const ReportRequest& r) {
  if (r.formatgiven || wall(r)) return r.form;
  if (r.output == "-" && isatty(STDOUT_FILENO) != 0) return exports::outputform("utf8");
  return &exports::defaultform();
}

// The gathering's faults said at the end, when the command line tells
// more than the screen: the reminders whose contact record could not be
// read. True when there was any fault.
bool gatherfaults(const GatherOutcome& gathered) {
  if (gathered.unreadable != 0)
    say(std::to_string(gathered.unreadable) + " reminders left out: their contact records could not be read");
  return !gathered.errors.empty() || gathered.unreadable != 0;
}

}  // namespace

int batchreport(const CmdLine& cmd) {
  ReportRequest r = cmd.report;
  r.form = settledform(r);
  Destination d;
  d.stdoutopen = holdstreams();
  // Past the file size limit a write fails, as on a full disk, and is said,
  // whatever the output is; the run is not ended without a word.
  signal(SIGXFSZ, SIG_IGN);
  // A key wait (a printer fault) then blocks in the BIOS, where the
  // headless PC answers it with ESC instead of polling for ever.
  setenv("NOPOLL", "1", 1);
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
  a.wholetexts = fromticklers(r);
  if (const int rc = opendestination(r, a, d)) return rc;
  const GatherOutcome gathered = runreport(r, a, d);
  endonbtfatal();
  const int rc = closedestination(r, a, d);
  tickfreeall();
  pc::hostheadlessend();
  const bool faults = gatherfaults(gathered);
  return rc != 0 ? rc : faults ? 1 : 0;
}
