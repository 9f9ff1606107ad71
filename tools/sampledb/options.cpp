/*
 * Turns the argument list into a filled Command, or into an error text. parsecommand walks the
 * arguments once, keeps the bare one as the directory and hands each long option, with the
 * argument after it, to the option function, which checks the value and stores it. Values are
 * stored as they are read, so after an error the Command may be partly filled.
 */
#include "options.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace sampledb {

const char* const usagetext =
    "usage: sampledb [options] DIRECTORY\n"
    "Writes sample contact databases (NAME.hdr, NAME.dt), the shared reminder\n"
    "file C.rem with its index C.re0, and the help file into DIRECTORY, which\n"
    "is created if needed and must not hold any of them yet. The files are\n"
    "written aside and moved in at the end: a failed run leaves nothing.\n"
    "  --month MM/YYYY   month the ticklers gather around (default: this month)\n"
    "  --seed N          seed of the sample data (default 1)\n"
    "  --databases N     number of databases, 1 to 999 (default 4)\n"
    "  --contacts N      contacts per database, 1 to 100000 (default 40)\n"
    "  --ticklers N      ticklers per database, 0 to 1500000 (default 60;\n"
    "                    at most 15 per contact are kept)\n"
    "  --helpfile PATH   help file to copy (default: the one installed)\n"
    "  --help, --version this text, the version\n";

namespace {

// The whole text must be one decimal number from low to high. from_chars skips no blanks and takes
// no plus sign, so " 5", "+5", "5x" and an empty text all fail. On failure out keeps its old
// value.
bool number(std::string_view text, long low, long high, long& out) {
  long v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < low || v > high) return false;
  out = v;
  return true;
}

// Both "3/1999" and "03/1999" give month 3. Only the first slash splits the text, so "3/1999/2"
// fails on its second half. Month and year are stored together, after both have passed.
bool monthyear(std::string_view text, Options& o) {
  const std::size_t slash = text.find('/');
  long m = 0, y = 0;
  if (slash == std::string_view::npos || !number(text.substr(0, slash), 1, 12, m) ||
      !number(text.substr(slash + 1), 1901, 2077, y))
    return false;
  o.month = static_cast<int>(m);
  o.year = static_cast<int>(y);
  return true;
}

struct Counted {
  const char* name;
  long low, high;
  int Options::*field;
};

// Each upper limit must fit an int, because the value is cast to one when it is stored through the
// member pointer.
constexpr Counted counted[] = {
    {"--databases", 1, 999, &Options::databases},
    {"--contacts", 1, 100000, &Options::contacts},
    {"--ticklers", 0, 1500000, &Options::ticklers},
};

// One option with its value; false with `error` set when it is not valid.
bool option(std::string_view name, std::string_view value, Command& c, std::string& error) {
  long v = 0;
  if (name == "--month") {
    if (monthyear(value, c.options)) return true;
    error = "--month wants MM/YYYY with a year from 1901 to 2077";
  } else if (name == "--seed") {
    // The comma makes the result true whatever was stored; otherwise a seed of 0 would count as a
    // failure. The table loop below does the same for "--ticklers 0".
    if (number(value, 0, 4294967295L, v)) return c.options.seed = static_cast<std::uint32_t>(v), true;
    error = "--seed wants a number from 0 to 4294967295";
  } else if (name == "--helpfile") {
    c.helpfile = value;
    return true;
  } else {
    for (const Counted& k : counted) {
      if (name != k.name) continue;
      if (number(value, k.low, k.high, v)) return c.options.*k.field = static_cast<int>(v), true;
      error = std::string(k.name) + " wants a number from " + std::to_string(k.low) + " to " +
              std::to_string(k.high);
      // Leaving here keeps the range message from being replaced by the "unknown option" one
      // below.
      return false;
    }
    error = "unknown option " + std::string(name);
  }
  return false;
}

}  // namespace

Parsed parsecommand(int argc, const char* const* argv, int month, int year, Command& c,
                    std::string& error) {
  // The defaults go in before the loop, so that --month can replace them.
  c.options.month = month;
  c.options.year = year;
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") return Parsed::usage;
    if (arg == "--version") return Parsed::version;
    // A lone "-" passes this test and is taken as the directory.
    if (arg.size() > 1 && arg[0] == '-' && !arg.starts_with("--")) {
      error = "unknown option " + std::string(arg);
      return Parsed::error;
    }
    if (arg.starts_with("--")) {
      if (i + 1 >= argc) {
        error = std::string(arg) + " wants a value";
        return Parsed::error;
      }
      // The increment consumes the value, so the loop never looks at it as an option: "--seed -5"
      // gets a range error, not "unknown option".
      if (!option(arg, argv[++i], c, error)) return Parsed::error;
    } else if (c.directory.empty()) {
      c.directory = arg;
    } else {
      error = "only one directory can be given";
      return Parsed::error;
    }
  }
  if (c.directory.empty()) {
    error = "no directory given";
    return Parsed::error;
  }
  return Parsed::run;
}

}  // namespace sampledb
