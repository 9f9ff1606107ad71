// The output file of a report run from the command line. The report is
// written beside the file under a temporary name and put in its place only
// when it is complete, so a reader never meets half a report and a failed
// run leaves what was there before.
#pragma once

#include <string>

struct ReportFile {
  std::string path;  // absolute: the name given, from the starting directory
  std::string temp;  // the file being written, empty when none
  int fd = -1;
};

// Opens the output for writing; false with `error` set (the file exists
// and `force` is not given, it is not a regular file, it is one of the
// files the program reads in `dbdir`, or it cannot be written there).
bool reportfileopen(ReportFile& f, bool force, const std::string& dbdir, std::string& error);
// Puts the finished report in place: false with `error` set. Without
// `force` an output file that appeared meanwhile is not replaced either.
bool reportfilecommit(ReportFile& f, bool force, std::string& error);
// Removes the unfinished report.
void reportfilediscard(ReportFile& f);
