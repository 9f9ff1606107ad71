/*
 * Sets the ticklers that found no room in their cells as a table of five columns. Styles and texts
 * are first entered in a TextStore, which hands back ids, and drawagenda later draws one page's
 * share of rows from those ids. The row count from agendarows must be the same in agendatexts and
 * drawagenda, because the day labels repeated at the head of a page are fixed when the texts are
 * entered.
 */
#include "export/wallpdfagenda.h"

#include <algorithm>
#include <vector>

#include "export/text.h"
#include "export/walltext.h"

namespace exports {
namespace {

constexpr double agendasize = 7.5;
constexpr double agendahead = 14;  // the column heads' row
constexpr double columngap = 4;

// The agenda's columns: day, time, name and note, company, phone; the first
// two of fixed width, the rest shared out.
struct Columns {
  // The left edges of the five columns and then the right margin, so that x[k + 1] - x[k] is the
  // width of each.
  double x[6];
};

Columns agendacolumns(const WallSheet& s) {
  const double left = pagemargin, right = s.width - pagemargin;
  // The 110 is 70 for the day and 40 for the time. Of a rest of 600, the name gets 270 (45%), the
  // company 180 (30%) and the phone 150 (25%).
  const double rest = right - left - 110;
  Columns c{{left, left + 70, left + 110, left + 110 + rest * 0.45, left + 110 + rest * 0.75, right}};
  return c;
}

double agendarowheight(const WallSheet& s) {
  TextStyle st;
  st.size = agendasize;
  return PageText::height(s.text.layout("Ag", st).get());
}

// Each one line cut with an ellipsis at its column's width.
TextStyle columnstyle(const Columns& c, int k) {
  TextStyle st;
  st.size = agendasize;
  st.width = c.x[k + 1] - c.x[k] - columngap;
  return st;
}

}  // namespace

AgendaStyles agendastyles(const WallSheet& s, TextStore& store) {
  const Columns c = agendacolumns(s);
  AgendaStyles styles{};
  TextStyle head;
  head.size = agendasize;
  head.weight = Weight::bold;
  styles.head = store.style(head);
  for (int k = 0; k < 5; ++k) styles.column[k] = store.style(columnstyle(c, k));
  // The name column has a style for each state, because the strike and the grey belong to the
  // style; the state's value is the index.
  for (const WallDone done : {WallDone::open, WallDone::done, WallDone::na})
    styles.name[static_cast<int>(done)] = store.style(columnstyle(c, 2), doneattrs(done).get());
  return styles;
}

AgendaTexts agendatexts(TextStore& store, const AgendaStyles& styles, const WallMonth& m, const WallFit& fit,
                        std::size_t rows) {
  AgendaTexts texts{};
  static constexpr const char* heads[] = {"Day", "Time", "Name", "Company", "Phone"};
  for (std::size_t k = 0; k < 5; ++k) texts.heads[k] = store.id(heads[k], styles.head);
  texts.rows.reserve(fit.agenda.size());
  int lastday = 0;
  for (std::size_t i = 0; i < fit.agenda.size(); ++i) {
    const AgendaEntry& e = fit.agenda[i];
    const WallTickler& t = m.days[static_cast<std::size_t>(e.day - 1)].ticklers[e.index];
    std::string day;
    // The label is repeated on the first row of each page: with 20 rows, entries 0, 20 and 40
    // carry one even within the same day. The max keeps the remainder from dividing by zero.
    if (e.day != lastday || i % std::max<std::size_t>(rows, 1) == 0)
      day = walldaylabel(fit.cells.weekdayat(fit.cells.cellof(e.day) % 7), e.day);
    lastday = e.day;
    texts.rows.push_back({store.id(std::move(day), styles.column[0]),
                          store.id(cp437text(walltrim(t.time)), styles.column[1]),
                          store.id(cp437text(wallmark(t.done) + wallnametext(t)), styles.name[static_cast<int>(t.done)]),
                          store.id(cp437text(walltrim(t.company)), styles.column[3]),
                          store.id(cp437text(walltrim(t.phone)), styles.column[4])});
  }
  return texts;
}

std::size_t agendarows(const WallSheet& s) {
  const double room = s.height - 2 * pagemargin - titleband - agendahead - footband;
  // The cast drops a part row, so 30.7 gives 30, and a page too low for one row still counts as
  // holding one, which keeps the paging moving.
  return static_cast<std::size_t>(std::max(1.0, room / agendarowheight(s)));
}

void drawagenda(const WallSheet& s, TextStore& store, GlyphBatch& batch, const WallMonth& m, const AgendaTexts& texts,
                std::size_t first, std::size_t count) {
  // The last page may be short: from 40 with a count of 20 and 47 rows, it ends at 47.
  const std::size_t end = std::min(first + count, texts.rows.size());
  std::vector<TextStore::Id> ids(texts.heads.begin(), texts.heads.end());
  for (std::size_t i = first; i < end; ++i) ids.insert(ids.end(), texts.rows[i].begin(), texts.rows[i].end());
  // The heads are in ids even when there are no rows, so there is a highest id to take.
  store.ready(*std::max_element(ids.begin(), ids.end()));
  // Fetched while the title is drawn.
  store.prefetch(ids);
  drawtitle(s, wallagendatitle(m) + (first > 0 ? " (continued)" : ""));
  const Columns c = agendacolumns(s);
  const double top = pagemargin + titleband;
  // The page's texts are gathered: drawn one by one, each would be a run
  // of the PDF's text of its own, and a page holds hundreds.
  for (std::size_t k = 0; k < 5; ++k) store.draw(batch, texts.heads[k], c.x[k], top);
  drawline(s, pagemargin, top + agendahead - 2, s.width - pagemargin, top + agendahead - 2, 0.5);
  double y = top + agendahead;
  for (std::size_t i = first; i < end; ++i) {
    double height = 0;
    for (std::size_t k = 0; k < 5; ++k) {
      store.draw(batch, texts.rows[i][k], c.x[k], y);
      // A row is as high as its tallest text.
      height = std::max(height, store.height(texts.rows[i][k]));
    }
    y += height;
  }
  // The gathered texts must be put out before the caller ends the page.
  batch.flush();
}

}  // namespace exports
