// The agenda pages of the wall calendar's PDF: the ticklers that did not
// fit their day cells, day by day, one row each. A month's texts are all
// named in the document's text store before any is drawn, so that they are
// laid out together, each distinct one once.
#pragma once

#include <array>
#include <vector>

#include "export/glyphbatch.h"
#include "export/textstore.h"
#include "export/wallfit.h"
#include "export/wallmodel.h"
#include "export/wallpdfpage.h"

namespace exports {

// The store's styles of the agenda's columns.
struct AgendaStyles {
  int head;
  int column[5];    // day, time, name and note, company, phone
  int name[3];      // the name's, by WallDone
};
AgendaStyles agendastyles(const WallSheet& sheet, TextStore& store);

// A month's agenda as texts of the store: the column heads, then the rows.
struct AgendaTexts {
  std::array<TextStore::Id, 5> heads;
  std::vector<std::array<TextStore::Id, 5>> rows;
};
// `rows` a page: the day shows on a page's first row and where it changes.
AgendaTexts agendatexts(TextStore& store, const AgendaStyles& styles, const WallMonth& month, const WallFit& fit,
                        std::size_t rows);

// The agenda entries one page holds.
std::size_t agendarows(const WallSheet& sheet);
// One agenda page: rows first..first+count of the month's agenda, once
// their texts are ready, gathered in `batch` (kept for the document).
void drawagenda(const WallSheet& sheet, TextStore& store, GlyphBatch& batch, const WallMonth& month,
                const AgendaTexts& texts, std::size_t first, std::size_t count);

}  // namespace exports
