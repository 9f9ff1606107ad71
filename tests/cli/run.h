// The programs run as scripts and cron run them: a chosen environment,
// standard input from /dev/null, closed or a pipe, the output captured.
#pragma once

#include <string>
#include <vector>

namespace cli {

enum class Stdin { devnull, closed, pipe };
// Standard output: captured through a pipe, closed, a terminal (a raw
// pseudo-terminal, captured too) or the file `outfile` (e.g. /dev/full).
enum class Stdout { pipe, closed, terminal, file };

struct Run {
  std::vector<std::string> args;  // after the program name
  std::string dir;                // where it starts
  Stdin input = Stdin::devnull;
  Stdout output = Stdout::pipe;
  std::string outfile;  // with Stdout::file
  // Environment settings (NAME=VALUE), each in place of the inherited one of
  // that name; with `clean` only these and PATH.
  std::vector<std::string> env;
  bool clean = false;
  long filesize = 0;  // the largest file it may write, in bytes; 0: no limit
};

struct Ran {
  int rc = -1;  // exit code, or 128 + signal
  std::string out, err;
};

// Runs `exe` without a controlling terminal and waits (20 s at most).
Ran run(const std::string& exe, const Run& how);

std::string slurp(const std::string& path);
// Every file of a directory with a hash of its bytes, to compare a
// directory before and after a run.
std::vector<std::pair<std::string, std::size_t>> snapshot(const std::string& dir);

}  // namespace cli
