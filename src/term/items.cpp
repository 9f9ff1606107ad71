/*
 * Turns the exit letter of the last field or list into the number of the next entry. itemtable
 * must have parsed the entries on the screen first; itemmove then searches their positions from
 * the current entry outwards in table order and takes the first match, which need not be the
 * nearest on the screen.
 */
#include "term/items.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "term/inputstate.h"

namespace {

struct Items {
  std::array<ItemPos, ItemMax> pos{};
  int count = 0;
};

Items items;

int pair(const char* text) {
  if (!std::isdigit(static_cast<unsigned char>(text[0])) ||
      !std::isdigit(static_cast<unsigned char>(text[1])))
    return -1;
  return (text[0] - '0') * 10 + (text[1] - '0');
}

// "0512Name" gives row 5 and end column 12 + 4 = 16. A text too short for a column gets end column
// -1.
ItemPos parse(const char* text) {
  std::size_t length = std::strlen(text);
  ItemPos p;
  p.row = length >= 2 ? pair(text) : -1;
  int col = length >= 4 ? pair(text + 2) : -1;
  p.endcol = col + static_cast<int>(length >= 4 ? length - 4 : 0);
  return p;
}

// Up and down: another row at most 2 away, end column within 3.
bool vertical(const ItemPos& from, const ItemPos& to) {
  return to.row != from.row && std::abs(to.row - from.row) <= 2 &&
         std::abs(to.endcol - from.endcol) <= 3;
}

// Left and right: the same row, another end column.
bool horizontal(const ItemPos& from, const ItemPos& to) {
  return to.row == from.row && to.endcol != from.endcol;
}

using Match = bool (*)(const ItemPos&, const ItemPos&);

// The first entry wraps to the last without a search. When nothing matches, the cursor still
// moves, to the entry before.
int earlier(int cur, int last, Match match) {
  if (cur <= 1) return last;
  for (int i = cur - 1; i >= 1; --i)
    if (match(itempos(cur), itempos(i))) return i;
  return cur - 1;
}

int later(int cur, int last, Match match) {
  if (cur >= last) return 1;
  for (int i = cur + 1; i <= last; ++i)
    if (match(itempos(cur), itempos(i))) return i;
  return cur + 1;
}

}  // namespace

void itemtable(const char* const* list) {
  items.count = 0;
  if (list == nullptr) return;
  for (; *list != nullptr && items.count < ItemMax; ++list)
    items.pos[static_cast<std::size_t>(items.count++)] = parse(*list);
}

ItemPos itempos(int item) {
  // Numbers outside the table give equal rows of -1, so two of them never match as vertical
  // neighbours.
  if (item < 1 || item > items.count) return ItemPos{};
  return items.pos[static_cast<std::size_t>(item - 1)];
}

// With last = 5, 'e' on entry 5 gives 1 and 'b' on entry 1 gives 5; an unlisted letter stays on
// cur.
int itemmove(int cur, int last) {
  switch (fieldexit) {
    case 'e': case 't': return cur >= last ? 1 : cur + 1;
    case 'h': return 1;
    case 'u': return earlier(cur, last, vertical);
    case 'd': return later(cur, last, vertical);
    case 'l': return earlier(cur, last, horizontal);
    case 'r': return later(cur, last, horizontal);
    case 'b': return cur <= 1 ? last : cur - 1;
    case 's': return 0;
    default: return cur;
  }
}
