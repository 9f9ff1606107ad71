#include "app/dbselect.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "pc/dosfile.h"
#include "term/attrs.h"
#include "term/bar.h"
#include "term/inputstate.h"
#include "term/items.h"
#include "term/output.h"
#include "term/regions.h"
#include "ui/prompts.h"
#include "ui/screentitle.h"

char dblist[dbmax][14] = {"0404<All>    "};
std::int16_t dbcount = 0;
std::uint8_t dbselected[dbmax] = {};

namespace {

constexpr int firstrow = 4, lastrow = 19, firstcol = 4, colstep = 15;
constexpr int flagwidth = 3;

int entryrow(int i) { return (dblist[i][0] - 48) * 10 + (dblist[i][1] - 48); }
int entrycol(int i) { return (dblist[i][2] - 48) * 10 + (dblist[i][3] - 48); }
const char* entrytext(int i) { return dblist[i] + 4; }
int flagcol(int i) { return entrycol(i) + 9; }

// The yes/no box stands one row up, 7 columns right of the flag. With its
// frame and shadow it reaches from the column before its own to 8 after it;
// beside the last column of databases that would pass column 80, so there
// it stands left of the entry instead, clear of the name.
constexpr int boxreach = 8;
int askcol(int i) {
  const int col = flagcol(i) + 7;
  return col + boxreach <= 80 ? col : entrycol(i) - boxreach - 2;
}

}  // namespace

// "<All>" stands on row 4 of the first column, so the databases start on
// row 5 there and on row 4 in every other column.
void dblistbuild() {
  dbcount = 0;
  const std::vector<std::string> found = pc::dosfind("*.dt");
  if (found.empty()) {
    dbcount = -1;
    return;
  }
  dbcount = 1;
  int row = firstrow + 1, col = firstcol;
  for (const std::string& file : found) {
    if (dbcount == dbmax) break;
    const std::string base = file.substr(0, file.find('.'));
    // Row and column always have two digits: the screen is under 100 cells each way.
    std::snprintf(dblist[dbcount], sizeof dblist[dbcount], "%02u%02u%-8.8s ", unsigned(row) % 100, unsigned(col) % 100,
                  base.c_str());
    ++dbcount;
    if (row == lastrow) {
      row = firstrow;
      col += colstep;
    } else {
      ++row;
    }
  }
}

namespace {

void drawflag(int i) {
  ttymove(entryrow(i), flagcol(i));
  ttyblank(ttyattr(14), flagwidth);
  ttyputs(ttyattr(14), yesnotext(dbselected[i]));
}

void drawflags() {
  for (int i = 0; i < dbcount; ++i) drawflag(i);
}

void drawentries() {
  screentitle(ttyattr(3), "DATABASE SELECTION");
  for (int i = 0; i < dbcount; ++i) ttyputsat(entryrow(i), entrycol(i), ttyattr(10), entrytext(i));
  const char* items[dbmax + 1];
  for (int i = 0; i < dbcount; ++i) items[i] = dblist[i];
  items[dbcount] = nullptr;
  itemtable(items);
  drawflags();
}

void askentry(int i) {
  char question[40];
  if (i == 0)
    std::snprintf(question, sizeof question, "Include ALL databases");
  else
    std::snprintf(question, sizeof question, "Include database %s", entrytext(i));
  askprompt(23, 1, ttyattr(10), question);
  askyesno(entryrow(i) - 1, askcol(i), dbselected[i], "qsel");
}

// Answers one entry after another until ESC; 1 when a flag was answered.
int selectloop() {
  int changed = 0;
  int item = 1;  // items count from 1; item 1 is "<All>"
  for (;;) {
    const int i = item - 1;
    ttybar(entryrow(i), flagcol(i), flagwidth);
    askentry(i);
    if (escapeflag) break;
    if (fieldentered) {
      if (i == 0 && yesnoanswer == 1) {
        std::memset(dbselected, 1, sizeof dbselected);
        drawflags();
      }
      dbselected[i] = static_cast<std::uint8_t>(yesnoanswer == 1);
      changed = 1;
      drawflag(i);
    }
    item = itemmove(item, dbcount);
    if (item == 0) break;
  }
  ttybaroff();
  ttyline(24);
  return changed;
}

// Without any NAME.dt there is nothing to choose from; say so and go back.
int nodatabases() {
  screentitle(ttyattr(3), "DATABASE SELECTION");
  errline();
  ttyputs(ttyattr(11), "No databases (*.dt files) found in this directory");
  waitkey("");
  return 0;
}

}  // namespace

int dbselect() {
  screentitle(ttyattr(3), "SELECT DATABASES");
  dblistbuild();
  if (dbcount < 0) return nodatabases();
  drawentries();
  return selectloop();
}

int dbselcount() {
  int n = 0;
  for (int i = 1; i < dbcount; ++i) n += dbselected[i] ? 1 : 0;
  return n;
}

std::vector<std::string> dbselectednames() {
  std::vector<std::string> names;
  for (int i = 1; i < dbcount; ++i)
    if (dbselected[i]) names.push_back(dbentryname(i));
  return names;
}

std::string dbentryname(int entry) {
  std::string name = entrytext(entry);
  name.erase(name.find_last_not_of(' ') + 1);
  return name;
}

void dbselectreset() {
  dbcount = 0;
  std::memset(dbselected, 0, sizeof dbselected);
}
