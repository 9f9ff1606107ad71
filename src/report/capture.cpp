#include "report/capture.h"

#include <cerrno>
#include <cstdio>
#include <strings.h>

#include <string>

#include "pc/dosfile.h"
#include "term/attrs.h"
#include "term/bell.h"
#include "term/inputstate.h"
#include "term/msgbox.h"
#include "term/output.h"
#include "term/regions.h"
#include "ui/errtext.h"
#include "ui/prompts.h"

char capname[41] = "";
int rptfd = -1;

namespace {

constexpr const char* existsbox =
    "The file '%s' already exists.\n\nPress 'ESC' to re-enter, any other key to overwrite.";

void refuse(const std::string& message) {
  errline();
  ttyputs(ttyattr(11), message.c_str());
  waitkey("");
}

void cantopen() { refuse(std::string("can't open ") + capname + " - " + errtext()); }

// An existing name: false when it must not be used (not a regular file, or
// the user keeps the file).
bool mayreplace() {
  const pc::FileKind kind = pc::doskind(capname);
  if (kind == pc::FileKind::none) return true;
  if (kind != pc::FileKind::file) {
    refuse(std::string(capname) + " is not a regular file");
    return false;
  }
  char text[200];
  std::snprintf(text, sizeof text, existsbox, capname);
  ttybeep();
  msgbox(ttyattr(4), 0, 0, 0, text);
  if (escapeflag != 0) return false;
  // Opening a file that stayed would keep its old bytes past the report.
  if (pc::dosdelete(capname) == 0) return true;
  cantopen();
  return false;
}

}  // namespace

std::int16_t capopen() {
  // "prn" is the DOS printer device itself: nothing there to replace.
  if (strcasecmp(capname, "prn") != 0 && !mayreplace()) return 0;
  int fd = pc::dosopen(capname, pc::Access::readwrite);
  if (fd < 0) fd = pc::doscreate(capname);
  if (fd < 0) {
    cantopen();
    return 0;
  }
  rptfd = fd;
  return 1;
}

void capclose() {
  if (rptfd < 0) return;
  pc::dosclose(rptfd);
  rptfd = -1;
}
