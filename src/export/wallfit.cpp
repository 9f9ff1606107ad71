#include "export/wallfit.h"

#include <algorithm>

#include "base/check.h"

namespace exports {
namespace {

// The special-day names that fit, from the first; the room they leave.
std::size_t fitspecials(const WallDay& day, const WallMeasure& m, double& room) {
  std::size_t n = 0;
  for (; n < day.special.size(); ++n) {
    const double h = m.special(day.special[n]);
    if (h > room) break;
    room -= h;
  }
  return n;
}

// All the ticklers when they fit; otherwise as many as fit above the
// "+ N more" line. Measuring stops as soon as the cell is full.
std::size_t fitticklers(const WallDay& day, const WallMeasure& m, double room) {
  std::vector<double> used;  // height of the first k ticklers, k = 1..
  double sum = 0;
  for (const WallTickler& t : day.ticklers) {
    sum += m.tickler(t);
    if (sum > room) break;
    used.push_back(sum);
  }
  if (used.size() == day.ticklers.size()) return used.size();
  std::size_t k = used.size();
  while (k > 0 && used[k - 1] + m.more > room) --k;
  return k;
}

}  // namespace

std::size_t WallFit::more(int day) const {
  if (day < 1 || day > cells.days) return 0;
  const auto i = static_cast<std::size_t>(day - 1);
  return count[i] - shown[i];
}

WallFit wallfit(const WallMonth& month, const WallMeasure& measure) {
  WallFit fit;
  fit.cells = wallcells(month);
  const auto days = static_cast<std::size_t>(fit.cells.days);
  fit.specials.assign(days, 0);
  fit.count.assign(days, 0);
  fit.shown.assign(days, 0);
  std::size_t shown = 0;
  for (std::size_t i = 0; i < days && i < month.days.size(); ++i) {
    const WallDay& day = month.days[i];
    double room = measure.room;
    fit.specials[i] = fitspecials(day, measure, room);
    fit.shown[i] = fitticklers(day, measure, room);
    for (std::size_t k = fit.shown[i]; k < day.ticklers.size(); ++k)
      fit.agenda.push_back(AgendaEntry{static_cast<int>(i + 1), k});
    fit.count[i] = day.ticklers.size();
    fit.total += day.ticklers.size();
    shown += fit.shown[i];
  }
  // Every tickler is either in its day's cell or in the agenda.
  CALGEN_CHECK(shown + fit.agenda.size() == fit.total);
  return fit;
}

std::vector<std::size_t> agendapages(std::size_t entries, std::size_t rows) {
  std::vector<std::size_t> firsts;
  for (std::size_t at = 0; at < entries; at += std::max<std::size_t>(rows, 1)) firsts.push_back(at);
  return firsts;
}

}  // namespace exports
