#include "app/cmdline.h"

#include <strings.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <string_view>
#include <utility>

#include "app/startup.h"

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
    "  --details                 address and phone lines under each tickler\n";
constexpr const char* usagetail =
    "  --output FILE|-           the file to write, - for standard output\n"
    "                            (default: the printer port of the header)\n"
    "  --force                   replace FILE if it exists\n"
    "  --dir PATH                the directory of the databases (default: .)\n"
    "\n"
    "Exit status: 0 done, 1 the report or the start failed, 2 a bad command line.\n";

constexpr std::string_view optionindent = "                            ";

// "--format" with every form's name, then a line per form, the help lines
// in one column.
std::string formatlines() {
  const std::string_view first = exports::defaultform().name;
  std::size_t width = 0;
  for (const exports::OutputForm& f : exports::outputforms()) width = std::max(width, f.name.size() + 2);
  std::string names, lines;
  for (const exports::OutputForm& f : exports::outputforms()) {
    names += (names.empty() ? "" : "|") + std::string(f.name);
    lines += std::string(optionindent) + std::string(f.name) + std::string(width - f.name.size(), ' ') +
             std::string(f.help) + "\n";
  }
  return "  --format " + names + "\n" + std::string(optionindent) + "the form of the output (default: " +
         std::string(first) + "):\n" + lines + std::string(optionindent) + "(all but " + std::string(first) +
         " need --output)\n";
}

}  // namespace

std::string usagetext() { return usagehead + formatlines() + usagetail; }

#ifdef __clang__
#define CALGEN_COMPILER __VERSION__
#else
#define CALGEN_COMPILER "GCC " __VERSION__
#endif

std::string versiontext() {
  return std::string(progtitle) + " " + progversion + "\n" + CALGEN_BUILD + ", built with " CALGEN_COMPILER "\n";
}

