/*
 * Makes a report's upper-case title from its month and passes it to the print job.
 */
#include "app/jobtitle.h"

#include <cctype>

#include "dates/serial.h"
#include "dates/today.h"
#include "report/printjob.h"

std::string reporttitle(const ReportAnswers& answers) {
  int month = answers.month, year = answers.year;
  if (answers.mode == GatherMode::today) {
    month = todayparts().month;
    // todayparts counts years from 1900, so 126 becomes 2026.
    year = todayparts().year + 1900;
  }
  std::string when = std::string(datmonthname(month)) + " " + std::to_string(year);
  // toupper is undefined for most negative values, so each char goes through unsigned char.
  for (char& c : when) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return "CALENDAR GENERATOR - " + when;
}

void reportjobtitle(const ReportAnswers& answers) { prnjobtitle(reporttitle(answers).c_str()); }
