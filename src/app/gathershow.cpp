#include "app/gathershow.h"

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

GatherSink screengather() { return GatherSink{gatherprogress, screenerror, nullptr, screendamage}; }

void gatherprogress(const std::string& line) {
  ttymessage(ttyattr(11), "");
  ttyline(ttyrows() - 1);
  ttyputs(ttyattr(11), line.c_str());
  ttyflush();
}

void gatherlineclear() { ttymessage(ttyattr(11), ""); }
