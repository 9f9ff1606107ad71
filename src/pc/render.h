// What to send a terminal so that it shows the emulated display: only the
// cells that changed since the last update, with cursor moves and colour
// changes kept as short as they can be.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pc/hostif.h"

namespace pc::detail {

enum class Palette {
  ansi,       // the 8 colours and their bright forms (90-97) in ANSI order
  ansibold,   // bright foregrounds as bold (the Linux console)
  truecolor,  // the VGA's own palette
};

struct RenderOptions {
  Palette palette = Palette::ansi;
  bool cursorshape = true;  // the terminal takes DECSCUSR (underline/block)
};

// Palette, from TERM and COLORTERM.
RenderOptions renderoptions(const char* term, const char* colorterm);

class Renderer {
 public:
  explicit Renderer(RenderOptions options) : options_(options) {}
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
  void cursor(std::string& out, const Screen& screen);

  RenderOptions options_;
  bool known_ = false;
  int rows_ = 0;
  std::vector<std::int32_t> shown_;  // -1: not known to be on the terminal
  std::vector<std::uint8_t> last_;   // video memory at the last update
  Screen lastscreen_;
  int attr_ = -1;                    // the terminal's colours; -1 unknown
  int row_ = -1, col_ = -1;          // the terminal's cursor; -1 unknown
  int visible_ = -1, block_ = -1;
};

}  // namespace pc::detail
