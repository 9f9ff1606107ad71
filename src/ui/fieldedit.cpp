#include "ui/fieldedit.h"

#include <cctype>
#include <cstring>

#include "pc/bios.h"
#include "term/attrs.h"
#include "term/bell.h"
#include "term/cursor.h"
#include "term/output.h"
#include "term/regions.h"
#include "term/screen.h"
#include "term/video.h"
#include "term/keys.h"

namespace {

constexpr int textmax = 80;  // fieldbuf holds 80 characters and the NUL

std::uint8_t fieldattr() { return ttyattr(10); }

// Drops whatever the keyboard BIOS holds, so that keys typed ahead into a
// full field are not taken as editing.
void discardkeys() {
  for (;;) {
    pc::Regs r;
    r.ax = 0x0100;
    pc::int16(r);
    if (r.zf) return;
    r.ax = 0x0000;
    pc::int16(r);
  }
}

bool allblank(const char* s) {
  for (; *s; ++s)
    if (*s != ' ') return false;
  return true;
}

// One open field. Invariants: 0 <= index <= strlen(fieldbuf) <= n, and every
// byte of fieldbuf past the text is NUL, so that storing at the index never
// leaves the text unterminated.
class Field {
 public:
  Field(const char* text, int row, int col, int width, const char* exits, const char* choices);
  std::int16_t run();

 private:
  int len() const { return static_cast<int>(std::strlen(fieldbuf)); }
  bool emptyish() const { return allblank(fieldbuf); }
  void place() { ttymove(row_, col_ + index_); }
  void message(const char* text);
  // 0: go on editing; otherwise the exit code (or 1 for the one-key answer).
  int handle(KeyCode key);
  int exitifallowed(char code);
  int type(char c);
  void redrawfrom(int from);
  void blankcells(int from, int count);
  void del(int at);
  void wordright();
  void wordleft();
  std::int16_t finish(char code);

