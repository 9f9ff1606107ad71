#include "app/months.h"

#include <algorithm>

#include "dates/serial.h"

ReportAnswers monthafter(const ReportAnswers& answers, int k) {
  ReportAnswers a = answers;
  const int index = answers.month - 1 + k;
  a.month = index % 12 + 1;
  a.year = answers.year + index / 12;
  return a;
}

void mergeoutcome(GatherOutcome& into, const GatherOutcome& more) {
  if (into.status != GatherStatus::fatal && more.status == GatherStatus::fatal) {
    into.status = GatherStatus::fatal;
    into.fatal = more.fatal;
  }
  into.damaged = into.damaged || more.damaged;
  into.unreadable += more.unreadable;
  for (const std::string& e : more.errors)
    if (std::find(into.errors.begin(), into.errors.end(), e) == into.errors.end()) into.errors.push_back(e);
}

GatherOutcome gathermonths(const ReportAnswers& answers, int months, const GatherSink& sink) {
  if (months <= 1 || answers.mode == GatherMode::today) return gatherticklers(answers, sink);
  const ReportAnswers next = monthafter(answers, months);
  const DaySerial first = firstofmonth(answers.month, answers.year);
  const DaySerial after = firstofmonth(next.month, next.year);
  tickfreeall();
  if (first == 0) return {};
  return gatherdbs(answers, first, after != 0 ? static_cast<DaySerial>(after - 1) : datlast, sink);
}
