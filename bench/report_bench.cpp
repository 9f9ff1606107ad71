// The tickler report at office scale: a month of ticklers over many
// databases (a directory written by the sample writer), gathered and
// printed to a capture file by the program's own report code on the
// scripted host, from the capture name to the report's end. Prints the
// time with every option on and with none, what the report holds, the
// cost of gathering per reminder and of one key poll between lines.
//
//   bench_report_bench [databases contacts ticklers-per-database runs]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/calendar.h"
#include "app/dbselect.h"
#include "app/gather.h"
#include "app/gathershow.h"
#include "app/header.h"
#include "app/startup.h"
#include "app/ticklerreport.h"
#include "btree/btree.h"
#include "dates/country.h"
#include "dates/today.h"
#include "pc/dosfile.h"
#include "host/keymap.h"
#include "pc/scripted.h"
#include "report/capture.h"
#include "report/channel.h"
#include "report/destination.h"
#include "report/pause.h"
#include "report/reset.h"
#include "report/settings.h"
#include "term/attrs.h"
#include "term/reset.h"
#include "term/screen.h"
#include "ui/screentitle.h"

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Every database of the directory, selected, as the selection screen
// leaves them.
void selectall() {
  const std::vector<std::string> files = pc::dosfind("*.dt");
  std::snprintf(dblist[0], sizeof dblist[0], "0404%-8s ", "<All>");
  dbcount = 1;
  for (const std::string& f : files) {
    if (dbcount >= dbmax) break;
    std::snprintf(dblist[dbcount], sizeof dblist[dbcount], "%02u04%-8.8s ", unsigned(dbcount + 4) % 100,
                  f.substr(0, f.size() - 3).c_str());
    dbselected[dbcount++] = 1;
  }
  dbselected[0] = 1;
}

// Reminders of the month: what gathering walks.
long remindersinmonth(DaySerial first, DaySerial last) {
  const int h = btOpenRead("C", ".rem", ".re");
  std::uint8_t rec[84] = {};
  const TimeStamp from = static_cast<TimeStamp>(first) << 16;
  std::memcpy(rec, &from, 4);
  long n = 0;
  if (h > 0 && btFind(h, rec) == 1) {
    do {
      TimeStamp when;
      std::memcpy(&when, rec, 4);
      if ((when >> 16) > last) break;
      if ((when >> 16) >= first) ++n;
    } while (btNext(h, rec) == 1 && btStatus() != -1);
  }
  if (h > 0) btClose(h);
  return n;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// One report as the user starts it from the capture name: gathering and
// printing, timed apart so that gathering can be costed per reminder.
void timedreport(const char* label, bool options, int runs, long reminders, ReportAnswers a) {
  std::vector<double> whole, gather;
  std::uint32_t gathered = 0;
  std::string bytes;
  for (int i = 0; i < runs; ++i) {
    a.details = options;
    const Clock::time_point g = Clock::now();
    gatherticklers(a, screengather());
    gather.push_back(since(g));
    gathered = tickcount;
    tickfreeall();
    std::remove("report.txt");
    std::strcpy(capname, "report.txt");
    a.company = a.calendar = a.details = options;
    const Clock::time_point start = Clock::now();
    if (rptopen(ttyattr(3), dest_capture) != 1) std::exit(1);
    ticklerprint(a, screengather());
    whole.push_back(since(start));
    std::ifstream in("report.txt", std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const double gm = median(gather);
  std::printf("%-26s %7.3f s median %7.3f s worst  %lu ticklers %zu bytes %ld pages\n", label, median(whole),
              *std::max_element(whole.begin(), whole.end()), static_cast<unsigned long>(gathered), bytes.size(),
              static_cast<long>(std::count(bytes.begin(), bytes.end(), '\f')));
  std::printf("  gathering alone: %.3f s, %.2f us per reminder of the month (%ld reminders)\n", gm,
              gm * 1e6 / double(reminders), reminders);
}

// One poll between report lines with an operator at the console (nothing
// pressed): the cost every device line pays.
void pollcost() {
  if (!std::freopen("/dev/null", "r", stdin)) return;
  report::detail::pauserecheck();
  constexpr int polls = 50000;
  pc::script::key(host::asciiword('x'));  // the host's idle count starts afresh
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < polls; ++i) dopause();
  std::printf("key poll between lines: %.3f us\n", since(start) * 1e6 / polls);
}

}  // namespace

int main(int argc, char** argv) {
  const int databases = argc > 1 ? std::atoi(argv[1]) : 20;
  const int contacts = argc > 2 ? std::atoi(argv[2]) : 500;
  const int ticklers = argc > 3 ? std::atoi(argv[3]) : 1000;
  const int runs = argc > 4 ? std::max(1, std::atoi(argv[4])) : 5;
  char pattern[] = "/tmp/calgen-report-bench.XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const std::string dir = pattern;
  const std::string cmd = std::string(SAMPLEDB_EXE) + " --month 03/2026 --databases " + std::to_string(databases) +
                          " --contacts " + std::to_string(contacts) + " --ticklers " + std::to_string(ticklers) +
                          " " + dir + " >/dev/null";
  if (std::system(cmd.c_str()) != 0) return 1;
  if (chdir(dir.c_str()) != 0) return 1;
  if (!std::freopen("/dev/null", "r", stdin)) return 1;
  pc::script::install();
  ttyreset();
  todayreset();
  countryreset();
  rptsettingsreset();
  startupreset();
  dbselectreset();
  rptreset();
  settoday(".");
  screentitleset(progtitle);
  ttyopen();
  // Then no operator at a console: the scripted host takes a long run of
  // polls that find no key for a test waiting in vain, so the report runs
  // without them here, and one poll is timed on its own below.
  std::ofstream("stdin.txt") << "";
  if (!std::freopen("stdin.txt", "r", stdin)) return 1;
  selectall();
  if (hdrload(dbentryname(1)) != 1) return 1;
  ReportAnswers a;
  a.month = 3;
  a.year = 2026;
  a.databases = dbselectednames();
  const DaySerial first = firstofmonth(a.month, a.year);
  const long reminders = remindersinmonth(first, static_cast<DaySerial>(first + 30));
  std::printf("%d databases of %d contacts, page length %d, margin %d\n", dbcount - 1, contacts,
              hdrrec.pagelen(), hdrrec.leftmargin());
  timedreport("company, calendar, details", true, runs, reminders, a);
  timedreport("no options", false, runs, reminders, a);
  pollcost();
  std::filesystem::remove_all(dir);
  return 0;
}
