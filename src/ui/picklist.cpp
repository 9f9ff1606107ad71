/*
 * Runs a modal selection list: the options are measured, the box is drawn over a saved piece of
 * the screen, keys move the bar or take an option, and the screen is put back. Leaving the key
 * loop goes through one closing step, which turns the inner index into the number counted from 1
 * and sets the shared field results. A list without a non-empty option is turned away before
 * anything is drawn, so the later code can rely on the bar having a place to stand.
 */
#include "ui/picklist.h"

#include <cctype>
#include <cstring>
#include <memory>
#include <new>

#include "term/attrs.h"
#include "term/bell.h"
#include "term/cursor.h"
#include "term/frames.h"
#include "term/output.h"
#include "term/rects.h"
#include "term/screen.h"
#include "term/video.h"
#include "term/keys.h"

namespace {

void keyhelp() {
  ttyline(ttyrows() - 1);
  ttyclreol(ttyattr(11));
  ttyputs(ttyattr(13), "ENTER");
  ttyputs(ttyattr(11), " to select. ");
  ttyprintf(ttyattr(13), "%c%c ", 24, 25);
  ttyputs(ttyattr(11), "to change selection.");
}

// One list on the screen. Options are numbered from 0 inside; `cur_` is
// always a non-empty option.
class List {
 public:
  List(const char* const* options, int row, int col);
  bool selectable() const { return first(0, 1) >= 0; }
  void open(int deflt, const char* title);
  std::int16_t run();

 private:
  bool empty(int i) const { return options_[i][0] == '\0'; }
  char letter(int i) const { return static_cast<char>(std::toupper(static_cast<unsigned char>(options_[i][0]))); }
  // The first non-empty option from `from` on in direction `step`, wrapping
  // round once; -1 when every option is empty.
  int first(int from, int step) const;
  void draw(int i, bool highlighted);
  void move(int to);
  int onletter(char c);
  std::int16_t close(char exit, int taken);

