#include "pc/video.h"

#include <algorithm>

#include "pc/bda.h"
#include "pc/bios.h"
#include "pc/machine.h"

namespace pc {
namespace detail {
namespace {

struct VideoState {
  Adapter adapter = Adapter::colour;
  std::uint8_t cursorstart = 6;  // CRTC registers 0Ah and 0Bh
  std::uint8_t cursorend = 7;
};

VideoState video;

std::uint32_t segmentbase() {
  return rdb(bda_videomode) == 7 ? video_mono : video_colour;
}

int scanlines() { return video.adapter == Adapter::vga ? 400 : 350; }

void setshape(std::uint8_t start, std::uint8_t end) {
  wrw(bda_cursorshape, static_cast<std::uint16_t>(start << 8 | end));
  video.cursorstart = start;
  video.cursorend = end;
}

void setrows(int rows, int charheight) {
  wrb(bda_rows, static_cast<std::uint8_t>(rows - 1));
  wrw(bda_charheight, static_cast<std::uint16_t>(charheight));
  wrw(bda_pagesize, static_cast<std::uint16_t>(rows * video_cols * 2));
}

// AH=00h: the mode's segment is cleared unless AL bit 7 asks to keep it.
void setmode(std::uint8_t al) {
  std::uint8_t mode = (al & 0x7F) == 7 ? 7 : 3;
  wrb(bda_videomode, mode);
  wrw(bda_columns, video_cols);
  wrw(bda_crtcport, mode == 7 ? 0x3B4 : 0x3D4);
  int height = video.adapter == Adapter::vga ? 16 : video.adapter == Adapter::ega ? 14 : 8;
  setrows(25, height);
  for (std::uint32_t i = 0; i < 16; ++i) wrb(bda_cursorpos + i, 0);
  wrb(bda_activepage, 0);
  if (mode == 7) setshape(11, 12);
  else setshape(6, 7);
  if ((al & 0x80) == 0) {
    for (std::uint32_t i = 0; i < video_bytes; i += 2) wrw(segmentbase() + i, 0x0720);
  }
}

// AH=11h: a ROM font of the given height sets the rows the screen holds.
void loadfont(std::uint8_t al) {
  if (video.adapter == Adapter::colour) return;
  int height = 0;
  switch (al) {
    case 0x11: height = 14; break;
    case 0x12: height = 8; break;
    case 0x14: height = video.adapter == Adapter::vga ? 16 : 14; break;
    default: return;
  }
  setrows(std::min(scanlines() / height, video_rows), height);
}

std::uint32_t cursoraddress(std::uint8_t page) { return bda_cursorpos + 2u * (page & 7); }

// AH=06h: scroll the window up by AL lines (0 clears it), filling with BH.
void scrollup(const Regs& r) {
  int bottom = std::min<int>(r.dh(), videorows() - 1);
  int right = std::min<int>(r.dl(), video_cols - 1);
  int top = r.ch(), left = r.cl();
  if (top > bottom || left > right) return;
  int height = bottom - top + 1;
  int lines = r.al() == 0 || r.al() > height ? height : r.al();
  std::uint16_t blank = static_cast<std::uint16_t>(r.bh() << 8 | ' ');
  for (int row = top; row <= bottom; ++row) {
    for (int col = left; col <= right; ++col) {
      int from = row + lines;
      std::uint32_t at = segmentbase() + static_cast<std::uint32_t>((row * video_cols + col) * 2);
      std::uint32_t src = segmentbase() + static_cast<std::uint32_t>((from * video_cols + col) * 2);
      wrw(at, from <= bottom ? rdw(src) : blank);
    }
  }
}

// AH=09h: CX copies of AL in attribute BL from the cursor on; it does not move.
void writechars(const Regs& r) {
  std::uint16_t pos = rdw(cursoraddress(r.bh()));
  std::uint32_t cell = static_cast<std::uint32_t>((pos >> 8) * video_cols + (pos & 0xFF));
  std::uint16_t value = static_cast<std::uint16_t>(r.bl() << 8 | r.al());
  for (std::uint32_t i = 0; i < r.cx && cell + i < video_rows * video_cols; ++i) {
    wrw(segmentbase() + (cell + i) * 2, value);
  }
}

// AH=12h BL=10h and AH=1Ah: only the adapters that have them answer.
void egainfo(Regs& r) {
  if (r.bl() != 0x10 || video.adapter == Adapter::colour) return;
  r.bx = 0x0003;  // colour display, 256 KiB
  r.cx = 0x0009;  // switch settings of an enhanced colour display
}

void displaycombination(Regs& r) {
  if (r.al() != 0 || video.adapter != Adapter::vga) return;
  r.ax = 0x001A;
  r.bx = 0x0008;  // VGA with a colour display, no second one
}

}  // namespace

void videoreset(int terminalrows) {
  video = VideoState{};
  video.adapter = terminalrows >= 50 ? Adapter::vga
                  : terminalrows >= 43 ? Adapter::ega
                                       : Adapter::colour;
  wrw(bda_equipment, static_cast<std::uint16_t>(video.adapter == Adapter::colour ? 0xC021 : 0xC001));
  setmode(3);
}

Adapter videoadapter() { return video.adapter; }

int videorows() { return rdb(bda_rows) + 1; }

void crtcwrite(std::uint8_t index, std::uint8_t value) {
  if (index == 0x0A) video.cursorstart = value;
  if (index == 0x0B) video.cursorend = value;
}

host::Screen currentscreen() {
  host::Screen s;
  s.cells = linear(segmentbase());
  s.rows = videorows();
  std::uint16_t pos = rdw(cursoraddress(0));
  s.cursorrow = pos >> 8;
  s.cursorcol = pos & 0xFF;
  // Start line bit 5 (or 4) switches the cursor off; an end line at or
  // above the start (the EGA's 6/0 of its tall modes) still shows a line.
  s.cursorvisible = (video.cursorstart & 0x30) == 0 && s.cursorrow < s.rows && s.cursorcol < video_cols;
  s.cursorblock = video.cursorend > video.cursorstart && video.cursorend - video.cursorstart >= 3;
  return s;
}

}  // namespace detail

void int10(Regs& r) {
  using namespace detail;
  poweron();
  switch (r.ah()) {
    case 0x00: setmode(r.al()); break;
    case 0x01: setshape(r.ch(), r.cl()); break;
    case 0x02: wrw(cursoraddress(r.bh()), r.dx); break;
    case 0x03:
      r.cx = rdw(bda_cursorshape);
      r.dx = rdw(cursoraddress(r.bh()));
      break;
    case 0x06: scrollup(r); break;
    case 0x09: writechars(r); break;
    case 0x0F:
      r.ax = static_cast<std::uint16_t>(video_cols << 8 | rdb(bda_videomode));
      r.bx = static_cast<std::uint16_t>(rdb(bda_activepage) << 8 | r.bl());
      break;
    case 0x11: loadfont(r.al()); break;
    case 0x12: egainfo(r); break;
    case 0x1A: displaycombination(r); break;
    default: break;
  }
}

std::uint16_t int11() {
  detail::poweron();
  return detail::rdw(detail::bda_equipment);
}

}  // namespace pc
