// The command line. Started by the contact manager (the database and more
// arguments, no option) or by hand with the database alone, the first
// argument is the database name and nothing else is read. Otherwise the
// line holds long options ("--"), which ask for the help, the version, or
// a report run without the screen; other dash arguments are refused.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/answers.h"
#include "export/formats.h"

enum class CmdAction { interactive, help, version, report };

// The month as typed: its number, and the year (0: the current year).
struct MonthYear {
  int month = 0;  // 0: the current month
  int year = 0;
};

// A report run as asked. The answers hold the mode, the filter and the
// three options; their month and databases are settled when the run has
// found its directory (from `month` and `databases`).
struct ReportRequest {
  ReportAnswers answers;
  MonthYear month;
  std::vector<std::string> databases;  // as typed; empty: every database
  const exports::OutputForm* form = &exports::defaultform();
  bool formatgiven = false;  // else the layout's own: the stream (utf8 to a terminal), or the wall's PDF
  exports::FormLayout layout = exports::FormLayout::report;
  int months = 1;                       // from `month` on, 1 .. 12
  std::optional<exports::Paper> paper;  // else the print command's or the locale's
  bool portrait = false;                // the wall calendar's pages upright
  int width = 0;                        // the text grid's columns; 0: the terminal's, else 132
  std::string output;  // empty: the header's printer port; "-": standard output
  bool force = false;  // an existing output file may be replaced
  std::string dir;     // empty: the current directory
};

struct CmdLine {
  CmdAction action = CmdAction::interactive;
  std::string name;  // the database, empty when none is given
  ReportRequest report;
  std::string error;  // set when the line cannot be used
};

// Reads argv[1..argc-1]. A bad line has `error` set (the text names the
// option or value at fault).
CmdLine cmdparse(int argc, const char* const* argv);

// The month forms of the month/year screen: "12/2026", "3-2027", "12",
// "December 2026", "dec/2026". False for anything else, or a year outside
// 1980 .. 2050 (the screen's range).
bool parsemonthyear(const std::string& text, MonthYear& out);

// The texts of --help (its --format lines from the table of forms) and
// --version.
std::string usagetext();
std::string versiontext();
