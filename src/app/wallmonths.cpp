/*
 * Turns the gathered tickler list into the wall calendar's months, each with its days, special
 * days and foot texts. gatherwall drives the work: month by month it gathers, has wallmonth copy
 * the list into a WallMonth, then frees the list. The list hangs on the shared tickhead, so the
 * copy must come between gathering and freeing.
 */
#include "app/wallmonths.h"

#include <cstring>
#include <string>

#include "app/calendar.h"
#include "app/gathershow.h"
#include "app/header.h"
#include "app/months.h"
#include "btree/errors.h"
#include "dates/serial.h"
#include "dates/template.h"
#include "dates/today.h"

namespace {

// strnlen stops at the width, so a field filled to its last byte, with no terminating zero, is not
// read past its end.
std::string field(const char* text, std::size_t width) { return std::string(text, strnlen(text, width)); }

exports::WallDone donestate(std::uint8_t status) {
  switch (status) {
    case 1: return exports::WallDone::done;
    case 3: return exports::WallDone::na;
    default: return exports::WallDone::open;
  }
}

exports::WallTickler wallentry(const tickler& e) {
  exports::WallTickler t;
  const std::string time = timampm(e.when);
  if (time.find(':') != std::string::npos) t.time = time;  // "  -   " is no time
  t.name = field(e.name, sizeof e.name);
  t.note = field(e.note1, sizeof e.note1);
  t.company = field(e.company, sizeof e.company);
  if (e.details != nullptr) t.phone = field(e.details->phone1, sizeof e.details->phone1);
  t.done = donestate(e.status);
  return t;
}

std::string joined(const std::vector<std::string>& names) {
  std::string s;
  for (const std::string& n : names) s += (s.empty() ? "" : ", ") + n;
  return s;
}

}  // namespace

exports::WallMonth wallmonth(const ReportAnswers& a) {
  exports::WallMonth m;
  m.year = a.year;
  m.month = a.month;
  m.weekstart = 0;  // Sunday, as the report's grid
  const DateParts& now = todayparts();
  m.today = {now.year + 1900, now.month, now.day};
  const DaySerial first = firstofmonth(a.month, a.year);
  m.title = datfmt("%NN %cc%yy", first);
  DateParts parts;
  datsplit(first, parts);
  // A first day of 0 gives a month without days, and both loops below then store nothing.
  const int days = first == 0 ? 0 : (*parts.monthdays)[static_cast<std::size_t>(parts.month - 1)];
  m.days.resize(static_cast<std::size_t>(days));
  for (int d = 0; d < days; ++d)
    if (const int sd = specialday(static_cast<DaySerial>(first + d)); sd >= 0)
      m.days[static_cast<std::size_t>(d)].special.emplace_back(hdrrec.specialday(sd).sdname);
  for (const tickler* e = tickhead; e != nullptr; e = e->next) {
    // The 1st gives 0, the 31st gives 30. A day before the first wraps to a large number, so the
    // one comparison with the size drops days on either side of the month.
    const unsigned d = static_cast<DaySerial>(timday(e->when) - first);
    if (d < m.days.size()) m.days[d].ticklers.push_back(wallentry(*e));
  }
  m.databases = joined(a.databases);
  m.filter = filtername(a.filter);
  m.printed = datfmt("%dd %n3 %cc%yy", today());
  return m;
}

GatherOutcome gatherwall(const ReportAnswers& answers, int months, const GatherSink& sink,
                         std::vector<exports::WallMonth>& out) {
  GatherOutcome outcome;
  for (int k = 0; k < months; ++k) {
    ReportAnswers a = monthafter(answers, k);
    a.details = true;  // the agenda gives each tickler's phone
    outcome.add(gatherticklers(a, sink));
    // Leaves before the failing month is added; months already in out stay.
    if (btFatal().text) break;  // the run ends with the record manager's message
    gatherlineclear();
    out.push_back(wallmonth(a));
    tickfreeall();
  }
  return outcome;
}
