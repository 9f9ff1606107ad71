/*
 * Draws boxes and horizontal rules from line or block characters through the output routines.
 * Style 1 turns into the 3-D style when ttyuse3d has been called and the colour scheme permits it,
 * and that choice is made again at each drawing. Box width and height are distances between
 * opposite edges, not cell counts: a line-style box at column 10 with width 20 has its sides in
 * columns 10 and 30. Shadows are attribute changes beside and below the frame.
 */
#include "term/frames.h"

#include <algorithm>

#include "term/attrs.h"
#include "term/output.h"
#include "term/rects.h"
#include "term/settings.h"

namespace {

bool use3d = false;

struct BoxChars {
  std::uint8_t horizontal, topleft, topright, bottomleft, bottomright, vertical;
};

constexpr BoxChars boxchars[] = {
    {0xC4, 0xDA, 0xBF, 0xC0, 0xD9, 0xB3},  // single
    {0xCD, 0xC9, 0xBB, 0xC8, 0xBC, 0xBA},  // double
    {0x20, 0x20, 0x20, 0x20, 0x20, 0x20},  // blank
};

struct LineChars {
  std::uint8_t left, horizontal, right;
};

constexpr LineChars linechars[] = {
    {0xC3, 0xC4, 0xB4},  // single
    {0xCC, 0xCD, 0xB9},  // double
    {0xC7, 0xC4, 0xB6},  // single inside a double frame
};

constexpr std::uint8_t lowerhalf = 0xDC, fullblock = 0xDB;

// Other styles are not used by the program; they draw as single lines.
int known(int style) { return style >= 0 && style <= 2 ? style : 0; }

// Style 3 given by the caller passes through unchanged, so it draws in 3-D even where ttyis3d says
// 0.
int effective(int style) { return style == 1 && ttyis3d() != 0 ? 3 : style; }

void repeat(std::uint8_t attr, std::uint8_t ch, int count) {
  for (int i = 0; i < count; ++i) ttyputc(attr, ch);
}

void shade(int row, int col, int count, int entry) {
  ttymove(row, col);
  ttyattrs(ttyattr(entry), count);
}

void edge(std::uint8_t attr, int row, int col, int width, std::uint8_t left,
          std::uint8_t middle, std::uint8_t right) {
  ttymove(row, col);
  ttyputc(attr, left);
  // With both ends this makes width + 1 cells: width 20 needs 19 in the middle.
  repeat(attr, middle, width - 1);
  ttyputc(attr, right);
}

// Block characters in entry 23, reaching one column further out on either
// side than the line styles, always with a one-column shadow in entry 25.
void box3d(int row, int col, int h, int w) {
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
  // For column 10 and w 20 the frame fills columns 9 to 31; the shadow is column 32 and, below,
  // columns 11 to 32.
  shade(row + h, col + w + 2, 1, 25);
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
    // At column 10 with width 20 this covers columns 12 to 32, meeting the side strip in 31 and
    // 32.
    shade(row + height + 1, col + 2, width + 1, 22);
  }
}

void ttyhline(std::uint8_t attr, int row, int col, int width, int style) {
  style = effective(style);
  width = std::min(width, 81);
  if (style == 3) {
    ttymove(row, col);
    // The 3-D rule ignores attr and is width cells long, one fewer than the line styles.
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