  int row_, col_, n_;
  const char* exits_;
  const char* choices_;
  int index_ = 0;
  bool insert_ = false;
  bool msgshown_ = false;
  std::int16_t oldcursor_ = 0;
};

Field::Field(const char* text, int row, int col, int width, const char* exits,
             const char* choices)
    : exits_(exits), choices_(choices) {
  const int rows = ttyrows();
  row_ = (row < 1 || row > rows - 1) ? rows - 1 : row;
  const int rightmost = row_ == rows - 1 ? 79 : 80;
  col_ = (col < 1 || col > rightmost) ? rightmost : col;
  n_ = width - 1;
  if (n_ < 0) n_ = 0;
  if (col_ + n_ > rightmost) n_ = rightmost - col_;
  std::memset(fieldbuf, 0, sizeof fieldbuf);
  oldcursor_ = ttycursor(1);
  // An initial text longer than the field would leave the cursor able to
  // move past the last cell; it is cut to the field.
  if (text) std::strncpy(fieldbuf, text, static_cast<std::size_t>(n_ < textmax ? n_ : textmax));
  ttymove(row_, col_);
  ttyputs(fieldattr(), fieldbuf);
  ttyblank(fieldattr(), n_ - len());
  if (n_ > 1) ttyputcat(row_, col_ + n_, fieldattr(), '.');
  ttymove(row_, col_);
  fieldentered = 0;
}

void Field::message(const char* text) {
  ttymessage(ttyattr(11), text);
  msgshown_ = true;
  place();
}

std::int16_t Field::run() {
  for (;;) {
    place();
    ttyflush();
    if (insert_) ttycurblock();
    else ttycurline();
    // A hot key run inside the key wait resets the shared results; the
    // field keeps its text across it.
    char saved[sizeof fieldbuf];
    std::memcpy(saved, fieldbuf, sizeof saved);
    const KeyCode key = ttygetkey();
    std::memcpy(fieldbuf, saved, sizeof saved);
    if (msgshown_) {
      ttyline(ttyrows() - 1);
      ttyclreol(ttyattr(11));
      msgshown_ = false;
      place();
    }
    if (const int code = handle(key)) return finish(code == 1 ? '\0' : static_cast<char>(code));
  }
}

int Field::exitifallowed(char code) {
  if (exits_ && std::strchr(exits_, code)) return code;
  ttybeep();
  return 0;
}

int Field::handle(KeyCode key) {
  switch (key) {
    case key_enter:
      if (index_ != 0 || exits_) return 'e';
      message("input is required");
      ttybeep();
      return 0;
    case key_esc: return 's';
    case key_tab: return exitifallowed('t');
    case key_shifttab: return exitifallowed('b');
    case key_up: return exitifallowed('u');
    case key_down: return exitifallowed('d');
    case key_pgup: case key_ctrlpgup: return exitifallowed('U');
    case key_pgdn: case key_ctrlpgdn: return exitifallowed('D');
    case key_ctrlhome: return exitifallowed('h');
    case key_home:
      if (emptyish() || index_ == 0) return exitifallowed('h');
      index_ = 0;
      return 0;
    case key_end: index_ = len(); return 0;
    case key_left:
      if (emptyish() || index_ == 0) return exitifallowed('l');
      --index_;
      return 0;
    case key_right:
      if (emptyish() || index_ >= len()) return exitifallowed('r');
      ++index_;
      return 0;
    case key_ctrlright: wordright(); return 0;
    case key_ctrlleft: wordleft(); return 0;
    case key_ins: insert_ = !insert_; return 0;
    case key_del:
      if (index_ < len()) del(index_);
      return 0;
    case key_backspace:
      if (index_ == 0) return 0;
      del(--index_);
      if (index_ == 0) fieldentered = 0;
      return 0;
    case key_ctrlend:
      blankcells(index_, n_ - index_);
      std::memset(fieldbuf + index_, 0, sizeof fieldbuf - static_cast<std::size_t>(index_));
      fieldentered = 1;
      return 0;
    case key_ctrlx: case key_ctrly:
      blankcells(0, n_);
      std::memset(fieldbuf, 0, sizeof fieldbuf);
      index_ = 0;
      fieldentered = 1;
      return 0;
    case key_f10: return 0;
    default:
      // A key without a character (an unused function or Alt key, or the
      // word 0 of Ctrl-Break) would put a stray byte, or a NUL that cuts
      // the text, into the field.
      if (key <= 0) {
        ttybeep();
        return 0;
      }
      return type(static_cast<char>(key & 0xFF));
  }
}

int Field::type(char c) {
  fieldentered = 1;
  if (index_ >= n_) {
    if (n_ == 0) {
      fieldbuf[0] = c;
      discardkeys();
      return 1;
    }
    message("End of input line");
    discardkeys();
    ttybeep();
    return 0;
  }
  if (insert_ && index_ < len()) {
    fieldbuf[n_ - 1] = '\0';  // a full field loses its last character
    std::memmove(fieldbuf + index_ + 1, fieldbuf + index_,
                 static_cast<std::size_t>(n_ - 1 - index_));
    fieldbuf[index_++] = c;
    redrawfrom(0);
    return 0;
  }
  fieldbuf[index_++] = c;
  ttyputc(fieldattr(), static_cast<std::uint8_t>(c));
  return 0;
}

void Field::redrawfrom(int from) {
  ttymove(row_, col_ + from);
  ttyputs(fieldattr(), fieldbuf + from);
}

void Field::blankcells(int from, int count) {
  ttymove(row_, col_ + from);
  ttyblank(fieldattr(), count);
}

// Removes the character at `at`, closes the gap and blanks the freed cell.
void Field::del(int at) {
  const int before = len();
  std::memmove(fieldbuf + at, fieldbuf + at + 1, static_cast<std::size_t>(before - at));
  redrawfrom(at);
  blankcells(before - 1, 1);
  fieldentered = 1;
}

void Field::wordright() {
  const int end = len();
  if (index_ >= end) return;
  int p = index_ + 1;
  while (p < end && !(p < n_ && fieldbuf[p] != ' ' && fieldbuf[p - 1] == ' ')) ++p;
  if (p == end - 1) p = end;
  index_ = p;
}

void Field::wordleft() {
  if (index_ == 0) return;
  int p = index_ - 1;
  while (p >= 1 && !(fieldbuf[p] != ' ' && fieldbuf[p - 1] == ' ')) --p;
  index_ = p < 1 ? 0 : p;
}

std::int16_t Field::finish(char code) {
  if (n_ > 1) ttyputcat(row_, col_ + n_, fieldattr(), ' ');
  ttyline(ttyrows() - 1);
  ttyclreol(fieldattr());
  fieldexit = code;
  fieldchoice = 0;
  escapeflag = 0;
  place();
  if (code == 's') {
    escapeflag = 1;
    std::memset(fieldbuf + index_, 0, sizeof fieldbuf - static_cast<std::size_t>(index_));
    ttycursor(oldcursor_);
    return 0;
  }
  int end = len();
  if (end > 0) fieldentered = 1;
  while (end > 0 && fieldbuf[end - 1] == ' ') fieldbuf[--end] = '\0';
  if (end == 1 && choices_) fieldchoice = choicenumber(choices_, fieldbuf[0]);
  ttycursor(oldcursor_);
  return fieldentered;
}

}  // namespace

std::int16_t choicenumber(const char* choices, char key) {
  const auto fold = [](char c) { return std::toupper(static_cast<unsigned char>(c)); };
  std::int16_t number = 0;
  for (const char* p = choices; p && *p; ++p) {
    if (*p == ' ' || (p != choices && p[-1] != ' ')) continue;
    ++number;
    if (fold(*p) == fold(key)) return number;
  }
  return 0;
}

std::int16_t fieldedit(const char* text, int row, int col, int width, const char* exits,
                       const char* choices, const char* topic) {
  helptopic = topic;
  Field field(text, row, col, width, exits, choices);
  return field.run();
}

std::int16_t fieldhere(const char* text, int width, const char* exits, const char* choices,
                       const char* topic) {
  return fieldedit(text, ttyrow(), ttycol(), width, exits, choices, topic);
}

void badentry(std::uint8_t attr, const char* hint) {
  errline();
  ttyprintf(ttyattr(9), "%s?", fieldbuf);
  ttyprintf(attr, " %s", hint);
  ttyclreol(attr);
}
