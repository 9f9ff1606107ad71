/*
 * Turns the arguments into a CmdLine and builds the help and version texts. cmdparse first asks
 * managerline whether the line is a plain start; then the first argument is the database and
 * reading ends. Otherwise readoptions walks the arguments, and takeoption looks each long option
 * up in the options table and calls its apply function, which writes into the CmdLine. Once all
 * arguments are read, requestfault checks the options against each other and settles the wall
 * calendar's default form. Nothing is printed here: a failure is left as text in CmdLine::error.
 */
#include "app/cmdline.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <string_view>
#include <utility>

#include "app/argtext.h"
#include "app/startup.h"
#include "base/nocase.h"
#include "dates/serial.h"
#include "export/paper.h"
#include "export/wallgrid.h"

#ifndef CALGEN_BUILD
#define CALGEN_BUILD "calgen"
#endif

namespace {

constexpr const char* usagehead =
    "usage: calgen [NAME]\n"
    "       calgen [NAME] --report month|today [OPTIONS]\n"
    "       calgen --help | --version\n"
    "\n"
    "Without options: the full-screen calendar generator on the database NAME\n"
    "(default: the first NAME.hdr of the current directory).\n"
    "\n"
    "With --report: the tickler report without the screen, for scripts and cron.\n"
    "It writes exactly what the interactive report writes to a capture file for\n"
    "the same answers, with the settings of the header of NAME.\n"
    "  --report month|today      the monthly calendar or today's ticklers\n"
    "  --month MM/YYYY           the month (default: this month); also 12,\n"
    "                            \"December 2026\", dec/2026\n"
    "  --databases A,B|all       the databases to gather (default: all)\n"
    "  --filter notdone|done|na|all\n"
    "                            which ticklers (default: all)\n"
    "  --company                 a company line under each tickler\n"
    "  --calendar                the month's calendar at the top of each page\n"
    "  --details                 address and phone lines under each tickler\n"
    "  --months N                N months from --month on, 1 to 12 (default: 1)\n"
    "  --layout report|wall      the report as it prints (default), or the wall\n"
    "                            calendar: a month a page, each tickler in its\n"
    "                            day, an agenda of what did not fit (--format\n"
    "                            pdf, html or utf8; default pdf, to the printer\n"
    "                            as one job without --output)\n"
    "  --paper a4|letter|a3|legal\n"
    "                            the PDF's paper (default: the locale's)\n"
    "  --portrait                the wall calendar's pages upright\n"
    "  --width W                 the wall calendar's text grid in W columns\n"
    "                            (default: the terminal's, else 132)\n";
constexpr const char* usagetail =
    "  --output FILE|-           the file to write, - for standard output\n"
    "                            (default: the printer port of the header)\n"
    "  --force                   replace FILE if it exists\n"
    "  --dir PATH                the directory of the databases (default: .)\n"
    "\n"
    "Exit status: 0 done, 1 the report or the start failed, 2 a bad command line.\n";

// As wide as the column where the help texts of usagehead start, so that the generated --format
// lines stand under them.
constexpr std::string_view optionindent = "                            ";

// "--format" with every form's name, then a line per form, the help lines
// in one column, each wall calendar's line under its form's.
std::string formatlines() {
  const std::string_view first = exports::defaultform().name;
  // Width of the name column: the longest name plus two blanks. Were the longest name 4 letters,
  // width would be 6 and a 3-letter name would be followed by 3 blanks.
  std::size_t width = 0;
  for (const exports::OutputForm& f : exports::outputforms()) width = std::max(width, f.name.size() + 2);
  const std::string under = std::string(optionindent) + std::string(width, ' ');
  std::string names, lines;
  for (const exports::OutputForm& f : exports::outputforms()) {
    names += (names.empty() ? "" : "|") + std::string(f.name);
    lines += std::string(optionindent) + std::string(f.name) + std::string(width - f.name.size(), ' ') +
             std::string(f.help) + "\n";
    // Only a form that does the report and also has a wall renderer gets this second line; a form
    // without the report layout has just its own help line.
    if (exports::formin(f, exports::FormLayout::report) && f.wallrender != nullptr) lines += under + "wall: " + std::string(f.wallhelp) + "\n";
  }
  const std::string indent(optionindent);
  return "  --format " + names + "\n" + indent + "the form of the output (default: " + std::string(first) +
         ",\n" + indent + "utf8 for --output - on a terminal, with --layout wall: pdf):\n" + lines + indent +
         "(all but " + std::string(first) + " and the wall calendar's pdf need --output)\n";
}

}  // namespace

