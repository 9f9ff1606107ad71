// The flush: only changed cells reach video memory, on both paths.
#include <string>

#include "pc/scripted.h"
#include "term/cursor.h"
#include "term/keys.h"
#include "term/regions.h"
#include "term_fixture.h"

namespace {

// A value the tests never write themselves: any cell that no longer holds it after a flush has
// been sent.
constexpr std::uint16_t sentinel = 0x5A5A;

// The tests flush once, mark video memory, change something, flush again and count. Marking goes
// behind the back of the terminal layer: its own copy of the display stays as it was, so cells it
// believes unchanged keep the sentinel.
class Flush : public Term {
 protected:
  // Marks every cell of video memory, so that what a flush writes shows.
  static void mark(int rows = 25) {
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c <= 80; ++c) pokevram(r, c, sentinel);
  }
  static int sent(int rows = 25) {
    int n = 0;
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c <= 80; ++c) n += vram(r, c) != sentinel;
    return n;
  }
  // Gives each row its own letter, so a cell shows which row it came from: row 2 holds c (0x63)
  // and row 25 holds z (0x7A).
  static void fill(int rows, std::uint8_t attr) {
    for (int r = 1; r <= rows; ++r) ttyputsat(r, 1, attr, std::string(80, static_cast<char>('a' + r % 26)).c_str());
  }
};

TEST_F(Flush, TheSecondOfTwoFlushesSendsNothing) {
  open();
  ttyputsat(3, 5, 0x1F, "hello");
  ttyflush();
  EXPECT_EQ(vram(3, 5), 0x1F68);
  EXPECT_EQ(pc::script::displayrow(3).substr(4, 5), "hello");
  // The copy is indexed from zero, so this is row 3, column 9, the o of hello. A cell has its
  // attribute in the high byte and the character in the low one.
  EXPECT_EQ(ttydisplaycopy()[2 * 80 + 8], 0x1F6F);
  for (int r = 0; r < 25; ++r) EXPECT_TRUE(ttydirty(r).clean()) << r;
  mark();
  ttyflush();
  EXPECT_EQ(sent(), 0);
}

// A flush is seen although no key wait follows (a long gathering showing
// its progress), on both paths.
TEST_F(Flush, AFlushReachesTheTerminalWithoutAKeyWait) {
  for (bool bios : {false, true}) {
    // The variable has to be set before open, which is when it is read; an empty value is enough
    // to choose the BIOS path.
    if (bios) setenv("BIOS", "", 1);
    pc::script::install();
    ttyreset();
    open();
    ttyputsat(2, 1, 0x07, bios ? "through the BIOS" : "progress shown");
    pc::script::advanceticks(1);  // the frame before (the open) was another tick's
    ttyflush();
    EXPECT_EQ(pc::script::terminalrow(2).substr(0, 16), bios ? "through the BIOS" : "progress shown  ");
    unsetenv("BIOS");
  }
}

TEST_F(Flush, OnlyTheCellsThatChangedAreSent) {
  open();
  ttyputsat(3, 5, 0x1F, "hello");
  ttyflush();
  mark();
  ttyputsat(3, 5, 0x1F, "help!");  // h, e, l unchanged
  // Rows and columns count from zero here, so columns 5 to 9 of row 3 appear as 4 to 8 of row 2.
  // The range covers all that was written, equal or not; the flush then compares and sends only
  // the p and the exclamation mark.
  EXPECT_EQ(ttydirty(2).low, 4);
  EXPECT_EQ(ttydirty(2).high, 8);
  ttyflush();
  EXPECT_EQ(sent(), 2);
  EXPECT_EQ(vram(3, 8), 0x1F70);
  EXPECT_EQ(vram(3, 9), 0x1F21);
}

TEST_F(Flush, AfterInvalidateEveryNonZeroCellIsSentAndNeverWrittenCellsAreNot) {
  open();
  ttyputsat(1, 1, 7, "ab");
  ttyputsat(20, 80, 7, "z");
  ttyflush();
  mark();
  ttyinvalidate();
  // The cleared copy explains the count below: a cell still at zero equals it and is skipped,
  // while the three letters and the five clock characters differ.
  for (int i = 0; i < 25 * 80; ++i) ASSERT_EQ(ttydisplaycopy()[static_cast<std::size_t>(i)], 0);
  // All 50 possible rows become dirty over their full width, although only 25 are in use.
  for (int r = 0; r < 50; ++r) {
    EXPECT_EQ(ttydirty(r).low, 0);
    EXPECT_EQ(ttydirty(r).high, 79);
  }
  ttyflush();
  EXPECT_EQ(sent(), 3 + 5) << "and the clock";
  EXPECT_EQ(vram(1, 2), 0x0762);
  EXPECT_EQ(vram(20, 80), 0x077A);
}

