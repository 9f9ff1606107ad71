/*
 * Asks for a month and then a year, changing calmonth and calyear as each is entered; ESC at the
 * month returns with the values as they stand.
 */
#include "app/monthyear.h"

#include "app/startup.h"
#include "dates/serial.h"
#include "term/attrs.h"
#include "term/inputstate.h"
#include "term/output.h"
#include "term/regions.h"
#include "ui/numentry.h"
#include "ui/picklist.h"
#include "ui/screentitle.h"

namespace {

void drawcurrent() {
  screentitle(ttyattr(3), "SET MONTH/YEAR");
  ttyputsat(3, 1, ttyattr(9), "Current month/year : ");
  ttyprintf(ttyattr(13), "%s %d", datmonthname(calmonth), calyear);
  ttyputsat(5, 1, ttyattr(10), "Month : ");
}

}  // namespace

void monthyear() {
  for (;;) {
    // Drawn anew each round, so a month picked before ESC in the year shows as the current one.
    drawcurrent();
    picklist(datmonthnames.data(), 5, 15, calmonth, "month_sel", "MONTH");
    if (escapeflag) return;
    // A fieldchoice of 0 leaves calmonth alone.
    if (fieldchoice) calmonth = fieldchoice;
    ttymove(5, 9);
    ttyclreob(ttyattr(3));
    ttyputs(ttyattr(13), datmonthname(calmonth));
    ttyputsat(7, 1, ttyattr(10), "Year (if different) : ");
    numentry("", 1980, 2050, "", "", "year_sel");
    // ESC in the year asks for the month again; the month stays chosen.
    if (escapeflag) continue;
    // With nothing entered, or 0, the old year stays.
    if (fieldentered && numvalue != 0) calyear = static_cast<std::int16_t>(numvalue);
    return;
  }
}