// The generated part goes in the middle, so usagehead has to end with a line feed and usagetail
// has to start a new line.
std::string usagetext() { return usagehead + formatlines() + usagetail; }

#ifdef __clang__
// Has to stay a string literal, because versiontext joins it to its neighbours by literal
// concatenation. Clang's __VERSION__ already names the compiler; GCC's holds just the number,
// hence the prefix in the other branch.
#define CALGEN_COMPILER __VERSION__
#else
#define CALGEN_COMPILER "GCC " __VERSION__
#endif

std::string versiontext() {
  return std::string(progtitle) + " " + progversion + "\n" + CALGEN_BUILD + ", built with " CALGEN_COMPILER "\n";
}

namespace {

// One long option: what it does with its value (or with none).
struct LongOption {
  const char* name;
  bool takesvalue;
  // Returns false for a value it cannot use; takeoption then words the error, so the setters need
  // no text of their own.
  bool (*apply)(CmdLine& c, std::string_view value);
};

bool setreport(CmdLine& c, std::string_view v) {
  if (base::sameletters(v, "month")) c.report.answers.mode = GatherMode::month;
  else if (base::sameletters(v, "today")) c.report.answers.mode = GatherMode::today;
  else return false;
  // Reached only when the word matched. readoptions tests the action afterwards to see whether a
  // report was asked for.
  c.action = CmdAction::report;
  return true;
}

bool setmonth(CmdLine& c, std::string_view v) { return parsemonthyear(std::string(v), c.report.month); }

bool setdatabases(CmdLine& c, std::string_view v) {
  // A repeated --databases replaces the earlier list. For "all" the list stays empty, which stands
  // for every database.
  c.report.databases.clear();
  if (base::sameletters(v, "all")) return true;
  // Takes one name a round: "A,B" gives "A" at the comma, then "B", where no comma is left and the
  // loop ends. "A," fails on the empty name after the comma, and "all" is refused inside a list,
  // where it would contradict the other names.
  for (;;) {
    const std::size_t comma = v.find(',');
    const std::string_view name = v.substr(0, comma);
    if (name.empty() || name.size() > 8 || base::sameletters(name, "all")) return false;
    c.report.databases.emplace_back(name);
    if (comma == std::string_view::npos) return true;
    v.remove_prefix(comma + 1);
  }
}

bool setfilter(CmdLine& c, std::string_view v) {
  static constexpr std::array<std::pair<const char*, StatusFilter>, 4> filters{
      {{"notdone", StatusFilter::notdone}, {"done", StatusFilter::done}, {"na", StatusFilter::na},
       {"all", StatusFilter::all}}};
  for (const auto& [word, filter] : filters)
    if (base::sameletters(v, word)) return c.report.answers.filter = filter, true;
  return false;
}

// The format's name in any case, as the other values.
bool setformat(CmdLine& c, std::string_view v) {
  std::string name(v);
  for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  const exports::OutputForm* form = exports::outputform(name);
  if (form) c.report.form = form;
  // Lets requestfault tell a form that was asked for from the default one, which it replaces for
  // the wall calendar.
  c.report.formatgiven = true;
  return form != nullptr;
}

bool setlayout(CmdLine& c, std::string_view v) {
  if (base::sameletters(v, "report")) c.report.layout = exports::FormLayout::report;
  else if (base::sameletters(v, "wall")) c.report.layout = exports::FormLayout::wall;
  else return false;
  return true;
}

// Declared ahead because the options table needs their addresses, while their bodies use number,
// which comes further down.
bool setmonths(CmdLine& c, std::string_view v);
bool setwidth(CmdLine& c, std::string_view v);

// The four papers of the wall calendar, by name in any case.
bool setpaper(CmdLine& c, std::string_view v) {
  exports::Paper paper{};
  for (const char* name : {"a4", "letter", "a3", "legal"})
    if (base::sameletters(v, name) && exports::papernamed(name, paper)) return c.report.paper = paper, true;
  return false;
}

bool setoutput(CmdLine& c, std::string_view v) {
  c.report.output = v;
  // An empty value, as in "--output=", is refused: an empty output in the request means the
  // printer port, so it would pass for no option at all.
  return !v.empty();
}

bool setdir(CmdLine& c, std::string_view v) {
  c.report.dir = v;
  return !v.empty();
}

// The comma yields true after the assignment, since a CmdAction does not convert to bool. The flag
// setters below return the assigned true itself.
bool sethelp(CmdLine& c, std::string_view) { return c.action = CmdAction::help, true; }
bool setversion(CmdLine& c, std::string_view) { return c.action = CmdAction::version, true; }
bool setcompany(CmdLine& c, std::string_view) { return c.report.answers.company = true; }
bool setcalendar(CmdLine& c, std::string_view) { return c.report.answers.calendar = true; }
bool setdetails(CmdLine& c, std::string_view) { return c.report.answers.details = true; }
bool setforce(CmdLine& c, std::string_view) { return c.report.force = true; }
bool setportrait(CmdLine& c, std::string_view) { return c.report.portrait = true; }

// The two general options first; every other one belongs to the report.
constexpr LongOption options[] = {
    {"help", false, sethelp},         {"version", false, setversion},
    {"report", true, setreport},      {"month", true, setmonth},
    {"databases", true, setdatabases}, {"filter", true, setfilter},
    {"company", false, setcompany},   {"calendar", false, setcalendar},
    {"details", false, setdetails},   {"format", true, setformat},
    {"output", true, setoutput},      {"force", false, setforce},
    {"dir", true, setdir},            {"layout", true, setlayout},
    {"months", true, setmonths},      {"paper", true, setpaper},
    {"portrait", false, setportrait}, {"width", true, setwidth},
};
// Has to match the number of general entries at the head of the options table: takeoption compares
// an entry's index with it, so a general option added further down would demand --report.
constexpr std::ptrdiff_t generaloptions = 2;  // --help and --version

const LongOption* findoption(std::string_view name) {
  // Names match exactly, case included and without abbreviations, unlike the values, most of which
  // are taken in any case.
  for (const LongOption& o : options)
    if (name == o.name) return &o;
  return nullptr;
}

bool fail(CmdLine& c, const std::string& text) {
  c.error = text;
  return false;
}

// A value in an error line.
std::string quoted(std::string_view value) { return "'" + shownvalue(value) + "'"; }

// The argument after an option is its value unless it is an option itself:
// "--databases --output FILE" lacks the list, it does not name "--output".
bool takesnext(int argc, const char* const* argv, int i) {
  // Just the double dash counts as an option, so "--output -" still gets its "-". A value that
  // does start with two dashes can be given as "--output=--name".
  return i + 1 < argc && !std::string_view(argv[i + 1]).starts_with("--");
}

// One option at argv[i] (i moves past its value); false with c.error set.
bool takeoption(CmdLine& c, int argc, const char* const* argv, int& i, bool& reportonly) {
  std::string_view arg = argv[i];
  arg.remove_prefix(2);
  // Splits at the first "=", so the value may hold further ones. An option without "=" gives npos,
  // and substr then takes the whole text as the name.
  const std::size_t eq = arg.find('=');
  const std::string_view name = arg.substr(0, eq);
  const LongOption* o = findoption(name);
  const std::string shown = "--" + std::string(name);
  if (!o) return fail(c, "unknown option " + quoted(shown));
  std::string_view value;
  if (!o->takesvalue) {
    if (eq != std::string_view::npos) return fail(c, "option '" + shown + "' takes no value");
  } else if (eq != std::string_view::npos) {
    value = arg.substr(eq + 1);
  } else if (takesnext(argc, argv, i)) {
    // Moves the caller's index too; otherwise readoptions would read the value again as a database
    // name.
    value = argv[++i];
  } else {
    return fail(c, "option '" + shown + "' needs a value");
  }
  // The pointer difference is the entry's index in the table. --report sets the flag as well,
  // which does no harm because its setter also sets the action.
  if (o - options >= generaloptions) reportonly = true;
  if (!o->apply(c, value)) return fail(c, "bad value " + quoted(value) + " for " + shown);
  return true;
}

std::string requestfault(ReportRequest& r);

// Options apply in order; --help and --version end the reading at once.
// Only long options exist: any other argument that starts with a dash is
// refused rather than taken for a database.
void readoptions(CmdLine& c, int argc, const char* const* argv) {
  bool reportonly = false;
  bool ended = false;  // after "--" every argument is a name
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!ended && arg == "--") {
      ended = true;
    } else if (!ended && arg.starts_with("--")) {
      if (!takeoption(c, argc, argv, i, reportonly)) return;
      // Later arguments are not looked at, so "--help --bogus" shows the help, while "--bogus
      // --help" stops at the unknown option.
      if (c.action == CmdAction::help || c.action == CmdAction::version) return;
    } else if (!ended && arg.starts_with("-")) {
      // A lone "-" ends here too, unless takeoption has already taken it as a value.
      c.error = "unknown option " + quoted(arg);
      return;
    } else if (c.name.empty() && !arg.empty()) {
      c.name = arg;
    } else {
      c.error = "unexpected argument " + quoted(arg);
      return;
    }
  }
  // Checked after the whole line is read, so --report may follow the options that need it. The
  // second case is a line with "--" and at most a name, such as "-- NAME".
  if (reportonly && c.action != CmdAction::report) c.error = "these options need --report month|today";
  else if (c.action == CmdAction::interactive) c.error = "nothing to do: give --report, --help or --version";
  else c.error = requestfault(c.report);
}

