// What to send a terminal so that it shows the emulated display: only the
// cells that changed since the last update, with cursor moves and colour
// changes kept as short as they can be.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/glyphs.h"
#include "host/hostif.h"

namespace host {

enum class Palette {
  ansi,       // the 8 colours and their bright forms (90-97) in ANSI order
  ansibold,   // bright foregrounds as bold (the Linux console)
  truecolor,  // the VGA's own palette
  mono,       // no colour: bold, underline, blink and reverse, as on a
              // monochrome display
};

struct RenderOptions {
  Palette palette = Palette::ansi;
  bool cursorshape = true;  // the terminal takes DECSCUSR (underline/block)
  GlyphForm glyphs = GlyphForm::utf8;
  std::string codeset = "UTF-8";  // where the line-drawing form sends the rest
};

// Palette and cursor shapes, from TERM and COLORTERM.
RenderOptions renderoptions(const char* term, const char* colorterm);

class Renderer {
 public:
  explicit Renderer(const RenderOptions& options)
      : options_(options), glyphs_(options.glyphs, options.codeset) {}
  // The bytes that bring the terminal from what it shows to `screen`.
  std::string update(const Screen& screen);
  // The terminal's contents are unknown (opened, resized, resumed): the
  // next update clears it and sends every cell.
  void invalidate() { known_ = false; }
  // A one-line request to enlarge a terminal that is too small; the
  // emulated screen is sent again once it fits.
  std::string notice(int rows, int cols, int needrows);
  // The screen as lines of text in its colours, for the normal screen;
  // trailing blank rows are left out, so a blank screen gives nothing.
  std::string lines(const Screen& screen) const;

 private:
  bool unchanged(const Screen& screen) const;
  void reset(int rows);
  void cell(std::string& out, int row, int col, std::uint16_t value);
  void moveto(std::string& out, int row, int col, const Screen& screen);
  void colour(std::string& out, std::uint8_t attr);
  void monochrome(std::string& out, std::uint8_t attr);
  void glyph(std::string& out, std::uint8_t c);
  void endlines(std::string& out);
  void cursor(std::string& out, const Screen& screen);

  RenderOptions options_;
  GlyphTable glyphs_;
  bool known_ = false;
  int rows_ = 0;
  std::vector<std::int32_t> shown_;  // -1: not known to be on the terminal
  std::vector<std::uint8_t> last_;   // video memory at the last update
  Screen lastscreen_;
  int attr_ = -1;                    // the terminal's colours; -1 unknown
  std::string style_;                // without colour: the attributes in force
  bool linemode_ = false;            // the line-drawing set is in use
  int row_ = -1, col_ = -1;          // the terminal's cursor; -1 unknown
  int visible_ = -1, block_ = -1;
};

}  // namespace host