namespace {

// One long option: what it does with its value (or with none).
struct OptionSpec {
  const char* name;
  bool takesvalue;
  bool (*apply)(CmdLine& c, std::string_view value);
};

bool sameword(std::string_view a, const char* b) {
  return a.size() == std::char_traits<char>::length(b) && strncasecmp(a.data(), b, a.size()) == 0;
}

bool setreport(CmdLine& c, std::string_view v) {
  if (sameword(v, "month")) c.report.answers.mode = GatherMode::month;
  else if (sameword(v, "today")) c.report.answers.mode = GatherMode::today;
  else return false;
  c.action = CmdAction::report;
  return true;
}

bool setmonth(CmdLine& c, std::string_view v) { return parsemonthyear(std::string(v), c.report.month); }

bool setdatabases(CmdLine& c, std::string_view v) {
  c.report.databases.clear();
  if (sameword(v, "all")) return true;
  for (;;) {
    const std::size_t comma = v.find(',');
    const std::string_view name = v.substr(0, comma);
    if (name.empty() || name.size() > 8 || sameword(name, "all")) return false;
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
    if (sameword(v, word)) return c.report.answers.filter = filter, true;
  return false;
}

// The format's name in any case, as the other values.
bool setformat(CmdLine& c, std::string_view v) {
  std::string name(v);
  for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  const exports::OutputForm* form = exports::outputform(name);
  if (form) c.report.form = form;
  return form != nullptr;
}

bool setoutput(CmdLine& c, std::string_view v) {
  c.report.output = v;
  return !v.empty();
}

bool setdir(CmdLine& c, std::string_view v) {
  c.report.dir = v;
  return !v.empty();
}

bool sethelp(CmdLine& c, std::string_view) { return c.action = CmdAction::help, true; }
bool setversion(CmdLine& c, std::string_view) { return c.action = CmdAction::version, true; }
bool setcompany(CmdLine& c, std::string_view) { return c.report.answers.company = true; }
bool setcalendar(CmdLine& c, std::string_view) { return c.report.answers.calendar = true; }
bool setdetails(CmdLine& c, std::string_view) { return c.report.answers.details = true; }
bool setforce(CmdLine& c, std::string_view) { return c.report.force = true; }

// The two general options first; every other one belongs to the report.
constexpr OptionSpec options[] = {
    {"help", false, sethelp},         {"version", false, setversion},
    {"report", true, setreport},      {"month", true, setmonth},
    {"databases", true, setdatabases}, {"filter", true, setfilter},
    {"company", false, setcompany},   {"calendar", false, setcalendar},
    {"details", false, setdetails},   {"format", true, setformat},
    {"output", true, setoutput},      {"force", false, setforce},
    {"dir", true, setdir},
};
constexpr std::ptrdiff_t generaloptions = 2;  // --help and --version

const OptionSpec* findoption(std::string_view name) {
  for (const OptionSpec& o : options)
    if (name == o.name) return &o;
  return nullptr;
}

bool fail(CmdLine& c, const std::string& text) {
  c.error = text;
  return false;
}

// One option at argv[i] (i moves past its value); false with c.error set.
bool takeoption(CmdLine& c, int argc, const char* const* argv, int& i, bool& reportonly) {
  std::string_view arg = argv[i];
  arg.remove_prefix(2);
  const std::size_t eq = arg.find('=');
  const std::string_view name = arg.substr(0, eq);
  const OptionSpec* o = findoption(name);
  if (!o) return fail(c, "unknown option '--" + std::string(name) + "'");
  const std::string shown = "--" + std::string(name);
  std::string_view value;
  if (!o->takesvalue) {
    if (eq != std::string_view::npos) return fail(c, "option '" + shown + "' takes no value");
  } else if (eq != std::string_view::npos) {
    value = arg.substr(eq + 1);
  } else if (i + 1 < argc) {
    value = argv[++i];
  } else {
    return fail(c, "option '" + shown + "' needs a value");
  }
  if (o - options >= generaloptions) reportonly = true;
  if (!o->apply(c, value)) return fail(c, "bad value '" + std::string(value) + "' for " + shown);
  return true;
}

// Options apply in order; --help and --version end the reading at once.
void readoptions(CmdLine& c, int argc, const char* const* argv) {
  bool reportonly = false;
  bool ended = false;  // after "--" every argument is a name
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!ended && arg == "--") {
      ended = true;
    } else if (!ended && arg.starts_with("--")) {
      if (!takeoption(c, argc, argv, i, reportonly)) return;
      if (c.action == CmdAction::help || c.action == CmdAction::version) return;
    } else if (c.name.empty() && !arg.empty()) {
      c.name = arg;
    } else {
      c.error = "unexpected argument '" + std::string(arg) + "'";
      return;
    }
  }
  if (reportonly && c.action != CmdAction::report) c.error = "these options need --report month|today";
  else if (c.report.form != &exports::defaultform() && c.report.output.empty())
    c.error = "--format " + std::string(c.report.form->name) + " needs --output FILE|-";
  else if (c.action == CmdAction::interactive) c.error = "nothing to do: give --report, --help or --version";
}

bool anyoption(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i)
    if (std::string_view(argv[i]).starts_with("--")) return true;
  return false;
}

bool number(std::string_view text, int low, int high, int& out) {
  int v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < low || v > high) return false;
  out = v;
  return true;
}

// A month number, or a month's name or the first three letters or more of it.
bool monthword(std::string_view text, int& month) {
  static constexpr const char* names[] = {"january", "february", "march",     "april",   "may",      "june",
                                          "july",    "august",   "september", "october", "november", "december"};
  if (number(text, 1, 12, month)) return true;
  if (text.size() < 3) return false;
  for (int m = 0; m < 12; ++m) {
    const std::string_view name = names[m];
    if (text.size() <= name.size() && strncasecmp(text.data(), name.data(), text.size()) == 0)
      return month = m + 1, true;
  }
  return false;
}

}  // namespace

bool parsemonthyear(const std::string& text, MonthYear& out) {
  const std::size_t sep = text.find_first_of("/-. ");
  MonthYear got;
  if (!monthword(std::string_view(text).substr(0, sep), got.month)) return false;
  if (sep != std::string::npos && !number(std::string_view(text).substr(sep + 1), 1980, 2050, got.year))
    return false;
  out = got;
  return true;
}

CmdLine cmdparse(int argc, const char* const* argv) {
  CmdLine c;
  if (!anyoption(argc, argv)) {
    // The contact manager's own way: the name, and arguments not read.
    if (argc > 1) c.name = argv[1];
    return c;
  }
  readoptions(c, argc, argv);
  return c;
}
