/*
 * Draws a menu from item texts and runs the chosen handlers until ESC. menudriver calls the
 * redraw, then choose, which loops over drawing, bar and key wait; the answer comes back in the
 * shared escapeflag, fieldexit, fieldentered and fieldbuf. A typed letter goes to byletter, an
 * arrow to movebar. menucur carries the bar's place from one round to the next.
 */
#include "app/menu.h"

#include <cctype>
#include <cstring>
#include <string>

#include "term/attrs.h"
#include "term/bar.h"
#include "term/inputstate.h"
#include "term/output.h"
#include "term/regions.h"
#include "ui/prompts.h"

std::int16_t menucur = 0;

namespace {

// Both digits must be present, as nothing checks them: "0524C" gives row 5 and column 24.
int twodigits(const char* p) { return (p[0] - 48) * 10 + (p[1] - 48); }
int itemrow(const char* item) { return twodigits(item); }
int itemcol(const char* item) { return twodigits(item + 2); }
char itemkey(const char* item) { return item[4]; }
const char* itemtext(const char* item) { return item + 5; }

int itemcount(const char* const* items) {
  int n = 0;
  while (items[n] && items[n][0]) ++n;
  return n;
}

// The menu's letters stand out: each of the first three characters of an
// item that is a capital or a digit.
void drawitems(const char* const* items, int count) {
  for (int i = 0; i < count; ++i) {
    ttymove(itemrow(items[i]), itemcol(items[i]));
    const char* text = itemtext(items[i]);
    for (int k = 0; text[k]; ++k) {
      const unsigned char ch = static_cast<unsigned char>(text[k]);
      const bool lit = k < 3 && (std::isupper(ch) || std::isdigit(ch));
      ttyputc(ttyattr(lit ? 13 : 3), ch);
    }
  }
}

std::string choicestext(const char* const* items, int count) {
  std::string choices;
  for (int i = 0; i < count; ++i) {
    if (i) choices += ' ';
    choices += itemkey(items[i]);
  }
  return choices;
}

// The next item after `from` (wrapping) that satisfies `same`, or `from`.
template <typename Pred>
int nextwhere(int from, int count, Pred same) {
  // Starting at step 1 leaves out `from` itself: from 2 of 4 items the order is 3, 0, 1.
  for (int step = 1; step < count; ++step) {
    const int i = (from + step) % count;
    if (same(i)) return i;
  }
  return from;
}

int movebar(const char* const* items, int count, int cur, char exit) {
  switch (exit) {
    case 'h': return 0;
    case 'u': return cur == 0 ? count - 1 : cur - 1;
    case 'd': return cur == count - 1 ? 0 : cur + 1;
    case 'l':
    case 'r':
      // Left and right act alike: with two items on a row the bar goes to the other one, and an
      // item alone on its row keeps it.
      return nextwhere(cur, count, [&](int i) { return itemrow(items[i]) == itemrow(items[cur]); });
    default: return cur;
  }
}

// Items sharing the typed letter: with one, it is chosen (true); with
// several, the bar goes to the next of them (false).
bool byletter(const char* const* items, int count, char letter, int& cur) {
  // Only the typed letter is raised to upper case, so an item's key letter must be a capital to
  // match.
  const char key = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  int matches = 0, only = cur;
  for (int i = 0; i < count; ++i)
    if (itemkey(items[i]) == key) ++matches, only = i;
  if (matches == 1) {
    cur = only;
    return true;
  }
  // With no match at all nextwhere returns cur and the bar stays.
  cur = nextwhere(cur, count, [&](int i) { return itemkey(items[i]) == key; });
  return false;
}

// Waits for the user's choice; -1 after ESC.
int choose(const char* const* items, int count, const char* const* helpkeys, const std::string& choices) {
  int cur = menucur;
  for (;;) {
    drawitems(items, count);
    ttybar(itemrow(items[cur]), itemcol(items[cur]), static_cast<int>(std::strlen(itemtext(items[cur]))));
    ttyline(24);
    askkey("hudlr", choices.c_str(), helpkeys[cur]);
    ttybaroff();
    if (escapeflag) return -1;
    if (fieldexit == 'e') return cur;
    if (fieldentered) {
      if (byletter(items, count, fieldbuf[0], cur)) return cur;
      continue;
    }
    cur = movebar(items, count, cur, fieldexit);
  }
}

}  // namespace

void menudriver(std::uint8_t attr, MenuRedraw redraw, const char* const* items,
                const MenuHandler* handlers, const char* const* helpkeys) {
  ttyclreob(attr);
  const int count = itemcount(items);
  if (count == 0) return;
  const std::string choices = choicestext(items, count);
  menucur = 0;
  for (;;) {
    // A handler may return with the flag still set by an ESC on its own screen, as monthyear does;
    // cleared here, it cannot end this menu.
    escapeflag = 0;
    redraw();
    const int chosen = choose(items, count, helpkeys, choices);
    drawitems(items, count);
    if (chosen < 0) return;
    // Stored before the handler runs, so the bar comes back to this item; a handler that enters
    // menudriver itself changes that, as menucur is shared.
    menucur = static_cast<std::int16_t>(chosen);
    handlers[chosen](chosen);
  }
}
