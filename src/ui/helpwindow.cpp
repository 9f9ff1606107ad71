#include "ui/helpwindow.h"

#include <memory>
#include <new>

#include "term/attrs.h"
#include "term/cursor.h"
#include "term/frames.h"
#include "term/inputstate.h"
#include "term/output.h"
#include "term/rects.h"
#include "term/screen.h"
#include "term/video.h"
#include "term/keys.h"

namespace detail {

namespace {

// The window's place: rows 6 to h + 6 framed from column 20 to 77, text in
// columns 22 to 76 on rows 7 to h + 5, and the saved area with room for the
// shadow and the three-dimensional frame (rows 6 to h + 7, columns 19 to 79).
constexpr int top = 6, savecol = 19, savewidth = 61, textcol = 22, textwidth = 55;
constexpr int lastcol = savecol + savewidth - 1;

class Window {
 public:
  explicit Window(const HelpText& text)
      : text_(text), h_(ttyrows() < 26 ? 14 : 33), n_(h_ - 1) {}
  bool open();
  void run();
  void close();

 private:
  void drawframe();
  void drawtext();
  void drawfooter();
  void drawline(int row, const char* line);
  bool scroll(KeyCode key);

  const HelpText& text_;
  const int h_, n_;
  int top_ = 0;  // the first line shown
  std::unique_ptr<Cell[]> saved_;
  std::int16_t oldcursor_ = 0;
};

bool Window::open() {
  saved_.reset(new (std::nothrow) Cell[static_cast<std::size_t>((h_ + 2) * savewidth)]);
  if (!saved_) return false;
  oldcursor_ = ttycursor(0);
  ttysave(saved_.get(), top, savecol, h_ + 2, savewidth);
  drawframe();
  return true;
}

void Window::drawframe() {
  ttyfillrect(ttyattr(13), top, 21, h_ + 1, 56);
  ttybox(ttyattr(8), top, 20, h_, 57, 1, 1);
  ttyputsat(top, textcol, ttyattr(9), " ON-LINE HELP ");
}

// Quotes switch the emphasis on and off and are not shown. A line too long
// for the window runs on over the frame, but stops at the saved area's
// edge, so that closing the window puts back every cell it drew on. For
// the same reason a carriage return (the CR of a CR LF line) or a
// backspace, which would move the output off the row or left of the
// window, is not drawn.
void Window::drawline(int row, const char* line) {
  ttymove(row, textcol);
  ttyblank(ttyattr(13), textwidth);
  bool emphasis = false;
  for (const char* p = line; *p && ttycol() <= lastcol; ++p) {
    if (*p == '"') emphasis = !emphasis;
    else if (*p != '\r' && *p != '\b')
      ttyputc(ttyattr(emphasis ? 13 : 7), static_cast<std::uint8_t>(*p));
  }
}

void Window::drawtext() {
  for (int i = 0; i < n_; ++i) {
    const int line = top_ + i;
    drawline(top + 1 + i, line < text_.count ? text_.line(line) : "");
  }
}

void Window::drawfooter() {
  const int row = top + h_;
  if (text_.count <= n_ && top_ == 0) {
    ttyputsat(row, textcol, ttyattr(9), " End Help ");
    return;
  }
  ttyputsat(row, textcol, ttyattr(9), " More    ");
  const bool below = top_ + n_ < text_.count, above = top_ > 0;
  ttyputcat(row, 28, ttyattr(below ? 9 : 8), below ? 25 : ' ');
  ttyputcat(row, 29, ttyattr(above ? 9 : 8), above ? 24 : ' ');
}

// True when the key is one of the scrolling keys (moved or not).
bool Window::scroll(KeyCode key) {
  const int count = text_.count;
  switch (key) {
    case key_pgdn: if (top_ + n_ < count) top_ += n_ - 1; return true;
    case key_down: if (top_ + n_ < count) ++top_; return true;
    case key_end: if (top_ < count - n_) top_ = count - n_ + 1; return true;
    case key_pgup: top_ = top_ > n_ ? top_ - (n_ - 1) : 0; return true;
    case key_home: top_ = 0; return true;
    case key_up: if (top_ > 0) --top_; return true;
    default: return false;
  }
}

void Window::run() {
  do {
    drawtext();
    drawfooter();
    ttyflush();
  } while (scroll(ttygetkey()));
}

void Window::close() {
  ttyrestore(saved_.get(), top, savecol, h_ + 2, savewidth);
  escapeflag = 0;  // ESC that left the help must not reach the caller
  saved_.reset();
  ttycursor(oldcursor_);
}

}  // namespace

bool helpwindow(const HelpText& text) {
  Window window(text);
  if (!window.open()) return false;
  window.run();
  window.close();
  return true;
}

}  // namespace detail
