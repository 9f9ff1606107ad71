/*
 * Sets up the terminal, runs the main menu and ends the program. mainmenu loops over menudriver,
 * which draws its background through mainmenuscreen and calls a handler by item index; ESC leads
 * to the exit question. monthyear changes calmonth and calyear, which mainmenuscreen prints. Two
 * ways lead out of here: appexit with code 0, and gatherfatal with code 1 when a report returns a
 * fatal message.
 */
#include "app/mainmenu.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/datadir.h"
#include "app/dbselect.h"
#include "app/menu.h"
#include "app/monthyear.h"
#include "app/startup.h"
#include "app/ticklerreport.h"
#include "dates/country.h"
#include "dates/serial.h"
#include "report/printjob.h"
#include "term/attrs.h"
#include "term/cursor.h"
#include "term/frames.h"
#include "term/hotkeys.h"
#include "term/keys.h"
#include "term/output.h"
#include "term/rects.h"
#include "term/screen.h"
#include "term/video.h"
#include "ui/help.h"
#include "ui/helptopics.h"
#include "ui/prompts.h"
#include "ui/screentitle.h"

namespace {

// Gathering's fatal condition ends the program: the screen restored, its
// message on standard error.
[[noreturn]] void gatherfatal(const std::string& message) {
  // The terminal is closed first so that the message is not written onto the menu screen.
  ttyclose();
  std::fputs(message.c_str(), stderr);
  std::exit(1);
}

void report(GatherMode mode) {
  if (const std::string fatal = tickleroptions(mode); !fatal.empty()) gatherfatal(fatal);
}

void monthlycalendar(int) { report(GatherMode::month); }
void todayticklers(int) { report(GatherMode::today); }

void monthyearitem(int) { monthyear(); }
void dbselectitem(int) { dbselect(); }

// The first entry reads as row 05, column 24, hot key C, then the text; mainhandlers and
// mainhelpkeys must keep the same order.
const char* const mainitems[] = {
    "0524CChoose month/year",
    "0724SSelect database",
    "0924MMonthly calendar",
    "1124TToday's ticklers",
    nullptr,
};
const MenuHandler mainhandlers[] = {monthyearitem, dbselectitem, monthlycalendar, todayticklers};
const char* const mainhelpkeys[] = {"main_1", "main_2", "main_3", nullptr};

std::int16_t altq() { appexit(); }

// 0x1F becomes 0xF1: foreground and background trade places, and the cast drops the bits shifted
// past eight.
std::uint8_t swapped(std::uint8_t attr) {
  return static_cast<std::uint8_t>((attr << 4) | (attr >> 4));
}

}  // namespace

void keylegend() {
  static const char legend[] = "ESC-Exit F1-Help F2-SaveScreen ";
  ttymove(ttyrows(), 1);
  ttyblank(ttyattr(3), 75);
  // The legend has 31 characters, so gap is (75 - 31) / 3 = 14 blanks, put in before F1 and before
  // F2.
  const int gap = (75 - static_cast<int>(std::strlen(legend))) / 3;
  // While key is true an S starts nothing, so the S in ESC and those in SaveScreen get no gap.
  bool key = true;
  std::uint8_t attr = swapped(ttyattr(2));
  for (int i = 0; legend[i]; ++i) {
    const char ch = legend[i];
    if (ch == ' ') {
      key = false;
      attr = ttyattr(3);
    } else if ((ch == 'F' || ch == 'S') && !key) {
      if (i > 0)
        for (int b = 0; b < gap; ++b) ttyputc(attr, ' ');
      key = true;
      attr = swapped(ttyattr(2));
    } else if (ch == '-' && key) {
      attr = swapped(ttyattr(3));
    }
    ttyputc(attr, static_cast<std::uint8_t>(ch));
  }
}

void mainmenuscreen() {
  screentitle(ttyattr(3), "MAIN MENU");
  char version[16];
  std::snprintf(version, sizeof version, "VERSION %s", progversion);
  ttyprintfat(2, 1, ttyattr(9), "%80s", version);
  char shade[81];
  std::memset(shade, 176, 80);
  shade[80] = '\0';
  for (int row = 3; row <= 23; ++row) ttyputsat(row, 1, ttyattr(3), shade);
  const auto frame = static_cast<std::uint8_t>(ttyattr(3) + 8);
  ttyfillrect(frame, 4, 22, 8, 37);
  ttybox(frame, 4, 22, 8, 37, 1, 1);
  ttyprintfat(5, 43, ttyattr(13), "(%s %d)", datmonthname(calmonth), calyear);
  ttyprintfat(7, 43, ttyattr(13), "(%d selected)", dbselcount());
}

void appexit() {
  ttymove(23, 1);
  ttyclreol(ttyattr(3));
  ttymove(24, 1);
  ttyclreol(ttyattr(3));
  if (!standalone) ttyputsat(24, 1, ttyattr(11), "Returning back to Quillmate ... standby");
  // Flushed here so that a farewell line shows during prnjobswait.
  ttyflush();
  prnjobswait();
  ttyclose();
  if (standalone) {
    ttycursorat(0, 0);
    ttycls();
  }
  std::exit(0);
}

void mainmenu() {
  keyhook(key_altq, altq);
  helpfile(helpfilepath().c_str());
  helpinstall(helptopics.data(), HelpTopicCount);
  loadcountry();
  ttyopen();
  ttyuse3d();
  altwatch(nullptr);
  ttymove(24, 1);
  ttyclreol(ttyattr(3));
  keylegend();
  for (;;) {
    menudriver(ttyattr(3), mainmenuscreen, mainitems, mainhandlers, mainhelpkeys);
    // An answer other than yes enters the driver again, with the highlight reset.
    askprompt(23, 1, ttyattr(10), "Exit the Orrery Menu now");
    if (askyesno(19, 28, 0, "exit") == 1) break;
  }
  appexit();
}
