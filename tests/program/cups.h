// A CUPS scheduler of the test's own: cupsd on a free local port with its
// configuration, spool and state in a scratch directory, never the
// machine's. Its queues hand every job to a capture backend that keeps the
// document and its title and format, so that a test sees what was printed.
#pragma once

#include <sys/types.h>

#include <string>

namespace e2e {

struct CapturedJob {
  std::string title, format, document;
};

class PrivateCups {
 public:
  // Starts the scheduler under `dir` with the queues `queues` (the first is
  // the default); ok() tells whether it runs.
  PrivateCups(const std::string& dir, const std::string& queues);
  ~PrivateCups();
  PrivateCups(const PrivateCups&) = delete;
  PrivateCups& operator=(const PrivateCups&) = delete;

  bool ok() const { return pid_ > 0 && ready_; }
  // CUPS_SERVER for lp, and the environment the program runs with.
  std::string server() const;
  std::string env() const;
  // The job of that number once it has been printed (waits up to 10 s);
  // an empty document when it never came.
  CapturedJob job(int number) const;
  // Jobs the capture backend has been given so far.
  int printed() const;
  std::string log() const;

 private:
  bool configure(const std::string& queues);
  std::string dir_;
  int port_ = 0;
  pid_t pid_ = -1;
  bool ready_ = false;
};

}  // namespace e2e
