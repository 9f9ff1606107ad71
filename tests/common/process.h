// Programs run by the tests as children, as scripts and cron run them: no
// controlling terminal, standard input from /dev/null, closed, an empty
// pipe or a file, a chosen environment and limits, both output streams
// captured until they close, and the exit waited for.
#pragma once

#include <string>
#include <vector>

namespace proc {

enum class Stdin { devnull, closed, pipe, file };
// Standard output: captured through a pipe, closed, a terminal (a raw
// pseudo-terminal, captured too) or the file `outfile` (e.g. /dev/full).
enum class Stdout { pipe, closed, terminal, file };

struct Run {
  std::vector<std::string> args{};  // after the program name
  std::string dir{};                // where it starts; empty: here
  Stdin input = Stdin::devnull;
  std::string inputfile{};  // what Stdin::file reads
  Stdout output = Stdout::pipe;
  std::string outfile{};  // with Stdout::file
  // Environment settings (NAME=VALUE), each in place of the inherited one of
  // that name; with `clean` only these and PATH.
  std::vector<std::string> env{};
  bool clean = false;
  long filesize = 0;          // the largest file it may write, in bytes; 0: no limit
  long nofile = 0;            // its open-file limit; 0 leaves it
  bool unprivileged = false;  // as nobody when the tests run as root, so that permissions hold
};

struct Ran {
  int rc = -1;  // exit code, or 128 + signal
  std::string out, err;
};

// Runs `exe` and waits for it: its output is read for 20 s at most, and a
// child still running 5 s after that is killed.
Ran run(const std::string& exe, const Run& how);

}  // namespace proc
