/*
 * Works out month spans across year ends and gathers several months at once.
 */
#include "app/months.h"

#include "dates/serial.h"

ReportAnswers monthafter(const ReportAnswers& answers, int k) {
  ReportAnswers a = answers;
  // December with k = 1 gives index 12: month 1, year + 1.
  const int index = answers.month - 1 + k;
  a.month = index % 12 + 1;
  a.year = answers.year + index / 12;
  return a;
}

GatherOutcome gathermonths(const ReportAnswers& answers, int months, const GatherSink& sink) {
  if (months <= 1 || answers.mode == GatherMode::today) return gatherticklers(answers, sink);
  const ReportAnswers next = monthafter(answers, months);
  const DaySerial first = firstofmonth(answers.month, answers.year);
  const DaySerial after = firstofmonth(next.month, next.year);
  tickfreeall();
  if (first == 0) return {};
  // The span ends the day before the month that follows it; when that month has no serial, datlast
  // ends it.
  return gatherdbs(answers, first, after != 0 ? static_cast<DaySerial>(after - 1) : datlast, sink);
}
