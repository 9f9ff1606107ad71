// Video set-up, adapters, row modes and the cursor.
#include "pc/bios.h"
#include "pc/clock.h"
#include "pc/scripted.h"
#include "term/attrs.h"
#include "term/cursor.h"
#include "term/settings.h"
#include "term_fixture.h"

namespace {

class Video : public Term {};

struct Detect {
  int terminalrows;
  AdapterCode adapter;
};

// A terminal of 42 rows still counts as the colour adapter, 43 to 49 as EGA, and 50 or 60 as VGA.
// Opening leaves 25 rows whatever the height; a taller mode has to be asked for with ttysetrows.
TEST_F(Video, TheAdapterFollowsTheTerminalHeight) {
  for (Detect d : {Detect{25, adapter_colour}, Detect{42, adapter_colour}, Detect{43, adapter_ega},
                   Detect{49, adapter_ega}, Detect{50, adapter_vga}, Detect{60, adapter_vga}}) {
    pc::script::install();
    ttyreset();
    open(d.terminalrows);
    EXPECT_EQ(ttyadapter(), d.adapter) << d.terminalrows << " rows";
    EXPECT_EQ(ttyrows(), 25) << "the row count is not read from the hardware";
  }
}

// The result is 0 when a mode was set, 1 when the adapter lacks that row count and 2 when the
// count is not one of 25, 43 and 50. VGA asked for 43 gives 50 rows and still returns 0, so the
// real height has to be read from ttyrows. After a refusal the screen has 25 rows.
struct RowMode {
  int terminalrows;
  std::int16_t asked, result, rows;
};

TEST_F(Video, RowModesPerAdapter) {
  for (RowMode m : {RowMode{50, 43, 0, 50}, RowMode{50, 50, 0, 50}, RowMode{50, 25, 0, 25},
                    RowMode{43, 43, 0, 43}, RowMode{43, 50, 1, 25}, RowMode{43, 25, 0, 25},
                    RowMode{25, 43, 1, 25}, RowMode{25, 50, 1, 25}, RowMode{25, 25, 0, 25},
                    RowMode{50, 30, 2, 25}, RowMode{25, 30, 2, 25}, RowMode{43, 0, 2, 25}}) {
    pc::script::install();
    ttyreset();
    open(m.terminalrows);
    EXPECT_EQ(ttysetrows(m.asked, 1), m.result) << m.terminalrows << " rows, " << m.asked << " asked";
    EXPECT_EQ(ttyrows(), m.rows) << m.terminalrows << " rows, " << m.asked << " asked";
    EXPECT_EQ(pc::script::displayrows(), m.rows) << m.terminalrows << " rows, " << m.asked << " asked";
  }
}

TEST_F(Video, BackToTwentyFiveRowsAfterATallReport) {
  open(43);
  ASSERT_EQ(ttysetrows(43, 1), 0);
  ttyputsat(43, 1, 7, "x");
  EXPECT_EQ(ch(43, 1), 'x');
  ASSERT_EQ(ttysetrows(25, 1), 0);
  EXPECT_EQ(ttyrows(), 25);
  EXPECT_EQ(pc::script::displayrows(), 25);
}

TEST_F(Video, ARedrawnRowModeIsClearedInEntryThreeAndShown) {
  ttysettings.colourscheme = 3;
  open(50);
  ttyputsat(5, 5, 0x4F, "gone");
  ttyflush();
  ASSERT_EQ(ttysetrows(50, 1), 0);
  for (int r = 1; r <= 49; ++r) {
    EXPECT_EQ(pc::script::displayrow(r), std::string(80, ' ')) << r;
    EXPECT_EQ(pc::script::displayattr(r, 40), 0x13) << r;
  }
  EXPECT_EQ(pc::script::cursorvisible(), true);
}

TEST_F(Video, AModeOtherThanColourOrMonochromeTextIsSetToMode3) {
  // The byte at 40:49 is the BIOS record of the current video mode, and 0x13 is a graphics mode.
  // The int 10h call with AH = 0Fh then reads back the mode that ttyvideo left.
  pc::pokeb(0x40, 0x49, 0x13);
  ttyvideo();
  pc::Regs r;
  r.ax = 0x0F00;
  pc::int10(r);
  EXPECT_EQ(r.al(), 3);
  EXPECT_EQ(ttyvideoseg(), 0xB800);
  EXPECT_EQ(ttystatusport(), 0x3DA);
}

TEST_F(Video, MonochromeTextUsesTheMonochromeSegment) {
  pc::script::setsize(25, 80);
  pc::Regs r;
  r.ax = 0x0007;
  pc::int10(r);
  ASSERT_TRUE(ttyopen());
  EXPECT_EQ(ttyvideoseg(), 0xB000);
  EXPECT_EQ(ttystatusport(), 0x3BA);
  ttysettings.snowcheck = 1;  // no retrace wait on a monochrome adapter
  ttyputsat(1, 1, 7, "mono");
  ttyflush();
  EXPECT_EQ(pc::peekw(0xB000, 0), 0x076D);
  EXPECT_EQ(pc::script::displayrow(1).substr(0, 4), "mono");
}

TEST_F(Video, SnowWaitStillWritesEveryCell) {
  ttysettings.snowcheck = 1;
  open();
  ttyputsat(2, 1, 7, "snow");
  ttyflush();
  EXPECT_EQ(pc::script::displayrow(2).substr(0, 4), "snow");
}

struct Scheme {
  std::uint8_t number;
  int table;  // index into attrtables
};

// Schemes 1 to 10 use the table at their number less one, so 5 picks index 4. Scheme 0 and the
// numbers above 10 tried here, 11 and 255, fall back to index 1, the table of scheme 2.
TEST_F(Video, TheColourSchemePicksTheAttributeTable) {
  for (Scheme s : {Scheme{0, 1}, Scheme{1, 0}, Scheme{2, 1}, Scheme{5, 4}, Scheme{10, 9}, Scheme{11, 1},
                   Scheme{255, 1}}) {
    ttysettings.colourscheme = s.number;
    ttyvideo();
    EXPECT_EQ(&ttyattrtable(), &attrtables[static_cast<std::size_t>(s.table)]) << int(s.number);
  }
  ttysettings.colourscheme = 9;
  ttyvideo();
  EXPECT_EQ(ttyattr(11), 0x4E);
  EXPECT_EQ(ttyattr(24), 0x34);
  EXPECT_EQ(ttyattr(26), 0);
}

// The BIOS cursor shape, start and end line.
std::pair<int, int> shape() {
  pc::Regs r;
  r.ax = 0x0300;
  pc::int10(r);
  return {r.ch(), r.cl()};
}

TEST_F(Video, CursorShapesPerAdapter) {
  struct Case {
    int terminalrows;
    std::pair<int, int> line, block;
  };
  // Opening leaves 25 rows on all three adapters, so the scan lines are the same for each of them.
  for (Case c : {Case{25, {6, 7}, {1, 7}}, Case{43, {6, 7}, {1, 7}}, Case{50, {6, 7}, {1, 7}}}) {
    pc::script::install();
    ttyreset();
    open(c.terminalrows);
    ttycurblock();
    EXPECT_EQ(shape(), c.block) << c.terminalrows;
    ttycurline();
    EXPECT_EQ(shape(), c.line) << c.terminalrows;
  }
}

TEST_F(Video, TheTallEgaModeShapesTheCursorThroughTheCrtc) {
  open(43);
  ASSERT_EQ(ttysetrows(43, 0), 0);
  std::pair<int, int> before = shape();
  ttycurblock();
  EXPECT_EQ(shape(), before) << "the BIOS shape is not used in 43 rows";
  EXPECT_TRUE(pc::script::cursorvisible());
}

TEST_F(Video, OnlyTheValueOneShowsTheCursor) {
  open();
  ttyflush();
  ASSERT_TRUE(pc::script::cursorvisible());
  // ttycursor returns the state from before the call. The cursor was visible, so this hides it and
  // returns 1; the next two calls find it hidden and return 0.
  EXPECT_EQ(ttycursor(2), 1);
  EXPECT_FALSE(pc::script::cursorvisible());
  // Bit 5 (0x20) of the start line turns the cursor off, and 0x3F has it set.
  EXPECT_EQ(shape().first, 0x3F);
  EXPECT_EQ(ttycursor(0), 0);
  EXPECT_EQ(ttycursor(1), 0);
  EXPECT_TRUE(pc::script::cursorvisible());
  EXPECT_EQ(ttycursor(1), 1);
}

TEST_F(Video, HidingAndShowingKeepsTheBlockShape) {
  open();
  ttycurblock();
  ttycursor(0);
  ttycursor(0);  // hiding twice must not save the hidden shape
  ttycursor(1);
  EXPECT_EQ(shape(), std::make_pair(1, 7));
}

TEST_F(Video, CloseShowsAHiddenCursorWithItsShape) {
  open();
  ttycurblock();
  ttycursor(0);
  ttyclose();
  EXPECT_EQ(shape(), std::make_pair(1, 7));
  EXPECT_TRUE(pc::dosgetbreak());
}

TEST_F(Video, OpenClearsTheScreenAndShowsTheClock) {
  pc::LocalTime t{1991, 5, 17, 9, 5, 30};
  pc::clockset(&t);
  open();
  ttyflush();
  EXPECT_EQ(pc::script::displayrow(25).substr(75), "09:05");
  EXPECT_EQ(pc::script::displayattr(25, 76), ttyattr(3));
  EXPECT_EQ(pc::script::displayrow(1), std::string(80, ' '));
  EXPECT_FALSE(pc::dosgetbreak());
  EXPECT_EQ(ttyrow(), 1);
  EXPECT_EQ(ttycol(), 1);
  pc::clockset(nullptr);
}

// The program ends on it; the terminal only refuses, and changes nothing.
TEST_F(Video, InputNotFromTheConsoleIsRefused) {
  std::FILE* f = std::fopen("input.txt", "w");
  std::fputs("x", f);
  std::fclose(f);
  ASSERT_NE(std::freopen("input.txt", "r", stdin), nullptr);
  pc::dossetbreak(true);
  const std::string shown = pc::script::displayrow(1);
  EXPECT_FALSE(ttyopen());
  EXPECT_TRUE(pc::dosgetbreak());
  EXPECT_EQ(pc::script::displayrow(1), shown);
}

}  // namespace
