/*
 * Draws boxes and dividers into the shadow screen through the output position, so nothing shows
 * until the next flush. Both drawing calls first settle which style is in force, draw 3-D
 * separately and otherwise take their characters from a table. The only state kept here is the 3-D
 * switch, read afresh on each call together with the colour scheme.
 */
#include "term/frames.h"

#include <algorithm>

#include "base/cp437frames.h"
#include "term/attrs.h"
#include "term/output.h"
#include "term/rects.h"
#include "term/settings.h"

namespace {

bool use3d = false;

struct BoxChars {
  std::uint8_t horizontal, topleft, topright, bottomleft, bottomright, vertical;
};

constexpr BoxChars boxof(const cp437::FrameChars& f) {
  return {f.horizontal, f.topleft, f.topright, f.bottomleft, f.bottomright, f.vertical};
}

constexpr BoxChars boxchars[] = {
    boxof(cp437::single),
    boxof(cp437::doubled),
    {' ', ' ', ' ', ' ', ' ', ' '},  // blank
};

struct LineChars {
  std::uint8_t left, horizontal, right;
};

constexpr LineChars linechars[] = {
    {cp437::single.lefttee, cp437::single.horizontal, cp437::single.righttee},
    {cp437::doubled.lefttee, cp437::doubled.horizontal, cp437::doubled.righttee},
    {cp437::dividerleft, cp437::single.horizontal, cp437::dividerright},  // single inside a double frame
};

using cp437::fullblock;
using cp437::lowerhalf;

// Other styles are not used by the program; they draw as single lines.
int known(int style) { return style >= 0 && style <= 2 ? style : 0; }

// Must run before known, which would turn 3 into 0. A style 3 asked for directly stays 3-D even
// with the switch off.
int effective(int style) { return style == 1 && ttyis3d() != 0 ? 3 : style; }

void repeat(std::uint8_t attr, std::uint8_t ch, int count) {
  for (int i = 0; i < count; ++i) ttyputc(attr, ch);
}

void shade(int row, int col, int count, int entry) {
  ttymove(row, col);
  ttyattrs(ttyattr(entry), count);
}

// Fills width + 1 cells: with col 10 and width 20, the ends stand in columns 10 and 30.
void edge(std::uint8_t attr, int row, int col, int width, std::uint8_t left,
          std::uint8_t middle, std::uint8_t right) {
  ttymove(row, col);
  ttyputc(attr, left);
  repeat(attr, middle, width - 1);
  ttyputc(attr, right);
}

// Block characters in entry 23, reaching one column further out on either
// side than the line styles, always with a one-column shadow in entry 25.
void box3d(int row, int col, int h, int w) {
  // For row 5, col 10, h 4, w 20 the frame covers rows 5 to 9 and columns 9 to 31. col must be at
  // least 2, since ttymove ignores column 0.
  std::uint8_t a = ttyattr(23);
  ttymove(row, col - 1);
  ttyputc(a, ' ');
  repeat(a, lowerhalf, w);
  ttyputc(a, ' ');
  ttyputc(a, fullblock);
  ttymove(row + h, col - 1);
  repeat(a, lowerhalf, w + 2);
  ttyputc(a, fullblock);
  for (int r = row + 1; r < row + h; ++r) {
    ttyputcat(r, col - 1, a, ' ');
    ttyputc(a, fullblock);
    ttyputcat(r, col + w, a, ' ');
    ttyputc(a, fullblock);
    shade(r, col + w + 2, 1, 25);
  }
  shade(row + h, col + w + 2, 1, 25);
  // In the same example this is row 10, columns 11 to 32, meeting the side shadow in column 32.
  shade(row + h + 1, col + 1, w + 2, 25);
}

}  // namespace

void ttybox(std::uint8_t attr, int row, int col, int height, int width, int style, int shadow) {
  style = effective(style);
  if (style == 3) {
    box3d(row, col, height, width);
    return;
  }
  const BoxChars& b = boxchars[known(style)];
  width = std::min(width, 81);
  edge(attr, row, col, width, b.topleft, b.horizontal, b.topright);
  edge(attr, row + height, col, width, b.bottomleft, b.horizontal, b.bottomright);
  for (int r = row + 1; r < row + height; ++r) {
    ttyputcat(r, col, attr, b.vertical);
    ttyputcat(r, col + width, attr, b.vertical);
    if (shadow != 0) shade(r, col + width + 1, 2, 22);
  }
  if (shadow != 0) {
    shade(row + height, col + width + 1, 2, 22);
    // With row 5, col 10, height 4 and width 20 this is row 10, columns 12 to 32, joining the side
    // shadow in columns 31 and 32.
    shade(row + height + 1, col + 2, width + 1, 22);
  }
}

void ttyhline(std::uint8_t attr, int row, int col, int width, int style) {
  style = effective(style);
  width = std::min(width, 81);
  if (style == 3) {
    ttymove(row, col);
    // No end pieces: this fills width cells, one fewer than the other styles, and attr is not
    // used.
    repeat(ttyattr(23), lowerhalf, width);
    return;
  }
  const LineChars& l = linechars[known(style)];
  edge(attr, row, col, width, l.left, l.horizontal, l.right);
}

void ttyuse3d() { use3d = true; }

std::int16_t ttyis3d() {
  std::uint8_t s = ttysettings.colourscheme;
  return use3d && s != 1 && s != 5 && s != 7 ? 1 : 0;
}

void framesreset() { use3d = false; }
