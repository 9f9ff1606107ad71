/*
 * Builds the upper-case title from the chosen or the present month and passes it to the printer
 * layer.
 */
#include "app/jobtitle.h"

#include <cctype>

#include "app/startup.h"
#include "dates/serial.h"
#include "dates/today.h"
#include "report/printjob.h"

std::string reporttitle(GatherMode mode) {
  int month = calmonth, year = calyear;
  if (mode == GatherMode::today) {
    month = todayparts().month;
    // The year from todayparts counts from 1900: 126 gives 2026.
    year = todayparts().year + 1900;
  }
  std::string when = std::string(datmonthname(month)) + " " + std::to_string(year);
  for (char& c : when) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return "CALENDAR GENERATOR - " + when;
}

void reportjobtitle(GatherMode mode) { prnjobtitle(reporttitle(mode).c_str()); }
