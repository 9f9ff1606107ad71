/*
 * Shows gathering's progress and errors on the screen through the callbacks of a GatherSink.
 */
#include "app/gathershow.h"

#include "term/attrs.h"
#include "term/output.h"
#include "term/regions.h"
#include "term/screen.h"
#include "term/video.h"

namespace {

void screenerror(const std::string& line) {
  errline();
  ttyputs(ttyattr(11), line.c_str());
}

}  // namespace

// The values fill progress, error and fatal in member order; damage and progressdue stay empty.
GatherSink screengather() { return GatherSink{gatherprogress, screenerror, nullptr}; }

void gatherprogress(const std::string& line) {
  ttymessage(ttyattr(11), "");
  ttyline(ttyrows() - 1);
  ttyputs(ttyattr(11), line.c_str());
  ttyflush();
}

void gatherlineclear() { ttymessage(ttyattr(11), ""); }