TEST_F(Flush, ARedrawSendsTheWholeScreenAgain) {
  open();
  // The screen is filled first because cells never written would not be sent and the count would
  // fall short. The redraw flushes by itself.
  fill(25, 0x07);
  ttyflush();
  mark();
  ttyredraw();
  EXPECT_EQ(sent(), 25 * 80);
}

TEST_F(Flush, TheCursorGoesToTheOutputPositionWithItsVisibilityKept) {
  open();
  ttymove(7, 33);
  ttyflush();
  EXPECT_EQ(pc::script::cursorrow(), 7);
  EXPECT_EQ(pc::script::cursorcol(), 33);
  EXPECT_TRUE(pc::script::cursorvisible());
  ttycursor(0);
  ttymove(8, 2);
  ttyflush();
  EXPECT_EQ(pc::script::cursorrow(), 8);
  EXPECT_FALSE(pc::script::cursorvisible());
}

TEST_F(Flush, RowsBeyondTheRowCountAreNeverSent) {
  open(50);
  ASSERT_EQ(ttyadapter(), adapter_vga);
  ttysetrows(50, 1);
  ttyputsat(50, 1, 7, "bottom");
  ttysetrows(25, 0);
  ttyflush();
  // The flush stops at the current row count, so the second letter of the text has not reached row
  // 50.
  EXPECT_NE(vram(50, 1), 0x0762);
  EXPECT_FALSE(ttydirty(49).clean()) << "kept for when the rows come back";
}

class BiosFlush : public Flush {
 protected:
  void SetUp() override {
    Flush::SetUp();
    setenv("BIOS", "", 1);
  }
};

TEST_F(BiosFlush, PendingInputStopsTheFlushAfterTheThirdRow) {
  open();
  ASSERT_TRUE(ttybiosoutput());
  fill(25, 0x1E);
  mark();
  // With a key already waiting, the flush gives up after three rows. The rows it did not reach
  // stay dirty, so a later flush can pick them up.
  pc::script::key(0x011B);
  ttyflush();
  for (int r = 1; r <= 25; ++r) {
    bool shown = r <= 3;
    EXPECT_EQ(vram(r, 1) != sentinel, shown) << "row " << r;
    EXPECT_EQ(vram(r, 80) != sentinel, shown) << "row " << r;
    EXPECT_EQ(ttydirty(r - 1).clean(), shown) << "row " << r;
  }
  EXPECT_EQ(vram(2, 40), 0x1E63);
  ttyflush();
  EXPECT_EQ(sent(), 3 * 80) << "still a key waiting";
  // Taking the key out of the queue is what lets the remaining 22 rows go out.
  EXPECT_EQ(getkey(), 27);
  ttyflush();
  EXPECT_EQ(sent(), 25 * 80);
  EXPECT_EQ(vram(25, 80), 0x1E7A);
}

TEST_F(BiosFlush, WithoutInputEverythingGoesAndASecondFlushSendsNothing) {
  open();
  ttyputsat(10, 70, 0x2F, "edge");
  ttyflush();
  EXPECT_EQ(vram(10, 73), 0x2F65);
  EXPECT_EQ(pc::script::cursorrow(), 10);
  // Four characters from column 70 leave the output position in column 74.
  EXPECT_EQ(pc::script::cursorcol(), 74);
  mark();
  ttyputsat(10, 70, 0x2F, "edge");  // dirty, but equal to the display
  ttyflush();
  EXPECT_EQ(sent(), 0);
}

TEST_F(BiosFlush, TheSwitchIsReadOnlyAtOpen) {
  unsetenv("BIOS");
  open();
  // Set after open, the variable no longer changes the path already chosen.
  setenv("BIOS", "1", 1);
  EXPECT_FALSE(ttybiosoutput());
}

}  // namespace