bool number(std::string_view text, int low, int high, int& out);

bool setmonths(CmdLine& c, std::string_view v) { return number(v, 1, 12, c.report.months); }
bool setwidth(CmdLine& c, std::string_view v) { return number(v, exports::wallgridmin, 1000, c.report.width); }

// What the options given together cannot mean; empty when they can. The
// wall calendar's default form is its PDF, which may go to the printer.
std::string requestfault(ReportRequest& r) {
  const bool wall = r.layout == exports::FormLayout::wall;
  const std::string format = "--format " + std::string(r.form->name);
  // Comes before the form checks below, which would otherwise judge the report's default form
  // against the wall layout.
  if (wall && !r.formatgiven) r.form = exports::outputform("pdf");
  if (wall && r.answers.mode == GatherMode::today) return "--layout wall needs --report month";
  // An explicit "--months 1" passes with today's report, as it asks for nothing beyond the
  // default.
  if (r.months > 1 && r.answers.mode == GatherMode::today) return "--months needs --report month";
  if (wall && (r.answers.company || r.answers.details || r.answers.calendar))
    return "--company, --details and --calendar have no meaning with --layout wall";
  if (!wall && (r.portrait || r.width != 0)) return "--portrait and --width need --layout wall";
  if (!exports::formin(*r.form, r.layout))
    return format + (wall ? " has no wall calendar" : " needs --layout wall");
  // The one form of each layout that may go to the printer without --output. The comparison is by
  // address, so r.form has to point at the table's own entries, not at a copy. For example,
  // "--layout wall --format html" without --output is refused, while "--layout wall" alone passes.
  const exports::OutputForm& own = wall ? *exports::outputform("pdf") : exports::defaultform();
  if (r.form != &own && r.output.empty()) return "--format " + std::string(r.form->name) + " needs --output FILE|-";
  return "";
}

