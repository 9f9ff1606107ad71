// Message boxes: measure, geometry, emphasis, the escape flag and the
// screen put back.
#include <string>

#include "pc/scripted.h"
#include "term/frames.h"
#include "term/hotkeys.h"
#include "term/inputstate.h"
#include "term/msgbox.h"
#include "term/settings.h"
#include "term_fixture.h"

namespace {

// The shadow screen as it was while the box waited for its key.
ShadowScreen during;
int waitrow, waitcol, cursorrow, cursorcol;
// Runs as an idle callback inside the key wait, while the box is still up; msgbox has put the
// screen back by the time it returns. Each pass overwrites the last, so the final state before the
// key remains.
void capture() {
  during = ttyshadow();
  waitrow = ttyrow();
  waitcol = ttycol();
  cursorrow = pc::script::cursorrow();
  cursorcol = pc::script::cursorcol();
}
int helps;
void help() { ++helps; }

// Shows a box over a screen of dots, with the closing key queued beforehand. Afterwards the copy
// made during the wait is checked for the box itself, and the live shadow screen is compared with
// the copy made before the call.
class MsgBox : public Term {
 protected:
  void SetUp() override {
    Term::SetUp();
    open();
    for (int r = 1; r <= 25; ++r) ttyputsat(r, 1, 0x07, std::string(80, '.').c_str());
    ttyflush();
    // Taken after the dots are written and flushed, so equality with it means that the box left no
    // trace. capture is registered last and does not see the preparation.
    before = ttyshadow();
    during = {};
    idleadd(capture);
  }
  // Rows and columns count from 1: (10, 16) is index 9 * 80 + 15 = 735. The low byte is the
  // character, the high byte the attribute.
  static Cell at(int row, int col) { return during[static_cast<std::size_t>((row - 1) * 80 + col - 1)]; }
  static char c(int row, int col) { return static_cast<char>(at(row, col) & 0xFF); }
  static std::uint8_t a(int row, int col) { return static_cast<std::uint8_t>(at(row, col) >> 8); }
  static std::string seen(int row, int from, int to) {
    std::string s;
    for (int col = from; col <= to; ++col) s += c(row, col);
    return s;
  }
  ShadowScreen before;
};

struct Measure {
  const char* text;
  int lines, width;
};

// Lines stop at 10, and the width is held between 27 and 70. Empty text counts as one line, and a
// final newline opens another, so "ab\ncdef\n" has three.
TEST_F(MsgBox, MeasureLimitsLinesAndWidth) {
  std::string wide(75, 'w');
  std::string many = "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12";
  for (Measure m : {Measure{"", 1, 27}, Measure{"one", 1, 27},
                    Measure{"You must first select at least one database.", 1, 44},
                    Measure{"ab\ncdef\n", 3, 27}, Measure{wide.c_str(), 1, 70}, Measure{many.c_str(), 10, 27},
                    Measure{"Press 'ESC' to stop", 1, 27}}) {
    MsgSize s = msgmeasure(m.text);
    EXPECT_EQ(s.lines, m.lines) << m.text;
    EXPECT_EQ(s.width, m.width) << m.text;
  }
}

TEST_F(MsgBox, CentredBoxWithThePressAnyKeyLine) {
  // Although the key is already there, the wait still runs one idle pass before reading it, and
  // that gives capture its chance.
  pc::script::key(0x1C0D);
  ttymove(3, 3);
  // Starts at 1 so that closing with Enter can be seen to clear it.
  escapeflag = 1;
  msgbox(ttyattr(4), 0, 0, 1, "You must first select at least one database.");
  // The frame and the fill use the attribute passed in plus 8.
  std::uint8_t frame = static_cast<std::uint8_t>(ttyattr(4) + 8);
  // The text is 44 wide and the frame adds 4: columns 16 to 64, with 15 free on the left and 16 on
  // the right. Text starts two columns and two rows inside the corner.
  EXPECT_EQ(c(10, 16), '\xC9');
  EXPECT_EQ(c(10, 64), '\xBB');
  EXPECT_EQ(c(16, 16), '\xC8');
  EXPECT_EQ(c(16, 64), '\xBC');
  EXPECT_EQ(a(10, 16), frame);
  EXPECT_EQ(c(10, 15), '.');
  EXPECT_EQ(c(10, 65), '.');
  EXPECT_EQ(seen(10, 18, 26), " MESSAGE ");
  EXPECT_EQ(a(10, 18), ttyattr(13));
  EXPECT_EQ(seen(12, 18, 61), "You must first select at least one database.");
  EXPECT_EQ(a(12, 18), ttyattr(3));
  EXPECT_EQ(seen(11, 17, 63), std::string(47, ' '));
  EXPECT_EQ(a(11, 17), frame) << "the fill";
  EXPECT_EQ(c(14, 16), '\xCC');
  EXPECT_EQ(c(14, 64), '\xB9');
  EXPECT_EQ(seen(15, 17, 44), " Press any key to continue: ");
  EXPECT_EQ(a(15, 17), ttyattr(13));
  EXPECT_EQ(a(17, 18), ttyattr(22)) << "shadow row";
  EXPECT_EQ(a(11, 65), ttyattr(22)) << "shadow column";
  EXPECT_EQ(escapeflag, 0);
  // The key was awaited at row 15, column 45; afterwards all is as it was.
  EXPECT_EQ(ttyshadow(), before);
  EXPECT_EQ(ttyrow(), 3);
  EXPECT_EQ(ttycol(), 3);
  // The restored screen has also reached the display, not just the shadow screen.
  EXPECT_EQ(pc::script::displayrow(12), std::string(80, '.'));
}

TEST_F(MsgBox, TheKeyIsAwaitedJustAfterThePromptOrOnTheShadowRow) {
  // Without the prompt the frame ends at row 14, so row 15 is its shadow row; the key is awaited
  // at the same place either way.
  for (int flag : {1, 0}) {
    pc::script::key(0x1C0D);
    msgbox(ttyattr(4), 0, 0, flag, "You must first select at least one database.");
    EXPECT_EQ(waitrow, 15) << flag;
    EXPECT_EQ(waitcol, 45) << flag;
    EXPECT_EQ(cursorrow, 15) << flag << ": flushed before the key";
    EXPECT_EQ(cursorcol, 45) << flag;
  }
}

TEST_F(MsgBox, WithoutThePromptLineTheBoxIsTwoRowsShorter) {
  pc::script::key(0x011B);
  msgbox(ttyattr(4), 0, 0, 0, "File exists.\nPress 'ESC' to stop");
  // L = 2: row 9; N = 27: col 25; H = 7, W = 31; frame rows 9 to 14.
  EXPECT_EQ(c(9, 25), '\xC9');
  EXPECT_EQ(c(14, 25), '\xC8');
  EXPECT_EQ(c(14, 56), '\xBC');
  EXPECT_EQ(a(15, 27), ttyattr(22));
  EXPECT_EQ(c(16, 27), '.');
  EXPECT_EQ(seen(11, 27, 38), "File exists.");
  // The quotes are dropped and the word between them is drawn in entry 13: "Press " fills columns
  // 27 to 32, ESC 33 to 35, and the rest returns to entry 3.
  EXPECT_EQ(seen(12, 27, 43), "Press ESC to stop");
  EXPECT_EQ(a(12, 33), ttyattr(13));
  EXPECT_EQ(a(12, 35), ttyattr(13));
  EXPECT_EQ(a(12, 36), ttyattr(3));
  EXPECT_EQ(a(12, 32), ttyattr(3));
  // Esc sets the flag; Enter leaves it at 0.
  EXPECT_EQ(escapeflag, 1);
  EXPECT_EQ(ttyshadow(), before);
}

TEST_F(MsgBox, HotKeysJustCloseTheBox) {
  helps = 0;
  ttysethelp(help);
  pc::script::key(0x3B00);
  msgbox(ttyattr(4), 0, 0, 1, "x");
  // F1 closes the box like an ordinary key: the help function is not called, and the flag stays 0
  // as it was no Esc.
  EXPECT_EQ(escapeflag, 0);
  EXPECT_EQ(helps, 0);
}

TEST_F(MsgBox, TheThreeDimensionalFrameIsSavedAndRestoredToo) {
  ttysettings.colourscheme = 2;
  ttyuse3d();
  pc::script::key(0x1C0D);
  msgbox(ttyattr(4), 0, 0, 1, "You must first select at least one database.");
  // This frame starts at column 15 and ends at 65, with its shadow in 66, so the saved area has to
  // reach beyond the double frame's columns.
  EXPECT_EQ(c(10, 15), ' ');
  EXPECT_EQ(c(10, 65), '\xDB');
  EXPECT_EQ(a(10, 15), ttyattr(23));
  EXPECT_EQ(a(11, 66), ttyattr(25));
  EXPECT_EQ(ttyshadow(), before);
}

TEST_F(MsgBox, AnExplicitCornerIsUsedAsGiven) {
  pc::script::key(0x1C0D);
  msgbox(ttyattr(4), 3, 5, 1, "hi");
  EXPECT_EQ(c(3, 5), '\xC9');
  // "hi" is measured at the minimum of 27, and the frame adds 4, which puts the right corner at 5
  // + 31 = 36.
  EXPECT_EQ(c(3, 5 + 31), '\xBB');
  EXPECT_EQ(seen(5, 7, 8), "hi");
}

}  // namespace
