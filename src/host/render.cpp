#include "host/render.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "host/hostif.h"

namespace host {
namespace {

// PC colour numbers in ANSI order: PC 1 blue is ANSI 4, PC 4 red is ANSI 1,
// PC 6 brown is ANSI 3.
constexpr std::array<int, 8> ansiorder{0, 4, 2, 6, 1, 5, 3, 7};

constexpr std::array<std::uint32_t, 16> vga{
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

std::string rgb(int base, int colour) {
  std::uint32_t c = vga[static_cast<std::size_t>(colour)];
  return std::to_string(base) + ";2;" + std::to_string(c >> 16) + ";" +
         std::to_string((c >> 8) & 0xFF) + ";" + std::to_string(c & 0xFF);
}

void add(std::string& params, const std::string& p) {
  if (!params.empty()) params += ';';
  params += p;
}

std::string csi(int n, char final) {
  return "\x1b[" + (n > 1 ? std::to_string(n) : std::string()) + final;
}

// Brightness of a PC colour, to tell text from its background without colour.
int luma(int colour) {
  std::uint32_t c = vga[static_cast<std::size_t>(colour)];
  return static_cast<int>(299 * (c >> 16) + 587 * ((c >> 8) & 0xFF) + 114 * (c & 0xFF));
}

// A text terminal without colour shows the PC's attributes as a monochrome
// display does: bright text bold (dark grey stays plain), blue on black
// underlined, a background brighter than its text reversed.
std::string monoparams(std::uint8_t attr) {
  int fg = attr & 15, bg = (attr >> 4) & 7;
  std::string params = "0";
  if ((fg & 8) != 0 && (fg & 7) != 0) params += ";1";
  if ((fg & 7) == 1 && bg == 0) params += ";4";
  if ((attr & 0x80) != 0) params += ";5";
  if (luma(bg) > luma(fg)) params += ";7";
  return params;
}

// Terminals without colour.
bool monoterm(const char* term) {
  if (term == nullptr) return false;
  if (std::strcmp(term, "dumb") == 0) return true;
  return std::strncmp(term, "vt", 2) == 0 && term[2] >= '0' && term[2] <= '9';
}

// Beside an attribute in the colours in force: the cell is in reverse video.
constexpr int reversed = 0x100;

std::uint16_t at(const Screen& s, int row, int col) {
  std::size_t i = static_cast<std::size_t>((row * screen_cols + col) * 2);
  return static_cast<std::uint16_t>(s.cells[i] | s.cells[i + 1] << 8);
}

// Words over as many lines of `cols` as there are `rows`; a word too long
// for a line is cut.
std::string wrap(const std::string& text, int cols, int rows) {
  auto width = static_cast<std::size_t>(std::max(cols, 1));
  std::string out, line;
  int lines = 0;
  auto flush = [&] {
    if (lines++ > 0) out += "\r\n";
    out += line;
    line.clear();
  };
  std::size_t at = 0;
  while (at < text.size() && lines < rows) {
    std::size_t end = std::min(text.find(' ', at), text.size());
    std::string word = text.substr(at, std::min(end - at, width));
    at = end + 1;
    if (!line.empty() && line.size() + 1 + word.size() > width) flush();
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty() && lines < rows) flush();
  return out;
}

}  // namespace

RenderOptions renderoptions(const char* term, const char* colorterm) {
  RenderOptions o;
  bool linux = term != nullptr && std::strncmp(term, "linux", 5) == 0;
  if (monoterm(term)) {
    o.palette = Palette::mono;
  } else if (colorterm != nullptr && (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0)) {
    o.palette = Palette::truecolor;
  } else if (linux) {
    o.palette = Palette::ansibold;
  }
  o.cursorshape = !linux;
  return o;
}

void Renderer::reset(int rows) {
  rows_ = rows;
  shown_.assign(static_cast<std::size_t>(rows * screen_cols), -1);
  attr_ = -1;
  style_.clear();
  row_ = col_ = -1;
  visible_ = block_ = -1;
  known_ = true;
}

// Attributes only: different attributes that look the same cost nothing.
void Renderer::monochrome(std::string& out, std::uint8_t attr, bool reverse) {
  std::string params = monoparams(attr);
  if (reverse) params = params.ends_with(";7") ? params.substr(0, params.size() - 2) : params + ";7";
  if (params != style_) out += "\x1b[" + params + "m";
  style_ = params;
  attr_ = attr | (reverse ? reversed : 0);
}

// One cell's character in its colours; a block is a blank in reverse video.
void Renderer::put(std::string& out, std::uint16_t value) {
  const auto c = static_cast<std::uint8_t>(value);
  colour(out, static_cast<std::uint8_t>(value >> 8), glyphs_[c].reverse);
  glyph(out, c);
}

// The line-drawing set is chosen only while its characters are written.
void Renderer::glyph(std::string& out, std::uint8_t c) {
  const Glyph& g = glyphs_[c];
  if (g.linedrawing != linemode_) out += g.linedrawing ? "\x1b(0" : "\x1b(B";
  linemode_ = g.linedrawing;
  out += g.text;
}

void Renderer::endlines(std::string& out) {
  if (linemode_) out += "\x1b(B";
  linemode_ = false;
}

// Only what differs from the colours in force is sent: a new foreground
// alone, a background alone, blink or reverse video on or off.
void Renderer::colour(std::string& out, std::uint8_t attr, bool reverse) {
  if (attr_ == (attr | (reverse ? reversed : 0))) return;
  if (options_.palette == Palette::mono) return monochrome(out, attr, reverse);
  int fg = attr & 15, bg = (attr >> 4) & 7;
  bool blink = (attr & 0x80) != 0;
  bool fresh = attr_ < 0;
  int oldfg = fresh ? -1 : attr_ & 15, oldbg = fresh ? -1 : (attr_ >> 4) & 7;
  bool oldblink = !fresh && (attr_ & 0x80) != 0;
  bool oldreverse = !fresh && (attr_ & reversed) != 0;
  std::string params = fresh ? "0" : "";
  if (fg != oldfg) {
    switch (options_.palette) {
      case Palette::truecolor: add(params, rgb(38, fg)); break;
      case Palette::mono: break;
      case Palette::ansi: add(params, std::to_string((fg & 8 ? 90 : 30) + ansiorder[fg & 7])); break;
      case Palette::ansibold:
        if (fresh ? (fg & 8) != 0 : ((fg ^ oldfg) & 8) != 0) add(params, fg & 8 ? "1" : "22");
        if (fresh || ((fg ^ oldfg) & 7) != 0) add(params, std::to_string(30 + ansiorder[fg & 7]));
        break;
    }
  }
  if (bg != oldbg) {
    add(params, options_.palette == Palette::truecolor ? rgb(48, bg) : std::to_string(40 + ansiorder[bg]));
  }
  if (blink != oldblink) add(params, blink ? "5" : "25");
  if (reverse != oldreverse) add(params, reverse ? "7" : "27");
  out += "\x1b[" + params + "m";
  attr_ = attr | (reverse ? reversed : 0);
}

// The shortest way there: nothing, rewriting a few cells already right in
// the colours in force, a move along the row, or a full position.
void Renderer::moveto(std::string& out, int row, int col, const Screen& screen) {
  if (row_ == row && col_ == col) return;
  if (row_ == row && col_ >= 0 && col > col_ && col - col_ <= 3) {
    bool same = true;
    for (int c = col_; c < col && same; ++c) {
      std::uint16_t v = at(screen, row, c);
      same = (v >> 8) == attr_ && (v & 0xFF) >= 0x20 && (v & 0xFF) < 0x7F;
    }
    if (same) {
      for (int c = col_; c < col; ++c) glyph(out, static_cast<std::uint8_t>(at(screen, row, c)));
      col_ = col;
      return;
    }
  }
  if (row_ == row && col_ >= 0) {
    std::string absolute = csi(col + 1, 'G');
    std::string forward = col > col_ ? csi(col - col_, 'C') : absolute;
    out += forward.size() < absolute.size() ? forward : absolute;
  } else if (col == 0) {
    out += csi(row + 1, 'H');
  } else {
    out += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
  }
  row_ = row;
  col_ = col;
}

void Renderer::cell(std::string& out, int row, int col, std::uint16_t value) {
  put(out, value);
  shown_[static_cast<std::size_t>(row * screen_cols + col)] = value;
  // Autowrap is off, but terminals differ on where the cursor stands after
  // the last column: take it as unknown.
  col_ = col + 1 < screen_cols ? col + 1 : -1;
  if (col_ < 0) row_ = -1;
}

void Renderer::cursor(std::string& out, const Screen& s) {
  bool visible = s.cursorvisible && s.cursorrow < s.rows;
  if (visible) moveto(out, s.cursorrow, s.cursorcol, s);
  if (visible && options_.cursorshape && block_ != static_cast<int>(s.cursorblock)) {
    out += s.cursorblock ? "\x1b[1 q" : "\x1b[3 q";
    block_ = s.cursorblock;
  }
  if (visible_ != static_cast<int>(visible)) {
    out += visible ? "\x1b[?25h" : "\x1b[?25l";
    visible_ = visible;
  }
}

// Polling calls this over and over with nothing changed: a plain compare
// of video memory answers that.
bool Renderer::unchanged(const Screen& s) const {
  const Screen& l = lastscreen_;
  return known_ && rows_ == s.rows && l.cursorrow == s.cursorrow && l.cursorcol == s.cursorcol &&
         l.cursorvisible == s.cursorvisible && l.cursorblock == s.cursorblock &&
         last_.size() == static_cast<std::size_t>(s.rows * screen_cols * 2) &&
         std::memcmp(last_.data(), s.cells, last_.size()) == 0;
}

std::string Renderer::update(const Screen& s) {
  if (unchanged(s)) return {};
  lastscreen_ = s;
  last_.assign(s.cells, s.cells + s.rows * screen_cols * 2);
  std::string out;
  if (!known_ || rows_ != s.rows) {
    reset(s.rows);
    out += "\x1b[0m\x1b[H\x1b[2J";
    row_ = col_ = 0;
  }
  for (int row = 0; row < s.rows; ++row) {
    for (int col = 0; col < screen_cols; ++col) {
      std::uint16_t v = at(s, row, col);
      if (shown_[static_cast<std::size_t>(row * screen_cols + col)] == v) continue;
      moveto(out, row, col, s);
      cell(out, row, col, v);
    }
  }
  endlines(out);
  cursor(out, s);
  return out;
}

std::string Renderer::notice(int rows, int cols, int needrows) {
  known_ = false;
  std::string text = "Please resize the window to at least " + std::to_string(screen_cols) + " x " +
                     std::to_string(needrows) + "; the program goes on by itself (it is " +
                     std::to_string(cols) + " x " + std::to_string(rows) + "). ESC or Alt-Q ends the program.";
  return "\x1b[0m\x1b[H\x1b[2J" + wrap(text, cols, rows);
}

std::string Renderer::lines(const Screen& s) const {
  Renderer r(options_);
  std::string out;
  int last = s.rows - 1;
  auto blank = [&](int row) {
    for (int col = 0; col < screen_cols; ++col) {
      std::uint8_t c = static_cast<std::uint8_t>(at(s, row, col));
      if (c != ' ' && c != 0) return false;
    }
    return true;
  };
  while (last >= 0 && blank(last)) --last;
  for (int row = 0; row <= last; ++row) {
    int end = screen_cols;
    while (end > 0 && (at(s, row, end - 1) & 0xFF) == ' ' && (at(s, row, end - 1) >> 12 & 7) == 0) --end;
    for (int col = 0; col < end; ++col) {
      r.put(out, at(s, row, col));
    }
    r.endlines(out);
    out += "\x1b[0m\r\n";
    r.attr_ = -1;
    r.style_.clear();
  }
  return out;
}

}  // namespace host
