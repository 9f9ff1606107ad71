// Positions and text output into the shadow screen.
#include <string>
#include <vector>

#include "pc/scripted.h"
#include "term/bell.h"
#include "term/regions.h"
#include "term/settings.h"
#include "term_fixture.h"

namespace {

// Writes through the text calls and reads the shadow screen and the current position back. Cells
// that were never written hold 0, so a blank put there by a call can be told from an untouched
// cell.
class Output : public Term {
 protected:
  void SetUp() override {
    Term::SetUp();
    open();
  }
};

struct Move {
  int row, col;
};

// A bad position is not clamped: the old one stays, and ttyputsat with row 0 writes at (7, 12).
// The corner (25, 80) is still valid.
TEST_F(Output, MoveOutsideTheScreenIsIgnoredAndTextGoesAtTheOldPosition) {
  for (Move m : {Move{0, 1}, Move{26, 1}, Move{1, 0}, Move{1, 81}, Move{-1, -1}}) {
    ttymove(7, 12);
    ttymove(m.row, m.col);
    EXPECT_EQ(ttyrow(), 7) << m.row << "," << m.col;
    EXPECT_EQ(ttycol(), 12) << m.row << "," << m.col;
  }
  ttyputsat(0, 5, 3, "X");
  EXPECT_EQ(ch(7, 12), 'X');
  ttymove(25, 80);
  EXPECT_EQ(ttyrow(), 25);
  EXPECT_EQ(ttycol(), 80);
}

TEST_F(Output, EightyFiveCharactersPileUpInColumnEighty) {
  std::string line;
  for (int i = 0; i < 85; ++i) line += static_cast<char>('!' + i);
  ttyputsat(3, 1, 0x1E, line.c_str());
  EXPECT_EQ(text(3, 1, 79), line.substr(0, 79));
  // There is no wrap: characters 80 to 85 land in the same cell, and the last one, index 84,
  // remains. Row 4 stays untouched.
  EXPECT_EQ(ch(3, 80), line[84]);
  EXPECT_EQ(attr(3, 80), 0x1E);
  EXPECT_EQ(cell(4, 1), 0);
  EXPECT_EQ(ttyrow(), 3);
  EXPECT_EQ(ttycol(), 80);
}

// Every sequence starts on row 5, so brow 6 means one line feed was counted and 7 means two.
struct Newlines {
  const char* name;
  std::vector<std::uint8_t> chars;
  int brow;  // where B lands, column 1
};

// The second half of a CR LF or LF CR pair is swallowed. The memory ends with the pair, so CR LF
// CR LF gives two lines, and an ordinary character between two newlines also clears it.
TEST_F(Output, NewlineMemoryJoinsCrLfAndLfCrButNotDoubles) {
  for (const Newlines& t : {Newlines{"CR LF", {'A', 13, 10, 'B'}, 6},
                            Newlines{"LF CR", {'A', 10, 13, 'B'}, 6},
                            Newlines{"LF LF", {'A', 10, 10, 'B'}, 7},
                            Newlines{"CR CR", {'A', 13, 13, 'B'}, 7},
                            Newlines{"CR LF CR LF", {'A', 13, 10, 13, 10, 'B'}, 7},
                            Newlines{"LF x LF", {'A', 10, 'x', 10, 'B'}, 7}}) {
    ttyclear(3);
    ttymove(5, 10);
    for (std::uint8_t c : t.chars) ttyputc(3, c);
    EXPECT_EQ(ch(t.brow, 1), 'B') << t.name;
    EXPECT_EQ(ttyrow(), t.brow) << t.name;
    EXPECT_EQ(ttycol(), 2) << t.name;
    EXPECT_EQ(ch(5, 11), ' ') << t.name << ": a newline blanks nothing";
  }
}

TEST_F(Output, NewlineOnTheLastRowLeavesThePositionBelowTheScreen) {
  ttyputsat(25, 70, 3, "end");
  ttyputc(3, 10);
  // Row 26 is a resting place below the screen: text, clearing and more newlines have no effect
  // there until ttymove sets a valid position.
  EXPECT_EQ(ttyrow(), 26);
  ttyputs(3, "lost");
  ttyclreol(3);
  ttyputc(3, 13);
  ttyputc(3, 13);
  EXPECT_EQ(ttyrow(), 26);
  // The shadow screen has 50 rows, so the loop also catches text that spilled below row 25.
  for (int r = 1; r <= 50; ++r)
    if (r != 25) {
      EXPECT_EQ(text(r).find_first_not_of('\0'), std::string::npos) << "row " << r;
    }
  EXPECT_EQ(text(25, 70, 72), "end");
  ttymove(2, 1);
  ttyputs(3, "back");
  EXPECT_EQ(text(2, 1, 4), "back");
}

// One control character, with the position and the blanked columns it should leave.
struct Step {
  int col;       // where the position starts
  std::uint8_t c;
  int endcol;    // where it ends
  int firstblank, lastblank;  // columns blanked (0: none)
};

// Tab goes to the next of columns 1, 9, 17 up to 73 and blanks the cells it passes: from 5 it
// blanks 5 to 8. From 73 on there is no further stop, so nothing happens. Backspace blanks the
// cell it moves to and does nothing in column 1.
TEST_F(Output, TabAndBackspace) {
  for (const Step& s : {Step{1, 9, 9, 1, 8}, Step{5, 9, 9, 5, 8}, Step{9, 9, 17, 9, 16},
                        Step{72, 9, 73, 72, 72}, Step{73, 9, 73, 0, 0}, Step{80, 9, 80, 0, 0},
                        Step{1, 8, 1, 0, 0}, Step{10, 8, 9, 9, 9}, Step{80, 8, 79, 79, 79}}) {
    ttyputsat(4, 1, 0x07, std::string(80, 'x').c_str());
    ttymove(4, s.col);
    ttyputc(0x4F, s.c);
    EXPECT_EQ(ttycol(), s.endcol) << int(s.c) << " at " << s.col;
    for (int c = 1; c <= 80; ++c) {
      bool blanked = s.firstblank != 0 && c >= s.firstblank && c <= s.lastblank;
      // 0x4F20 is a blank in the new attribute, 0x0778 the untouched 'x'.
      EXPECT_EQ(cell(4, c), blanked ? 0x4F20 : 0x0778) << int(s.c) << " at " << s.col << ", column " << c;
    }
  }
}

TEST_F(Output, ClearToEndOfLineAndBlankKeepThePosition) {
  ttyputsat(6, 1, 7, std::string(80, 'x').c_str());
  ttymove(6, 30);
  ttyclreol(0x17);
  EXPECT_EQ(text(6, 1, 29), std::string(29, 'x'));
  EXPECT_EQ(text(6, 30, 80), std::string(51, ' '));
  EXPECT_EQ(attr(6, 80), 0x17);
  EXPECT_EQ(ttycol(), 30);
  ttymove(6, 5);
  // Three cells from column 5, so the 'x' in 4 and in 8 must survive.
  ttyblank(0x20, 3);
  EXPECT_EQ(text(6, 4, 8), "x   x");
  EXPECT_EQ(ttycol(), 5);
}

TEST_F(Output, RegionsClearTheirRowsOnly) {
  for (int r = 1; r <= 25; ++r) ttyputsat(r, 1, 7, std::string(80, 'x').c_str());
  ttymove(10, 40);
  // Clears from the position to the end of row 22, which leaves the prompt row 23 and the message
  // row 24 alone.
  ttyclreob(0x13);
  EXPECT_EQ(text(10, 1, 39), std::string(39, 'x'));
  EXPECT_EQ(text(10, 40), std::string(41, ' '));
  for (int r = 11; r <= 22; ++r) EXPECT_EQ(text(r), std::string(80, ' ')) << r;
  EXPECT_EQ(text(23), std::string(80, 'x'));
  EXPECT_EQ(ttyrow(), 10);
  EXPECT_EQ(ttycol(), 40);

  ttyclrprompt(0x13);
  EXPECT_EQ(text(22), std::string(80, ' '));
  EXPECT_EQ(text(23), std::string(80, ' '));
  EXPECT_EQ(text(24), std::string(80, 'x'));

  ttymessage(0x1C, "status");
  EXPECT_EQ(text(24, 1, 7), "status ");
  // The rest of the row is blanked in the message's attribute too.
  EXPECT_EQ(attr(24, 80), 0x1C);
  ttyprompt(0x1A, "Which?");
  EXPECT_EQ(text(23, 1, 7), "Which? ");
  EXPECT_EQ(ttyrow(), 23);
  // The position is left just behind the six characters of the prompt, ready for input.
  EXPECT_EQ(ttycol(), 7);

  ttyclear(0x13);
  // ttyclear includes the prompt and message rows but stops before row 25.
  for (int r = 1; r <= 24; ++r) EXPECT_EQ(text(r), std::string(80, ' ')) << r;
  EXPECT_EQ(text(25), std::string(80, 'x'));
}

TEST_F(Output, ClearBodyStartsAtHome) {
  for (int r = 1; r <= 25; ++r) ttyputsat(r, 1, 7, std::string(80, 'x').c_str());
  // The position is still at the end of row 25 here, so the clear does not depend on it.
  ttyclrbody(0x13);
  for (int r = 1; r <= 22; ++r) EXPECT_EQ(text(r), std::string(80, ' ')) << r;
  EXPECT_EQ(text(23), std::string(80, 'x'));
  EXPECT_EQ(ttyrow(), 1);
  EXPECT_EQ(ttycol(), 1);
}

TEST_F(Output, ErrlineClearsTheMessageLineInEntryThreeSilentlyWithoutSound) {
  ttysettings.soundon = 0;
  ttymessage(0x1C, "old message");
  // The counter is compared with its earlier value because it may not start at zero.
  int before = pc::script::beeps();
  errline();
  EXPECT_EQ(pc::script::beeps(), before);
  EXPECT_EQ(text(24), std::string(80, ' '));
  EXPECT_EQ(attr(24, 1), ttyattr(3));
  EXPECT_EQ(ttyrow(), 24);
  EXPECT_EQ(ttycol(), 1);
}

TEST_F(Output, TheBellIsOneBurstOfTwoTonesLastingFourTicks) {
  int before = pc::script::beeps();
  std::uint32_t start = pc::script::ticks();
  ttybeep();
  EXPECT_EQ(pc::script::beeps(), before + 1);
  // Measured as a difference of ticks, with two ticks of slack above the expected four.
  EXPECT_GE(pc::script::ticks() - start, 4u);
  EXPECT_LE(pc::script::ticks() - start, 6u);
}

TEST_F(Output, PrintfFormatsAndStopsAtItsBuffer) {
  ttyprintfat(2, 3, 7, "%d-%s", 42, "ok");
  EXPECT_EQ(text(2, 3, 7), "42-ok");
  ttymove(1, 1);
  // 400 characters exceed the buffer, so the text is cut before the newline; what remains piles up
  // in column 80 of row 1.
  std::string longtext(400, 'y');
  ttyprintf(7, "%s\n%s", longtext.c_str(), "z");
  EXPECT_EQ(ch(1, 80), 'y');
  // Cut at 299 characters: the newline and the z never come.
  EXPECT_EQ(ttyrow(), 1);
  EXPECT_EQ(cell(2, 1), 0);
}

}  // namespace
