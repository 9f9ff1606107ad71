/*
 * Chooses the text mode, video memory and row count through BIOS calls and keeps them in one
 * shared Video record, which the flush reads through the accessors. ttysetrows picks its font or
 * mode by the stored adapter, so ttysetadapter has to run before it; ttydetect only reports and
 * stores nothing.
 */
#include "term/video.h"

#include "pc/bios.h"
#include "pc/memory.h"
#include "term/attrs.h"
#include "term/cursor.h"
#include "term/regions.h"
#include "term/screen.h"

namespace {

struct Video {
  std::uint16_t segment = 0xB800;
  std::uint16_t statusport = 0x3DA;
  AdapterCode adapter = adapter_none;
  std::int16_t rows = 25;
  bool biosoutput = false;
};

Video video;

void setmode(std::uint8_t mode) {
  pc::Regs r;
  r.ax = mode;
  pc::int10(r);
}

// Loads a ROM character set; the BIOS adjusts the row count to it.
void loadfont(std::uint8_t which) {
  pc::Regs r;
  r.ax = pc::Regs::word(0x11, which);
  r.bx = 0;
  pc::int10(r);
}

AdapterCode fromcombination(std::uint8_t display) {
  switch (display) {
    case 0: return adapter_none;
    case 1: return adapter_mono;
    case 4: case 5: return adapter_ega;
    case 7: case 8: return adapter_vga;
    case 10: case 12: return adapter_mcgacolour;
    case 11: return adapter_mcgamono;
    default: return adapter_colour;
  }
}

AdapterCode fromequipment() {
  switch ((pc::int11() >> 4) & 3) {
    case 0: return adapter_none;
    case 3: return adapter_mono;
    default: return adapter_colour;
  }
}

}  // namespace

void ttyvideo() {
  pc::Regs r;
  r.ax = 0x0F00;
  pc::int10(r);
  if (r.al() == 7) {
    video.segment = 0xB000;
    video.statusport = 0x3BA;
  } else {
    if (r.al() != 3) setmode(3);
    video.segment = 0xB800;
    video.statusport = 0x3DA;
  }
  attrselect();
}

AdapterCode ttydetect() {
  pc::Regs r;
  r.ax = 0x1A00;
  pc::int10(r);
  // A BIOS that supports this call answers with 0x1A in AL; otherwise the EGA query below is
  // tried.
  if (r.al() == 0x1A) return fromcombination(r.bl());
  r = pc::Regs{};
  r.ax = 0x1200;
  r.bx = 0x0010;
  pc::int10(r);
  // BX unchanged means the EGA call was not answered, which leaves the equipment word: 0x30, say,
  // gives (0x30 >> 4) & 3 = 3, adapter_mono.
  return r.bx == 0x0010 ? fromequipment() : adapter_ega;
}

AdapterCode ttyadapter() { return video.adapter; }
std::int16_t ttyrows() { return video.rows; }

std::int16_t ttysetrows(std::int16_t rows, std::int16_t redraw) {
  // The 8-line font gives 400 / 8 = 50 rows on a VGA and 350 / 8 = 43 on an EGA, so a VGA asked
  // for 43 gets 50.
  if (video.adapter == adapter_vga && rows == 43) rows = 50;
  switch (rows) {
    case 25:
      if (video.adapter == adapter_ega) loadfont(0x11);
      else if (video.adapter == adapter_vga) loadfont(0x14);
      else setmode(video.adapter < adapter_colour ? 7 : 3);
      break;
    case 43:
      if (video.adapter != adapter_ega) return 1;
      loadfont(0x12);
      ttycrtccursor(6, 0);
      break;
    case 50:
      if (video.adapter != adapter_vga) return 1;
      loadfont(0x12);
      break;
    default:
      return 2;
  }
  // Stored only once the request is accepted, and before the redraw, whose flush covers rows 0 to
  // R-1.
  video.rows = rows;
  if (redraw != 0) {
    ttyinvalidate();
    ttyclear(ttyattr(3));
    ttyflush();
  }
  ttycurline();
  return 0;
}

std::uint16_t ttyvideoseg() { return video.segment; }
std::uint16_t ttystatusport() { return video.statusport; }
bool ttybiosoutput() { return video.biosoutput; }

void ttysetbiosoutput(bool on) { video.biosoutput = on; }
void ttysetadapter(AdapterCode adapter) { video.adapter = adapter; }

void ttyvideoreset() { video = Video{}; }
