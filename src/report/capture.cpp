#include "report/capture.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/nocase.h"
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

// A report line goes out in several small pieces (margin, text,
// terminator); they reach the file in large writes.
constexpr std::size_t capbufsize = 64 * 1024;
char capbuf[capbufsize];
std::size_t capused = 0;

constexpr const char* existsbox =
    "The file '%s' already exists.\n\nPress 'ESC' to re-enter, any other key to overwrite.";

void refuse(const std::string& message) {
  errline();
  ttyputs(ttyattr(11), message.c_str());
  waitkey("");
}

// The files this program reads in the database directory: every header
// and data file, the reminder file with its index files, the help file.
bool readname(std::string name) {
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto endswith = [&name](std::string_view tail) { return name.size() > tail.size() && name.ends_with(tail); };
  if (endswith(".hdr") || endswith(".dt") || name == "c.rem" || name == "orrery.hlp") return true;
  return name.size() == 5 && name.starts_with("c.re") && std::isdigit(static_cast<unsigned char>(name[4]));
}

bool indbdir(const std::filesystem::path& file) {
  std::error_code ec;
  const std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : ".";
  return std::filesystem::equivalent(dir, ".", ec) && readname(file.filename().string());
}

// A report written over a file of the databases would destroy it: the name
// is refused as typed and, when it exists, as what it leads to.
bool programfile(const char* name) {
  if (!pc::dosdevicename(name).empty()) return false;
  const std::filesystem::path file = pc::dosresolve(name);
  if (indbdir(file)) return true;
  std::error_code ec;
  const std::filesystem::path target = std::filesystem::canonical(file, ec);
  return !ec && indbdir(target);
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
  if (programfile(capname)) {
    refuse(std::string(capname) + " is read by this program - choose another name");
    return 0;
  }
  // "prn" is the DOS printer device itself: nothing there to replace.
  if (!base::sameletters(capname, "prn") && !mayreplace()) return 0;
  int fd = pc::dosopen(capname, pc::Access::readwrite);
  if (fd < 0) fd = pc::doscreate(capname);
  if (fd < 0) {
    cantopen();
    return 0;
  }
  rptfd = fd;
  capused = 0;
  return 1;
}

bool capput(const char* text, std::size_t count) {
  if (capused + count > capbufsize && !capflush()) return false;
  if (count >= capbufsize) return pc::doswrite(rptfd, text, count) == static_cast<long>(count);
  std::memcpy(capbuf + capused, text, count);
  capused += count;
  return true;
}

bool capflush() {
  if (capused == 0) return true;
  const bool whole = pc::doswrite(rptfd, capbuf, capused) == static_cast<long>(capused);
  capused = 0;
  return whole;
}

void capclose() {
  if (rptfd < 0) return;
  capflush();
  pc::dosclose(rptfd);
  rptfd = -1;
}
