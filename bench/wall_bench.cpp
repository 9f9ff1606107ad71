// The wall calendar in its three forms: twelve months of 10,000 ticklers a
// month gathered from 20 databases (most of each month on its agenda
// pages), one such month alone, and for comparison a month of 300
// ticklers. Prints the median of several runs beside the target; with
// `--dump DIR`, writes each run's PDF there instead (to compare builds);
// with `--pdf`, times the PDF form alone.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "export/wallgrid.h"
#include "export/wallhtml.h"
#include "export/wallmodel.h"
#include "export/wallpdf.h"
#include "median.h"

namespace {

// Builds one month of made-up entries, `mon` being 1 to 12 because it indexes the tables.
// Everything random comes from the caller's generator, which moves on with each call, so months
// built in a row differ while the same seed in the same program repeats them.
exports::WallMonth month(int year, int mon, int ticklers, std::mt19937& rng) {
  static const char* names[] = {"Jack Chen", "Karen Hughes", "Louis Larsen", "M\x81ller, J\x81rgen", "Nick Dubois"};
  static const char* notes[] = {"Call", "Quote", "Renewal", "Follow up", "Meet"};
  static const char* months[] = {"JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE", "JULY",
                                 "AUGUST", "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
  // February has 28 days, which fits 2026, the year both callers pass.
  static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  exports::WallMonth m;
  m.year = year;
  m.month = mon;
  char title[32];
  // Padding to the nine letters of SEPTEMBER keeps the year in one column: MAY is followed by
  // seven spaces.
  std::snprintf(title, sizeof title, "%-9s %d", months[mon - 1], year);
  m.title = title;
  m.days.resize(static_cast<std::size_t>(lengths[mon - 1]));
  for (int i = 0; i < ticklers; ++i) {
    exports::WallTickler t;
    char time[32];
    std::snprintf(time, sizeof time, "%02u:%02u%c", static_cast<unsigned>(rng() % 12 + 1),
                  static_cast<unsigned>(rng() % 60), rng() % 2 ? 'a' : 'p');
    t.time = time;
    t.name = names[rng() % 5];
    t.note = notes[rng() % 5];
    t.company = "Company " + std::to_string(rng() % 20);
    t.phone = "555-" + std::to_string(1000 + rng() % 9000);
    t.done = static_cast<exports::WallDone>(rng() % 3);
    // Entries land on random days and stay in the order drawn, not sorted by time. 10,000 over 31
    // days is about 323 a day, 300 about 10.
    m.days[rng() % m.days.size()].ticklers.push_back(t);
  }
  std::string dbs;
  for (int d = 1; d <= 20; ++d) dbs += (d > 1 ? ", DB" : "DB") + std::to_string(d);
  m.databases = dbs;
  m.filter = "All";
  // A fixed date, so the output doesn't change with the day of the run.
  m.printed = "01/02/2027";
  return m;
}

// One generator with a fixed seed runs through all twelve months, in order.
std::vector<exports::WallMonth> twelve() {
  std::mt19937 rng(7);
  std::vector<exports::WallMonth> months;
  for (int mon = 1; mon <= 12; ++mon) months.push_back(month(2026, mon, 10000, rng));
  return months;
}

struct Run {
  const char* what;
  std::vector<exports::WallMonth> months;
  int pdf, html, utf8;  // targets in ms, 0 for none
};

// A target of 0 leaves its column blank; forms without a page count pass an empty `pages`.
void row(const char* form, const Run& r, std::size_t bytes, const std::string& pages, double ms, int target) {
  std::printf("%-6s %-16s %10zu %6s %9.1f ms %8s\n", form, r.what, bytes, pages.c_str(), ms,
              target ? (std::to_string(target) + " ms").c_str() : "");
}

// Each run's PDF as DIR/wall-K.pdf.
int dump(const char* dir, const Run* runs, std::size_t count) {
  // K is the index in `runs`, so reordering that table renames the files. DIR must exist already,
  // as the stream creates no directories.
  for (std::size_t k = 0; k < count; ++k) {
    const exports::Pdf pdf = exports::wallpdf(runs[k].months, exports::WallPage{});
    std::ofstream out(std::string(dir) + "/wall-" + std::to_string(k) + ".pdf", std::ios::binary);
    out.write(pdf.bytes.data(), static_cast<std::streamsize>(pdf.bytes.size()));
    // A file that could not be opened also ends here, since writing to it leaves the stream
    // failed.
    if (!out) return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::mt19937 rng(11);
  const std::vector<exports::WallMonth> year = twelve();
  // `year[11]` is December, so the single month has the same data as the last of the twelve.
  const Run runs[] = {{"1 month, 10000", {year[11]}, 50, 50, 50},
                      {"12 months, 10000", year, 1000, 300, 100},
                      {"1 month, 300", {month(2026, 12, 300, rng)}, 0, 0, 0}};
  if (argc == 3 && std::strcmp(argv[1], "--dump") == 0) return dump(argv[2], runs, std::size(runs));
  const bool pdfonly = argc == 2 && std::strcmp(argv[1], "--pdf") == 0;
  std::printf("%-6s %-16s %10s %6s %12s %8s\n", "form", "ticklers a month", "bytes", "pages", "median", "target");
  for (const Run& r : runs) {
    exports::Pdf pdf;
    // The twelve-month PDF gets 5 runs instead of 11. The last result is kept outside the lambda
    // for its size and page count.
    double ms = medianms(r.months.size() > 1 ? 5 : 11, [&] { pdf = exports::wallpdf(r.months, exports::WallPage{}); });
    row("pdf", r, pdf.bytes.size(), std::to_string(pdf.pages), ms, r.pdf);
    if (pdfonly) continue;
    std::size_t size = 0;
    ms = medianms(11, [&] { size = exports::wallhtml(r.months).size(); });
    row("html", r, size, "", ms, r.html);
    // 132 columns is also what the command line's report falls back to when neither an option nor
    // a terminal gives a width.
    ms = medianms(11, [&] { size = exports::wallgrid(r.months, 132).size(); });
    row("utf8", r, size, "", ms, r.utf8);
  }
}
