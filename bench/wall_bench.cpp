// The wall calendar in its three forms: twelve months of 10,000 ticklers a
// month gathered from 20 databases (most of each month on its agenda
// pages), and one such month alone. Prints the median of several runs
// beside the target.
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "export/wallgrid.h"
#include "export/wallhtml.h"
#include "export/wallmodel.h"
#include "export/wallpdf.h"
#include "median.h"

namespace {

constexpr int permonth = 10000;

exports::WallMonth month(int year, int mon, std::mt19937& rng) {
  static const char* names[] = {"Jack Chen", "Karen Hughes", "Louis Larsen", "M\x81ller, J\x81rgen", "Nick Dubois"};
  static const char* notes[] = {"Call", "Quote", "Renewal", "Follow up", "Meet"};
  static const char* months[] = {"JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE", "JULY",
                                 "AUGUST", "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
  static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  exports::WallMonth m;
  m.year = year;
  m.month = mon;
  char title[32];
  std::snprintf(title, sizeof title, "%-9s %d", months[mon - 1], year);
  m.title = title;
  m.days.resize(static_cast<std::size_t>(lengths[mon - 1]));
  for (int i = 0; i < permonth; ++i) {
    exports::WallTickler t;
    char time[8];
    std::snprintf(time, sizeof time, "%02u:%02u%c", static_cast<unsigned>(rng() % 12 + 1),
                  static_cast<unsigned>(rng() % 60), rng() % 2 ? 'a' : 'p');
    t.time = time;
    t.name = names[rng() % 5];
    t.note = notes[rng() % 5];
    t.company = "Company " + std::to_string(rng() % 20);
    t.phone = "555-" + std::to_string(1000 + rng() % 9000);
    t.done = static_cast<exports::WallDone>(rng() % 3);
    m.days[rng() % m.days.size()].ticklers.push_back(t);
  }
  std::string dbs;
  for (int d = 1; d <= 20; ++d) dbs += (d > 1 ? ", DB" : "DB") + std::to_string(d);
  m.databases = dbs;
  m.filter = "All";
  m.printed = "01/02/2027";
  return m;
}

std::vector<exports::WallMonth> twelve() {
  std::mt19937 rng(7);
  std::vector<exports::WallMonth> months;
  for (int mon = 1; mon <= 12; ++mon) months.push_back(month(2026, mon, rng));
  return months;
}

}  // namespace

int main() {
  const std::vector<exports::WallMonth> year = twelve();
  const std::vector<exports::WallMonth> one{year[11]};
  std::printf("%-10s %-8s %12s %8s %12s %8s\n", "form", "months", "bytes", "pages", "median", "target");
  for (const auto* months : {&one, &year}) {
    const bool all = months->size() == 12;
    exports::Pdf pdf;
    double ms = medianms(all ? 5 : 11, [&] { pdf = exports::wallpdf(*months, exports::WallPage{}); });
    std::printf("%-10s %-8zu %12zu %8d %9.1f ms %5d ms\n", "pdf", months->size(), pdf.bytes.size(), pdf.pages, ms,
                all ? 1000 : 50);
    std::size_t size = 0;
    ms = medianms(11, [&] { size = exports::wallhtml(*months).size(); });
    std::printf("%-10s %-8zu %12zu %8s %9.1f ms %5d ms\n", "html", months->size(), size, "", ms, all ? 300 : 50);
    ms = medianms(11, [&] { size = exports::wallgrid(*months, 132).size(); });
    std::printf("%-10s %-8zu %12zu %8s %9.1f ms %5d ms\n", "utf8", months->size(), size, "", ms, all ? 100 : 50);
  }
}
