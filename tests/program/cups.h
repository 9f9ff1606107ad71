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

// "CALENDAR GENERATOR - DECEMBER 2026", the title of the job of a report
// of the month as the screens write it ("December 2026").
std::string jobtitle(const std::string& month);
// The job is a PDF document of that title, kept in the file `pdf` for the
// PDF tools (under ASSERT_NO_FATAL_FAILURE).
void expectpdfjob(const CapturedJob& job, const std::string& title, const std::string& pdf);
// The same, with a page per printer page of `capture`: its form feeds, of
// which a report of the samples has more than one.
void expectreportjob(const CapturedJob& job, const std::string& title, const std::string& capture,
                     const std::string& pdf);
// The page count pdfinfo gives for the file; empty when it gives none.
std::string pdfpages(const std::string& pdf);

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
