// The renderer: what a known change of the display costs on the terminal.
#include <gtest/gtest.h>

#include <array>

#include "host/render.h"
#include "host/screenimage.h"

namespace {

using host::Palette;
using host::Renderer;
using host::RenderOptions;

using Display = host::ScreenImage;

// The palette most tests here share. The `true` is the option under which the cursor test below
// expects shape sequences such as ESC [ 3 q.
RenderOptions ansi() { return {Palette::ansi, true}; }

class Render : public ::testing::Test {
 protected:
  Display d;
  Renderer r{ansi()};
  // The first update paints the whole screen and its bytes are dropped, so each test sees only
  // what its own changes cost.
  void SetUp() override { r.update(d.screen); }
};

TEST_F(Render, NothingChangedSendsNothing) { EXPECT_EQ(r.update(d.screen), ""); }

// Display rows and columns count from 0, the terminal's from 1, so (10, 20) becomes 11;21. The
// updates build on each other: X leaves the cursor where Y goes and red stays set for Z. Column 0
// is left out of the move, since ESC [ 4H already means column 1.
TEST_F(Render, OneCellSendsOneMoveAndTheGlyph) {
  d.put(10, 20, 'X', 0x07);
  EXPECT_EQ(r.update(d.screen), "\x1b[11;21HX");
  d.put(10, 21, 'Y', 0x04);  // red: one colour change, the cursor is already there
  EXPECT_EQ(r.update(d.screen), "\x1b[31mY");
  d.put(3, 0, 'Z', 0x14);  // red on blue: only the background changes
  EXPECT_EQ(r.update(d.screen), "\x1b[4H\x1b[44mZ");
}

TEST_F(Render, NearbyChangesOnARowAreJoinedCheaply) {
  d.put(5, 10, 'a', 0x07);
  d.put(5, 12, 'b', 0x07);  // one unchanged cell between: rewritten, not skipped by a move
  d.put(5, 40, 'c', 0x07);
  // Rewriting the blank at column 11 takes one byte, less than a move. The gap before c is wide,
  // so a move on the same row is sent: column 40 becomes 41G, shorter than 6;41H.
  EXPECT_EQ(r.update(d.screen), "\x1b[6;11Ha b\x1b[41Gc");
}

TEST_F(Render, CursorFollowsTheProgramInItsShape) {
  d.screen.cursorvisible = true;
  d.screen.cursorrow = 2;
  d.screen.cursorcol = 4;
  // Position and shape go out before the cursor is shown, so it never appears in the old place or
  // form. The later updates send only the part that changed.
  EXPECT_EQ(r.update(d.screen), "\x1b[3;5H\x1b[3 q\x1b[?25h");
  d.screen.cursorblock = true;
  EXPECT_EQ(r.update(d.screen), "\x1b[1 q");
  d.screen.cursorvisible = false;
  EXPECT_EQ(r.update(d.screen), "\x1b[?25l");
}

TEST_F(Render, MovingTheHighlightBarIsCheap) {
  for (int row = 5; row < 10; ++row) d.text(row, 30, " Item of the menu   ", 0x1F);
  d.text(5, 30, " Item of the menu   ", 0x70);
  // Takes the menu with the bar on row 5 as the starting point, so that the bytes measured below
  // are those of the move alone.
  r.update(d.screen);
  d.text(5, 30, " Item of the menu   ", 0x1F);
  d.text(6, 30, " Item of the menu   ", 0x70);
  std::string bytes = r.update(d.screen);
  // Two rows of 20 cells change colour, so 40 glyphs must be sent. That leaves under 60 bytes for
  // moves and colours.
  EXPECT_LT(bytes.size(), 100u) << testing::PrintToString(bytes);
}

TEST_F(Render, ResizedOrInvalidatedRepaintsEverything) {
  r.invalidate();
  std::string all = r.update(d.screen);
  // `rfind` from position 0 can match only at the start, so this checks a prefix: reset, home and
  // clear come before any cell.
  EXPECT_EQ(all.rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0u);
  EXPECT_GE(all.size(), 25u * 80u);
  d.screen.rows = 50;
  // No `invalidate` here: the renderer has to notice the new row count itself.
  EXPECT_GE(r.update(d.screen).size(), 50u * 80u);
}

TEST(RenderGlyphs, CodePage437AsUtf8) {
  Display d;
  Renderer r(ansi());
  r.update(d.screen);
  struct Case { std::uint8_t c; const char* utf8; };
  for (Case c : {Case{0xC9, "╔"}, Case{0xB0, "░"}, Case{0x01, "☺"}, Case{0x1A, "→"}, Case{0x7F, "⌂"},
                 Case{0x00, " "}, Case{0x82, "é"}, Case{0xFE, "■"}}) {
    // The full repaint takes the cursor away from the cell the last case wrote, so each case
    // expects the same full move to 1;2. Code 0x00 follows a visible glyph, so the space it draws
    // is a real change.
    r.invalidate();
    r.update(d.screen);
    d.put(0, 1, c.c, 0x07);
    EXPECT_EQ(r.update(d.screen), std::string("\x1b[1;2H") + c.utf8);
  }
}

TEST(RenderColours, PaletteAndBlink) {
  struct Case { Palette palette; std::uint8_t attr; const char* sgr; };
  for (Case c : {Case{Palette::ansi, 0x06, "\x1b[33m"}, Case{Palette::ansi, 0x0E, "\x1b[93m"},
                 Case{Palette::ansi, 0x87, "\x1b[5m"}, Case{Palette::ansi, 0x47, "\x1b[41m"},
                 Case{Palette::ansibold, 0x0F, "\x1b[1m"}, Case{Palette::ansibold, 0x0C, "\x1b[1;31m"},
                 Case{Palette::truecolor, 0x06, "\x1b[38;2;170;85;0m"},
                 Case{Palette::truecolor, 0x17, "\x1b[48;2;0;0;170m"},
                 // without colour, as a monochrome display: attributes that look
                 // like plain text (grey on blue, dark grey) cost nothing
                 Case{Palette::mono, 0x0F, "\x1b[0;1m"}, Case{Palette::mono, 0x1E, "\x1b[0;1m"},
                 Case{Palette::mono, 0x70, "\x1b[0;7m"}, Case{Palette::mono, 0x30, "\x1b[0;7m"},
                 Case{Palette::mono, 0x78, "\x1b[0;7m"}, Case{Palette::mono, 0x74, "\x1b[0;7m"},
                 Case{Palette::mono, 0x01, "\x1b[0;4m"}, Case{Palette::mono, 0x8F, "\x1b[0;1;5m"},
                 Case{Palette::mono, 0x17, ""}, Case{Palette::mono, 0x08, ""},
                 // hidden text, its background the colour of its text, stays plain
                 Case{Palette::mono, 0x00, ""}, Case{Palette::mono, 0x77, ""}}) {
    // A new display and renderer for each case, so no colour carries over and `sgr` is the step
    // from the state after the first paint. The display numbers colours with blue as 1 and red as
    // 4, the terminal the other way round: attribute 0x06 gives 33, and background 4 in 0x47 gives
    // 41.
    Display d;
    Renderer r({c.palette, true});
    r.update(d.screen);
    d.put(0, 1, 'x', c.attr);
    EXPECT_EQ(r.update(d.screen), std::string("\x1b[1;2H") + c.sgr + "x") << int(c.attr);
  }
}

TEST(RenderOptionsFromEnvironment, TrueColourAndTheLinuxConsole) {
  EXPECT_EQ(host::renderoptions("xterm-256color", "truecolor").palette, Palette::truecolor);
  EXPECT_EQ(host::renderoptions("xterm", "24bit").palette, Palette::truecolor);
  EXPECT_EQ(host::renderoptions("xterm", nullptr).palette, Palette::ansi);
  EXPECT_EQ(host::renderoptions("linux", nullptr).palette, Palette::ansibold);
  EXPECT_FALSE(host::renderoptions("linux", nullptr).cursorshape);
  // A colour hint in the second argument does not override these terminals. "vte" below shows that
  // starting with "vt" is not enough to count as one of them.
  for (const char* term : {"vt100", "vt220", "vt102", "dumb"}) {
    EXPECT_EQ(host::renderoptions(term, nullptr).palette, Palette::mono) << term;
    EXPECT_EQ(host::renderoptions(term, "truecolor").palette, Palette::mono) << term;
  }
  EXPECT_EQ(host::renderoptions("vte", nullptr).palette, Palette::ansi);
}

TEST(RenderNotice, TooSmallKeepsTheScreenForLater) {
  Display d;
  d.text(0, 0, "kept", 0x07);
  Renderer r(ansi());
  r.update(d.screen);
  // Words wrapped to the width, as many lines as there are rows.
  EXPECT_EQ(r.notice(20, 70, 25), "\x1b[0m\x1b[H\x1b[2J"
                                  "Please resize the window to at least 80 x 25; the program goes on by\r\n"
                                  "itself (it is 70 x 20). ESC or Alt-Q ends the program.");
  // One row of 20 columns: "Please resize the" takes 17, "window" would not fit, and the rest is
  // dropped for want of rows.
  EXPECT_EQ(r.notice(1, 20, 50), "\x1b[0m\x1b[H\x1b[2JPlease resize the");
  // The display has not changed since the last update, but the terminal now shows the notice, so
  // the text must be sent again.
  EXPECT_NE(r.update(d.screen).find("kept"), std::string::npos);
}

TEST(RenderLines, LastScreenAsText) {
  Display d;
  d.text(0, 0, "Returning", 0x07);
  d.text(2, 0, "bye", 0x1E);
  Renderer r(ansi());
  std::string out = r.lines(d.screen);
  // Each row stands alone, with its full colours first and a reset last. Blanks after the text and
  // empty rows below the last used one are dropped, while the empty row between the two texts is
  // kept.
  EXPECT_EQ(out, "\x1b[0;37;40mReturning\x1b[0m\r\n\x1b[0m\r\n\x1b[0;93;44mbye\x1b[0m\r\n");
  EXPECT_EQ(r.lines(Display().screen), "");  // a cleared screen leaves nothing
}

}  // namespace
