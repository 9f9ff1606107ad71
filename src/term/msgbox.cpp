/*
 * Draws a message over the shadow screen, waits for one key and puts everything back. msgbox
 * measures the text, saves the cells beneath, then lets msgframe and msgtext draw. The flush
 * before getkey makes the box visible, and the restore needs the same rectangle as the save.
 */
#include "term/msgbox.h"

#include <algorithm>
#include <memory>
#include <new>

#include "term/attrs.h"
#include "term/frames.h"
#include "term/inputstate.h"
#include "term/keys.h"
#include "term/output.h"
#include "term/rects.h"
#include "term/screen.h"

namespace {

constexpr char quote = '\'';

std::uint8_t bright(std::uint8_t attr) { return static_cast<std::uint8_t>(attr + 8); }

}  // namespace

// Apostrophes count towards the longest line although msgtext does not show them.
MsgSize msgmeasure(const char* text) {
  int lines = 1, longest = 0, length = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p == '\n') {
      ++lines;
      length = 0;
    } else {
      longest = std::max(longest, ++length);
    }
  }
  return MsgSize{std::clamp(lines, 1, 10), std::clamp(longest, 27, 70)};
}

void msgframe(std::uint8_t attr, int row, int col, int height, int width, int flag) {
  // Without the key line the frame ends two rows higher, leaving out the divider and the prompt.
  int inner = flag != 0 ? height : height - 2;
  ttyfillrect(bright(attr), row, col + 1, inner, width);
  ttybox(bright(attr), row, col, inner, width, 1, 1);
  ttyputsat(row, col + 2, ttyattr(13), " MESSAGE ");
  if (flag == 0) return;
  ttyhline(bright(attr), row + height - 2, col, width, 1);
  ttyputsat(row + height - 1, col + 1, ttyattr(13), " Press any key to continue: ");
}

void msgtext(int row, int col, const char* text) {
  const char* p = text;
  for (int line = row + 1;; ++line) {
    ttymove(line, col + 2);
    // Emphasis starts afresh on each line, so an unclosed apostrophe does not reach the next one.
    bool emphasis = false;
    for (; *p != '\0' && *p != '\n'; ++p) {
      if (*p == quote) emphasis = !emphasis;
      else ttyputc(ttyattr(emphasis ? 13 : 3), static_cast<std::uint8_t>(*p));
    }
    if (*p == '\0') return;
    ++p;
  }
}

void msgbox(std::uint8_t attr, int row, int col, int flag, const char* text) {
  TtyPos pos = ttygetpos();
  MsgSize size = msgmeasure(text);
  // A one-line text of 20 characters measures 1 by 27, giving height 6 and width 31; centred, it
  // stands at row 10, column 38 - 13 = 25.
  int height = size.lines + 5, width = size.width + 4;
  if (row == 0) row = 10 - size.lines / 2;
  if (col == 0) col = 38 - size.width / 2;
  // The saved rectangle covers the frame, its shadow and the wider 3-D
  // frame in both heights.
  int saverows = height + 2, savecols = width + 4;
  std::unique_ptr<Cell[]> saved(new (std::nothrow) Cell[static_cast<std::size_t>(saverows * savecols)]);
  if (!saved) return;
  ttysave(saved.get(), row, col - 1, saverows, savecols);
  msgframe(attr, row, col, height, width, flag);
  msgtext(row + 1, col, text);
  // The key prompt is 28 characters from col + 1, so this is the column just after it.
  ttymove(row + height - 1, col + 29);
  ttyflush();
  escapeflag = getkey() == key_esc ? 1 : 0;
  ttyrestore(saved.get(), row, col - 1, saverows, savecols);
  ttysetpos(pos);
  ttyflush();
}