// The contact manager starts the program with the database and further
// arguments, never an option; by hand, the database alone. Either way the
// first argument is the database, whatever it looks like, and nothing else
// is read.
bool managerline(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i)
    if (std::string_view(argv[i]).starts_with("--")) return false;
  // A single argument with one dash goes to readoptions, which refuses it as an unknown option.
  // With further arguments, "-x" is taken as the database. A line without arguments also counts as
  // a plain start.
  return argc != 2 || argv[1][0] != '-';
}

bool number(std::string_view text, int low, int high, int& out) {
  int v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars skips no blanks and takes no plus sign, and it reports overflow through ec. The end
  // test refuses trailing text such as "12x". On failure out keeps its value, which monthword and
  // parsemonthyear rely on.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < low || v > high) return false;
  out = v;
  return true;
}

// A month number, or a month's name or the first three letters or more of it.
bool monthword(std::string_view text, int& month) {
  if (number(text, 1, 12, month)) return true;
  // Three letters are the fewest that tell all months apart: "ju" could be June or July, "ma"
  // March or May.
  if (text.size() < 3) return false;
  for (int m = 1; m <= 12; ++m) {
    const std::string_view name = datmonthname(m);
    if (text.size() <= name.size() && base::sameletters(text, name.substr(0, text.size()))) return month = m, true;
  }
  return false;
}

}  // namespace

bool parsemonthyear(const std::string& text, MonthYear& out) {
  const std::size_t sep = text.find_first_of("/-. ");
  MonthYear got;
  if (!monthword(std::string_view(text).substr(0, sep), got.month)) return false;
  // Exactly one separator is allowed: "dec/2026" splits into "dec" and "2026", but "12/" leaves an
  // empty year and "dec. 2026" a year with a blank in front, and number refuses both. Without a
  // separator the year stays 0, the current one.
  if (sep != std::string::npos && !number(std::string_view(text).substr(sep + 1), 1980, 2050, got.year))
    return false;
  // Written only once both parts are good, so a refused text leaves the caller's month as it was.
  out = got;
  return true;
}

CmdLine cmdparse(int argc, const char* const* argv) {
  CmdLine c;
  if (managerline(argc, argv)) {
    // Without arguments the name stays empty and the action interactive.
    if (argc > 1) c.name = argv[1];
    return c;
  }
  readoptions(c, argc, argv);
  return c;
}
