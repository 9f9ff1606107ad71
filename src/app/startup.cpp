/*
 * Picks the database, then runs the checks that must pass before the program goes on. A step that
 * fails writes its reason and gives 1, which ends the sequence there. The chosen name is stored in
 * dbname first, because the header and data file are found through it.
 */
#include "app/startup.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/header.h"
#include "dates/today.h"
#include "pc/dosfile.h"
#include "ui/screentitle.h"

char dbname[9] = "";
std::int16_t standalone = 1;
std::int16_t calmonth = 1;
std::int16_t calyear = 1900;

void startupreset() {
  dbname[0] = '\0';
  standalone = 1;
  calmonth = 1;
  calyear = 1900;
}

namespace {

constexpr int wantedfiles = 12;

// The base name of the first NAME.hdr of the current directory, or empty.
std::string firstheader() {
  const std::vector<std::string> found = pc::dosfind("*.hdr");
  if (found.empty()) return {};
  // Cuts at the first dot, so SALES.HDR gives SALES.
  return found.front().substr(0, found.front().find('.'));
}

int nodatabase() {
  std::fputs("Couldn't find any database header files\n", stderr);
  std::fputs("Are you sure you are in the correct directory?\n", stderr);
  return 1;
}

int toolong(std::string_view name) {
  std::fprintf(stderr, "Database name too long - %.*s (at most 8 characters)\n",
               static_cast<int>(name.size()), name.data());
  return 1;
}

int fewfiles(std::FILE* out) {
  std::fputs("Can't open all files ...  quitting.\n\n", out);
  std::fputs("Reboot the computer and try again after modifying\n", out);
  std::fputs("your CONFIG.SYS file to include the line \"FILES=20\"\n", out);
  return 1;
}

int nodatafile(std::FILE* out, const std::string& file) {
  std::fprintf(out, "Can't open the database - %s\n", file.c_str());
  return 1;
}

void setcalendarmonth() {
  DateParts parts;
  datsplit(today(), parts);
  calmonth = parts.month;
  // The split year counts from 1900: 95 becomes 1995.
  calyear = static_cast<std::int16_t>(parts.year + 1900);
}

}  // namespace

int filescheck() {
  int handles[wantedfiles];
  int opened = 0;
  // The handles are held together, because what counts is how many can be open at once; closing
  // each before the next open would not test that.
  while (opened < wantedfiles) {
    const int h = pc::dosopen("NUL", pc::Access::read);
    if (h < 0) break;
    handles[opened++] = h;
  }
  for (int i = 0; i < opened; ++i) pc::dosclose(handles[i]);
  return opened;
}

int dbchoose(const char* given) {
  std::string name = given ? std::string(given) : firstheader();
  if (!given && name.empty()) return nodatabase();
  // Eight characters and the closing null fill dbname's nine bytes exactly, so the copy below
  // depends on this check.
  if (name.size() > 8) return toolong(name);
  std::memcpy(dbname, name.c_str(), name.size() + 1);
  return 0;
}

int dbcheck(std::FILE* out) {
  if (filescheck() < wantedfiles) return fewfiles(out);
  // Today must be fixed before setcalendarmonth reads it.
  settoday(".");
  if (hdrload(dbname, out) < 0) return 1;
  const std::string datafile = std::string(dbname) + ".dt";
  if (!pc::dosexists(datafile)) return nodatafile(out, datafile);
  setcalendarmonth();
  return 0;
}

int startup(int argc, const char* const* argv) {
  // argc includes the program's own name: no argument or a database name alone gives 1, one
  // argument more gives 0.
  standalone = argc <= 2 ? 1 : 0;
  if (const int rc = dbchoose(argc > 1 ? argv[1] : nullptr)) return rc;
  screentitleset(progtitle);
  return dbcheck(stdout);
}
