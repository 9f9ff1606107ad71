// Which ticklers a day cell holds and which go to the agenda, decided the
// same way for every form: a form says how much room a cell has and how
// much each line takes, in its own unit (text lines, points), and gets back
// the same kind of answer. Nothing is left out: what a cell shows and what
// the agenda lists add up to every tickler of the month.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "export/wallcal.h"
#include "export/wallmodel.h"

namespace exports {

struct WallMeasure {
  double room = 0;  // the cell's height below its day number
  std::function<double(const std::string& special)> special;
  std::function<double(const WallTickler& tickler)> tickler;
  double more = 0;  // the "+ N more" line
};

// A tickler the agenda lists: the day and its place in that day's list.
struct AgendaEntry {
  int day;
  std::size_t index;
};

struct WallFit {
  WallCells cells;
  std::vector<std::size_t> specials;  // per day (index 0 = the 1st): special-day names shown
  std::vector<std::size_t> count;     // per day: its ticklers
  std::vector<std::size_t> shown;     // per day: those shown in the cell, the first ones
  std::vector<AgendaEntry> agenda;    // the rest, day by day in the report's order
  std::size_t total = 0;              // the month's ticklers
  std::size_t more(int day) const;    // the day's ticklers not in its cell
};

WallFit wallfit(const WallMonth& month, const WallMeasure& measure);

// The agenda in pages of `rows` entries: the first entry of each page.
std::vector<std::size_t> agendapages(std::size_t entries, std::size_t rows);

}  // namespace exports
