// The command line. Started by the contact manager or by hand, the first
// argument is the database name and nothing else is read. Long options are
// recognised only in arguments that start with "--"; they ask for the help,
// the version, or a report run without the screen.
#pragma once

#include <cstdint>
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
