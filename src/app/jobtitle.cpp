#include "app/jobtitle.h"

#include <cctype>
#include <cstdio>

#include "app/startup.h"
#include "dates/serial.h"
#include "dates/today.h"
#include "report/printjob.h"

void reportjobtitle(GatherMode mode) {
  int month = calmonth, year = calyear;
  if (mode == GatherMode::today) {
    month = todayparts().month;
    year = todayparts().year + 1900;
  }
  char title[64];
  const int n = std::snprintf(title, sizeof title, "CALENDAR GENERATOR - %s %d", datmonthname(month), year);
  for (int i = 21; i < n && i < static_cast<int>(sizeof title); ++i)
    title[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[i])));
  prnjobtitle(title);
}
