#include "app/gathershow.h"

#include <cstdio>

#include "pc/host.h"
#include "report/device.h"
#include "term/attrs.h"
#include "term/output.h"
#include "term/regions.h"
#include "term/screen.h"
#include "term/video.h"
#include "ui/prompts.h"

namespace {

void screenerror(const std::string& line) {
  errline();
  ttyputs(ttyattr(11), line.c_str());
}

// The damage is said before the report and waited on: the report that
// follows looks whole.
void screendamage(const std::string& line) {
  screenerror(line);
  ttyprompt(ttyattr(10), "Press any key to continue: ");
  waitkey("");
  ttyprompt(ttyattr(3), "");
}

}  // namespace

GatherSink screengather() { return GatherSink{gatherprogress, screenerror, nullptr, screendamage, gatherprogressdue}; }

void gatherprogress(const std::string& line) {
  if (pc::hostisheadless()) return pc::hostprogress(line);
  ttymessage(ttyattr(11), "");
  ttyline(ttyrows() - 1);
  ttyputs(ttyattr(11), line.c_str());
  ttyflush();
}

bool gatherprogressdue() { return !pc::hostisheadless() || pc::hostprogressdue(); }

void printingshow(const char* name) {
  // After a device failure its message stays on the line instead.
  const bool faulted = rptfaulttext()[0] != '\0';
  if (pc::hostisheadless() && (faulted || !pc::hostprogressdue())) return;
  char line[81];
  std::snprintf(line, sizeof line, "Printing - %s", name);
  if (pc::hostisheadless()) return pc::hostprogress(line);
  if (!faulted) ttymessage(ttyattr(11), line);
  ttyflush();
}

void printedshow() {
  if (!pc::hostisheadless()) ttyflush();
}

void gatherlineclear() { ttymessage(ttyattr(11), ""); }
