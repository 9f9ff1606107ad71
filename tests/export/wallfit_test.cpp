// The calendar and the fitting that every form of the wall calendar shares:
// where the days fall, where the neighbouring months go, which ticklers a
// cell holds and that the agenda takes exactly the rest.
#include <gtest/gtest.h>

#include "export/wallcal.h"
#include "export/wallfit.h"
#include "export/walltext.h"
#include "wall_fixture.h"

namespace {

using namespace wallfix;

TEST(WallCells, DaysFallOnTheirWeekdaysInRowsAsNeeded) {
  for (const Case& c : cases()) {
    const exports::WallCells cells = exports::wallcells(c.month);
    EXPECT_EQ(cells.rows, c.rows) << c.what;
    for (int day = 1; day <= cells.days; ++day) {
      EXPECT_EQ(cells.cellof(day), cellofday(c.month, day)) << c.what << " day " << day;
      EXPECT_EQ(cells.dayat(cells.cellof(day)), day) << c.what;
    }
    EXPECT_EQ(cells.days, static_cast<int>(c.month.days.size())) << c.what;
    // Where a month begins on the first day of the week, cellof(1) is 0 and this asks for cell -1;
    // the four-week month ends on cell 27 and the next line asks for 28. Both lie off the grid and
    // must still give 0.
    EXPECT_EQ(cells.dayat(cells.cellof(1) - 1), 0) << c.what;
    EXPECT_EQ(cells.dayat(cells.cellof(cells.days) + 1), 0) << c.what;
  }
  // A year divisible by 4 has the 29th, one divisible by 100 does not, and one divisible by 400
  // does again.
  EXPECT_EQ(exports::wallcells(month(2032, 2, {})).days, 29);
  EXPECT_EQ(exports::wallcells(month(2100, 2, {})).days, 28);
  EXPECT_EQ(exports::wallcells(month(2000, 2, {})).days, 29);
}

TEST(WallCells, OutsideCellsShowTheNeighbouringMonthsDays) {
  const exports::WallCells aug = exports::wallcells(month(2026, 8, {}));  // Saturday the 1st
  // The 1st sits in cell 6, so cells 0 to 5 are July's 26th to 31st. The 31st sits in cell 36, and
  // cell 37 starts the next month at 1.
  EXPECT_EQ(aug.outsideday(0), 26);  // Sunday 26 July
  EXPECT_EQ(aug.outsideday(5), 31);
  EXPECT_EQ(aug.outsideday(aug.cellof(31) + 1), 1);  // Tuesday 1 September
  const exports::WallCells jan = exports::wallcells(month(2027, 1, {}));
  EXPECT_EQ(jan.outsideday(0), 27);  // December 2026 before a Friday the 1st
}

TEST(WallNeighbours, SmallCalendarsTakeEmptyCellsOrTheFoot) {
  struct Want { const char* what; WallMonth month; int prev, next; };
  // The previous month takes the first empty cell of the grid and the next month the last, at
  // whichever end they lie. December 2026 has cells 0, 1, 33 and 34 empty, giving 0 and 34;
  // February 2032 from Sunday has 29 to 34, giving the two ends of that run. With no empty cell
  // both are -1.
  const Want wants[] = {
      {"empty cells at both ends", month(2026, 12, {}), 0, 34},
      {"only at the start, several", month(2032, 2, {}, {}, 1), 0, 5},
      {"only at the end, several", month(2032, 2, {}), 29, 34},
      {"none", month(2026, 2, {}), -1, -1},
      {"one cell at the start, more at the end", month(2026, 6, {}), 0, 34},  // Monday the 1st
  };
  for (const Want& w : wants) {
    const exports::WallNeighbours n = exports::wallneighbours(exports::wallcells(w.month));
    EXPECT_EQ(n.prevcell, w.prev) << w.what;
    EXPECT_EQ(n.nextcell, w.next) << w.what;
  }
}

// A measure in text lines: a cell of `room` lines, each tickler `each`, a
// special day and "+ N more" one line each.
exports::WallMeasure lines(double room, double each) {
  // The value of each is copied into the function, which is called after lines() has returned.
  return exports::WallMeasure{room, [](const std::string&) { return 1.0; },
                              [each](const exports::WallTickler&) { return each; }, 1.0};
}

TEST(WallFit, CellsHoldWhatFitsAndTheAgendaTheRest) {
  struct Fit { const char* what; int count; double room, each; std::size_t shown; };
  // The special day takes its line first. If the ticklers do not all fit in what is left, a line
  // is set aside for the count. Six ticklers in six lines would need 1 + 6, so 1 + 4 + 1 fills the
  // cell and 2 go to the agenda.
  const Fit fits[] = {
      {"all fit exactly", 5, 6, 1, 5},      // the special day's line and five
      {"one too many", 6, 6, 1, 4},         // four and "+ 2 more"
      {"two-line ticklers", 3, 6, 2, 2},    // 1 + 2 + 2 = 5, and the more line
      {"nothing fits", 3, 1.5, 2, 0},       // the special day, then only "+ 3 more"
      {"no ticklers", 0, 6, 1, 0},
      {"forty", 40, 6, 1, 4},
  };
  for (const Fit& f : fits) {
    const WallMonth m = month(2026, 12, {{14, f.count}});
    const exports::WallFit fit = exports::wallfit(m, lines(f.room, f.each));
    // The arrays count days from 0, so the 14th is at 13; more() and the agenda's day count from
    // 1.
    EXPECT_EQ(fit.specials[13], 1u) << f.what;
    EXPECT_EQ(fit.shown[13], f.shown) << f.what;
    EXPECT_EQ(fit.more(14), static_cast<std::size_t>(f.count) - f.shown) << f.what;
    EXPECT_EQ(fit.total, static_cast<std::size_t>(f.count)) << f.what;
    ASSERT_EQ(fit.agenda.size(), fit.more(14)) << f.what;
    for (std::size_t k = 0; k < fit.agenda.size(); ++k) {
      EXPECT_EQ(fit.agenda[k].day, 14) << f.what;
      EXPECT_EQ(fit.agenda[k].index, f.shown + k) << f.what;  // the report's order
    }
  }
}

TEST(WallFit, EveryTicklerOfEveryCaseIsInItsCellOrTheAgendaOnce) {
  for (const Case& c : cases()) {
    const exports::WallFit fit = exports::wallfit(c.month, lines(4, 1));
    std::size_t shown = 0;
    for (std::size_t i = 0; i < fit.shown.size(); ++i) {
      EXPECT_LE(fit.shown[i], c.month.days[i].ticklers.size());
      shown += fit.shown[i];
    }
    // The sum catches a tickler lost between cell and agenda; the strict order below rules out an
    // agenda entry that stands twice.
    EXPECT_EQ(shown + fit.agenda.size(), static_cast<std::size_t>(total(c.month))) << c.what;
    for (std::size_t k = 1; k < fit.agenda.size(); ++k) {
      const auto& a = fit.agenda[k - 1];
      const auto& b = fit.agenda[k];
      EXPECT_TRUE(a.day < b.day || (a.day == b.day && a.index < b.index)) << c.what;
    }
  }
}

TEST(WallFit, AgendaPagesCoverEveryEntry) {
  // Each number is the entry a page begins with: 81 entries at 40 a page leave one for the third.
  // A full page is not followed by an empty one.
  EXPECT_EQ(exports::agendapages(0, 40), std::vector<std::size_t>{});
  EXPECT_EQ(exports::agendapages(40, 40), std::vector<std::size_t>{0});
  EXPECT_EQ(exports::agendapages(81, 40), (std::vector<std::size_t>{0, 40, 80}));
}

TEST(WallText, CutAndWrapKeepToTheWidth) {
  EXPECT_EQ(exports::wallcut("abcdef", 4), "abc\xaf");
  EXPECT_EQ(exports::wallcut("abc", 4), "abc");
  // Time and name together take 15, over 10, so the name goes to the second line. That is the last
  // one allowed, and the text left over gives way to the mark for a cut, which itself counts in
  // the 10.
  EXPECT_EQ(exports::wallwrap("09:30a T6121403 \xfa Call", 10, 2),
            (std::vector<std::string>{"09:30a", "T6121403 \xaf"}));
  EXPECT_EQ(exports::wallwrap("one two three", 20, 2), std::vector<std::string>{"one two three"});
  EXPECT_EQ(exports::wallwrap("abcdefghijkl", 5, 3), (std::vector<std::string>{"abcde", "fghij", "kl"}));
  EXPECT_EQ(exports::wallwrap("", 5, 2), std::vector<std::string>{""});
  for (std::size_t width : {1u, 3u, 7u})
    for (const std::string& line : exports::wallwrap("a few words of some length, unbroken-wordsofsomelength", width, 9))
      EXPECT_LE(line.size(), width);
}

TEST(WallText, CellTextHasMarkTimeNameAndNote) {
  exports::WallTickler t;
  t.time = "09:30a";
  t.name = "Smith, Ann          ";
  t.note = "Call      ";
  EXPECT_EQ(exports::wallcelltext(t), "09:30a Smith, Ann \xfa Call");
  t.done = exports::WallDone::done;
  // The same tickler is changed step by step, so the time stays empty for the N/A check as well.
  // There the note is empty too, and the separator goes with it.
  t.time.clear();
  EXPECT_EQ(exports::wallcelltext(t), "\xfb Smith, Ann \xfa Call");
  t.done = exports::WallDone::na;
  t.note.clear();
  EXPECT_EQ(exports::wallcelltext(t), "N/A Smith, Ann");
  EXPECT_EQ(exports::wallfoot(month(2026, 12, {})), "Databases: CLIENTS, PROSPECT   Ticklers: All   Printed: 12/01/2026");
}

}  // namespace