  const char* const* options_;
  int row_, col_, k_ = 0, m_ = 0, cur_ = 0;
  bool yesno_ = false;
  std::unique_ptr<Cell[]> saved_;
  std::int16_t oldcursor_ = 0;
};

List::List(const char* const* options, int row, int col) : options_(options), row_(row), col_(col) {
  for (; options_[k_]; ++k_) {
    const int len = static_cast<int>(std::strlen(options_[k_]));
    if (len > m_) m_ = len;
  }
  // The count is tested first because with a single option the second entry is the null end mark.
  yesno_ = k_ >= 2 && std::strcmp(options_[0], "No") == 0 && std::strcmp(options_[1], "Yes") == 0;
}

int List::first(int from, int step) const {
  // Adding k_ keeps the index from going negative: up from 0 in a list of 5 is (0 - 1 + 5) % 5 =
  // 4. With no options the loop ends before the remainder by zero is taken.
  for (int tries = 0; tries < k_; ++tries, from = (from + step + k_) % k_)
    if (!empty(from)) return from;
  return -1;
}

void List::open(int deflt, const char* title) {
  keyhelp();
  // Room for the frame, its shadow and the wider three-dimensional frame.
  saved_.reset(new (std::nothrow) Cell[static_cast<std::size_t>((k_ + 3) * (m_ + 7))]);
  // Must cover the same rectangle that close() puts back. Without memory the list still works, but
  // nothing is restored.
  if (saved_) ttysave(saved_.get(), row_, col_ - 1, k_ + 3, m_ + 7);
  ttyfillrect(ttyattr(3), row_ + 1, col_ + 1, k_, m_ + 2);
  ttybox(ttyattr(10), row_, col_, k_ + 1, m_ + 3, 1, 1);
  // With its two blanks the title takes at most m_ + 1 cells, which ends short of the right corner
  // at col_ + m_ + 3.
  if (title && *title && static_cast<int>(std::strlen(title)) < m_)
    ttyprintfat(row_, col_ + 2, ttyattr(13), " %s ", title);
  // A deflt outside 1 to k_ starts at the top, and one on an empty line slides on to the next
  // option.
  cur_ = first((deflt >= 1 && deflt <= k_) ? deflt - 1 : 0, 1);
  for (int i = 0; i < k_; ++i) draw(i, i == cur_);
  ttyflush();
  escapeflag = 0;
  oldcursor_ = ttycursor(0);
}

// Each of the three forms writes m_ + 2 cells, the full inner width, so a redraw wipes out the old
// bar. The plain form is a blank, the key letter, m_ - 1 padded characters and a blank.
void List::draw(int i, bool highlighted) {
  ttymove(row_ + 1 + i, col_ + 1);
  const char* text = options_[i];
  if (empty(i)) {
    ttyblank(ttyattr(3), m_ + 2);
  } else if (highlighted) {
    ttyprintf(ttyattr(24), " %-*s ", m_, text);
  } else {
    ttyputc(ttyattr(3), ' ');
    ttyputc(ttyattr(13), static_cast<std::uint8_t>(text[0]));
    ttyprintf(ttyattr(3), "%-*s ", m_ - 1, text + 1);
  }
}

void List::move(int to) {
  draw(cur_, false);
  cur_ = to;
  draw(cur_, true);
  ttyflush();
}

// A key letter typed: the option that alone has it, or -1 after moving the
// bar to the next of several that share it (or a bell for none).
int List::onletter(char c) {
  int count = 0, next = -1;
  // The search starts below the bar and ends on the bar's own line, so typing a shared letter
  // again and again steps through its options in turn.
  for (int step = 1; step <= k_; ++step) {
    const int i = (cur_ + step) % k_;
    if (empty(i) || letter(i) != c) continue;
    if (count++ == 0) next = i;
  }
  if (count == 0) ttybeep();
  else if (count == 1) return next;
  else move(next);
  return -1;
}

std::int16_t List::run() {
  for (;;) {
    ttycursor(0);
    KeyCode key = ttygetkey();
    if (key >= 'a' && key <= 'z') key = static_cast<KeyCode>(key - 'a' + 'A');
    switch (key) {
      case key_esc: return close('s', -1);
      case key_right: case key_tab: return close('r', -1);
      case key_left: case key_shifttab: return close('l', -1);
      case key_down: move(first((cur_ + 1) % k_, 1)); continue;
      case key_up: move(first((cur_ + k_ - 1) % k_, -1)); continue;
      case key_home: move(first(0, 1)); continue;
      case key_enter: case key_return: return close('e', cur_);
      default: break;
    }
    // Tested before the key letters, so 0 takes index 0 (No) and 1 takes index 1 (Yes).
    if (yesno_ && (key == '0' || key == '1')) return close('e', key - '0');
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) {
      if (const int taken = onletter(static_cast<char>(key)); taken >= 0) return close('e', taken);
      continue;
    }
    ttybeep();
  }
}

std::int16_t List::close(char exit, int taken) {
  if (saved_) ttyrestore(saved_.get(), row_, col_ - 1, k_ + 3, m_ + 7);
  saved_.reset();
  ttyline(ttyrows() - 1);
  ttyclreol(ttyattr(11));
  ttycursor(oldcursor_);
  // An index of -1, nothing taken, becomes 0.
  const auto number = static_cast<std::int16_t>(taken + 1);
  fieldexit = exit;
  fieldchoice = number;
  fieldentered = taken >= 0 ? 1 : 0;
  escapeflag = exit == 's';
  return number;
}

}  // namespace

std::int16_t picklist(const char* const* options, int row, int col, int deflt,
                      const char* topic, const char* title) {
  helptopic = topic;
  List list(options, row, col);
  // Nothing to choose from: left at once, as with ESC.
  if (!list.selectable()) {
    fieldexit = 's';
    fieldchoice = fieldentered = 0;
    escapeflag = 1;
    return 0;
  }
  list.open(deflt, title);
  return list.run();
}
