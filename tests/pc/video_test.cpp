// The video BIOS as the terminal's set-up and flush use it.
#include <gtest/gtest.h>

#include "pc/bios.h"
#include "bioscall.h"
#include "pc/memory.h"
#include "pc/scripted.h"

namespace {

// The high byte of ax picks the BIOS function and the low byte is its first argument: 0x0958 is
// function 09 with the character X.
pc::Regs call10(std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0, std::uint16_t dx = 0) {
  return bioscall(pc::int10, ax, bx, cx, dx);
}

// What the detection of the terminal makes of the answers.
int detect() {
  // The newest adapter is asked first. A VGA answers with 0x1A in AL, an EGA changes BX on the
  // second call, and an older one leaves it as it was, so the equipment word decides: 2 in bits 4
  // and 5 is 80-column colour.
  pc::Regs r = call10(0x1A00);
  if (r.al() == 0x1A) return r.bl() == 8 ? 11 : -1;
  r = call10(0x1200, 0x0010);
  if (r.bx != 0x0010) return 9;
  return ((pc::int11() >> 4) & 3) == 2 ? 8 : -1;
}

TEST(Video, AdapterFollowsTerminalHeight) {
  struct Case { int rows; int adapter; };
  // The pairs 42/43 and 49/50 sit on both sides of the limits where the answer changes.
  for (Case c : {Case{25, 8}, Case{42, 8}, Case{43, 9}, Case{49, 9}, Case{50, 11}, Case{60, 11}}) {
    pc::script::install();
    pc::script::setsize(c.rows, 80);
    EXPECT_EQ(detect(), c.adapter) << c.rows << " rows";
  }
}

TEST(Video, FontLoadsChangeRowsOnlyWhereTheAdapterCan) {
  struct Case { int termrows; std::uint8_t font; int rows; };
  for (Case c : {Case{50, 0x12, 50}, Case{50, 0x14, 25}, Case{43, 0x12, 43}, Case{43, 0x11, 25},
                 Case{25, 0x12, 25}}) {
    pc::script::install();
    pc::script::setsize(c.termrows, 80);
    call10(pc::Regs::word(0x11, c.font));
    // The BIOS data area holds the number of the last row, counted from 0, hence the + 1.
    EXPECT_EQ(pc::peekb(0x40, 0x84) + 1, c.rows);
    EXPECT_EQ(pc::script::displayrows(), c.rows);
  }
}

TEST(Video, ModeReadAndSet) {
  pc::script::install();
  pc::Regs r = call10(0x0F00);
  EXPECT_EQ(r.al(), 3);
  EXPECT_EQ(r.ah(), 80);
  call10(0x0007);
  EXPECT_EQ(call10(0x0F00).al(), 7);
  // The word at 40:63 is the port of the CRT controller, 3B4 in the monochrome mode.
  EXPECT_EQ(pc::peekw(0x40, 0x63), 0x3B4);
  // The monochrome segment is the one shown now.
  pc::pokew(0xB000, 0, 0x0741);
  EXPECT_EQ(pc::script::displayrow(1)[0], 'A');
}

TEST(Video, WriteCharacterAndAttributeAtTheCursor) {
  pc::script::install();
  call10(0x0200, 0, 0, pc::Regs::word(2, 78));  // row 3, column 79
  // Three cells from column 79 are columns 79 and 80 and the first of row 4. Function 09 leaves
  // the cursor where it was, as the last two checks require.
  call10(0x0958, 0x001E, 3);
  EXPECT_EQ(pc::script::displayrow(3).substr(78), "XX");
  EXPECT_EQ(pc::script::displayrow(4)[0], 'X');  // runs on into the next row
  EXPECT_EQ(pc::script::displayattr(3, 79), 0x1E);
  EXPECT_EQ(pc::script::cursorrow(), 3);
  EXPECT_EQ(pc::script::cursorcol(), 79);
}

TEST(Video, ScrollUpClearsAndMovesTheWindow) {
  pc::script::install();
  for (int row = 0; row < 25; ++row) {
    pc::pokew(0xB800, static_cast<std::uint16_t>(row * 160), static_cast<std::uint16_t>(0x0700 | ('a' + row)));
  }
  // The window is one column wide, rows 0 to 3 counted from 0. Letters a to d become b, c, d and a
  // blank in attribute 0x1F, while e below the window stays.
  call10(0x0601, 0x1F00, 0x0000, pc::Regs::word(3, 0));  // rows 1-4 up one line
  EXPECT_EQ(pc::script::displayrow(1)[0], 'b');
  EXPECT_EQ(pc::script::displayrow(3)[0], 'd');
  EXPECT_EQ(pc::script::displayrow(4)[0], ' ');
  EXPECT_EQ(pc::script::displayattr(4, 1), 0x1F);
  EXPECT_EQ(pc::script::displayrow(5)[0], 'e');
  // A line count of 0 clears the whole window instead of scrolling it.
  call10(0x0600, 0x0700, 0, pc::Regs::word(24, 79));  // the whole screen
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(pc::script::displayrow(row), std::string(80, ' '));
}

TEST(Video, CursorShapeVisibilityAndCrtcRegisters) {
  pc::script::install();
  call10(0x0100, 0, 0x0607);
  EXPECT_TRUE(pc::script::cursorvisible());
  EXPECT_EQ(call10(0x0300).cx, 0x0607);
  // Bit 5 of the start line, set in 0x3F, hides the cursor.
  call10(0x0100, 0, 0x3F00);
  EXPECT_FALSE(pc::script::cursorvisible());
  std::uint16_t port = pc::peekw(0x40, 0x63);
  // A word written to the index port carries the register number in its low byte and the value in
  // its high byte. The cursor must count as visible although its end lies above its start.
  pc::outpw(port, 0x060A);  // the EGA's tall-mode underline: start 6, end 0
  pc::outpw(port, 0x000B);
  EXPECT_TRUE(pc::script::cursorvisible());
}

TEST(Video, StatusPortShowsRetraceAgain) {
  pc::script::install();
  bool seen = false;
  // A program waiting for this bit would spin for good if it never came, so it must show within
  // four reads.
  for (int i = 0; i < 4 && !seen; ++i) seen = (pc::inp(0x3DA) & 1) != 0;
  EXPECT_TRUE(seen);
}

TEST(Speaker, OneBellPerToneBurst) {
  pc::script::install();
  pc::sound(2000);
  pc::sound(2500);
  pc::nosound();
  pc::sound(440);
  pc::nosound();
  // The change from 2000 to 2500 without a nosound between belongs to the first burst.
  EXPECT_EQ(pc::script::beeps(), 2);
}

}  // namespace
